// Charts written as OpenDocument chart objects: a draw:frame on the table holding a draw:object,
// whose chart document is a part of its own in a package ("Object 1/content.xml") or inline in
// a flat document.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/excel/model/sheet.h"
#include "platform/excel/xlsx/xml_writer.h"

namespace tabrix::excel::ods {

// The chart objects of a document as they are written.
struct EmbeddedObjects {
  bool inlined = false;                                     // a flat document keeps them in the frame
  std::vector<std::pair<std::string, std::string>> parts;  // folder ("Object 1") -> its content.xml
};

// Writes the frames of a sheet's charts (a table:shapes element; nothing when it has none).
void WriteChartFrames(XmlWriter& xml, const Sheet& sheet, EmbeddedObjects& objects);

// A cell reference of a series ("Data!$B$2:$B$5", "(Data!$B$1,Data!$B$3)") as chart ranges
// ("Data.$B$2:Data.$B$5", space-separated for a union); empty for literal values.
std::string ChartRangeToOds(const std::string& reference);

}  // namespace tabrix::excel::ods
