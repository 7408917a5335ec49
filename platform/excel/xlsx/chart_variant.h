// The parts of a chart part that choose among the variants of a chart type: markers, lines
// and smoothing of the series, exploded slices, bar shapes, 3-D bubbles, wireframes and
// up-down bars. The file may state them per series or leave them to the plot's style.
#pragma once

#include <pugixml.hpp>
#include <string_view>

#include "platform/excel/model/chart.h"

namespace tabrix::excel {

// What a scatter or radar style shows when the series do not say.
struct StyleLook {
  bool markers = true;
  bool lines = true;
  bool smooth = false;
};
StyleLook LookOfStyle(ChartKind kind, std::string_view style);

// Reads the variant of chart from its first plot element (lineChart, scatterChart, ...),
// whose kind, grouping and styles are already read; the first series speaks for all.
void ReadChartVariant(const pugi::xml_node& plot, Chart& chart);

std::string_view BarShapeToken(BarShape shape);

}  // namespace tabrix::excel
