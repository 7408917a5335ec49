// One worksheet written as an OpenDocument table: columns and rows with their styles, sizes and
// hidden flags, cells with values, formulas, formats, comments and hyperlinks, merged areas,
// charts, print ranges and print titles.
#pragma once

#include <string>

#include "platform/excel/model/workbook.h"
#include "platform/excel/ods/ods_chart_writer.h"
#include "platform/excel/ods/ods_style_names.h"
#include "platform/excel/xlsx/xml_writer.h"

namespace tabrix::excel::ods {

// Writes a table:table element for the sheet; tableStyle names its table style. Its charts are
// added to objects.
void WriteTable(XmlWriter& xml, const Workbook& book, const Sheet& sheet, const std::string& tableStyle,
                StyleNames& styles, EmbeddedObjects& objects);

}  // namespace tabrix::excel::ods
