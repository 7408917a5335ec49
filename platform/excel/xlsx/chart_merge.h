// A chart written back over the part it was read from: what the model states comes from the
// XML generated of the chart, the rest of the part (fills, lines, fonts, layouts, extensions)
// from the file's XML.
#pragma once

#include <string>

namespace tabrix::excel {

// The XML to save for a chart read from original: original itself when the chart is as it
// was read (asRead, the XML generated of the chart then, equals current, the XML generated of
// it now); otherwise current with what original holds around it.
std::string MergeChartXml(const std::string& original, const std::string& asRead, const std::string& current);

}  // namespace tabrix::excel
