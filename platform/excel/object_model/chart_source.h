// A chart's data in terms of cells: the series that a source range gives by rows or by
// columns (a leading text row or column supplies names and categories), and the source range
// that existing series span, so that PlotBy can rebuild them in the other orientation.
#pragma once

#include <optional>

#include "platform/excel/model/workbook.h"

namespace tabrix::excel::om {

struct ChartSource {
  const Sheet* sheet = nullptr;
  Area area;
};

// Series of area on sheet; plotBy nullopt lets the shape decide (rows when wider than tall).
std::vector<ChartSeries> SeriesFromSource(const Sheet& sheet, const Area& area, std::optional<PlotBy> plotBy,
                                          PlotBy* chosen);
// The smallest area holding every reference of the series, on the sheet the first one names.
std::optional<ChartSource> SourceOfSeries(const Workbook& book, const std::vector<ChartSeries>& series);

}  // namespace tabrix::excel::om
