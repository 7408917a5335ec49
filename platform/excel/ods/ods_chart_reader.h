// Charts of an OpenDocument spreadsheet: a draw:frame holding a draw:object whose chart
// document (an embedded object of the package, or inline in a flat document) gives the chart
// type, its orientation, the series with their cell ranges and the title.
#pragma once

#include <optional>
#include <pugixml.hpp>

#include "platform/excel/model/chart.h"

namespace tabrix::excel::ods {

// The chart of a chart document's root (office:document-content or office:document) placed by
// frame; nullopt when the document holds no chart. cell, when the frame sits in a cell, is
// that cell (its top-left corner is measured from there).
std::optional<Chart> ReadChart(const pugi::xml_node& frame, const pugi::xml_node& chartDocument,
                               std::optional<CellRef> cell);

// A cell range of a chart ("Data.B2:Data.B5", "$'My Sheet'.$A$1") in the model's spelling
// ("Data!$B$2:$B$5", "'My Sheet'!$A$1"); several ranges become a union. Empty for none.
std::string ChartRange(const std::string& ranges);

}  // namespace tabrix::excel::ods
