// Helpers over charts: SERIES formulas and the orientation of the data.
#include "platform/excel/model/chart.h"

namespace tabrix::excel {

std::string SeriesFormula(const ChartSeries& series, int order) {
  std::string name = series.nameRef;
  if (name.empty() && !series.nameLiteral.empty()) {
    name = "\"";
    for (char c : series.nameLiteral) name += c == '"' ? std::string("\"\"") : std::string(1, c);
    name += "\"";
  }
  return "=SERIES(" + name + "," + series.categoriesRef + "," + series.valuesRef + "," +
         std::to_string(order) + ")";
}

PlotBy DerivePlotBy(const std::vector<ChartSeries>& series) {
  if (series.empty()) return PlotBy::kColumns;
  std::string ref = series.front().valuesRef;
  size_t bang = ref.rfind('!');
  if (bang != std::string::npos) ref = ref.substr(bang + 1);
  std::string plain;
  for (char c : ref) {
    if (c != '$') plain += c;
  }
  auto area = ParseArea(plain);
  if (!area) return PlotBy::kColumns;
  bool oneRow = area->first.row == area->last.row;
  bool severalColumns = area->last.col > area->first.col;
  return oneRow && severalColumns ? PlotBy::kRows : PlotBy::kColumns;
}

}  // namespace tabrix::excel
