// Helpers over charts: SERIES formulas and the orientation of the data.
#include "platform/excel/model/chart.h"

#include <algorithm>

namespace tabrix::excel {

// A missing name or category leaves its place empty, as in =SERIES(,,Data!$B$2:$B$5,1). A name
// reference wins over a literal name.
std::string SeriesFormula(const ChartSeries& series, int order) {
  std::string name = NormalSeriesReference(series.nameRef);
  if (name.empty() && !series.nameLiteral.empty()) {
    name = "\"";
    // Quotes inside the literal are doubled, as formula strings require: 5" pipe becomes "5""
    // pipe".
    for (char c : series.nameLiteral) name += c == '"' ? std::string("\"\"") : std::string(1, c);
    name += "\"";
  }
  return "=SERIES(" + name + "," + NormalSeriesReference(series.categoriesRef) + "," +
         NormalSeriesReference(series.valuesRef) + "," + std::to_string(order) + ")";
}

PlotBy DerivePlotBy(const std::vector<ChartSeries>& series) {
  if (series.empty()) return PlotBy::kColumns;
  std::string ref = series.front().valuesRef;
  // The last '!' ends the sheet name, since a quoted sheet name may itself contain one.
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
  // $B$2:$E$2 gives rows and $B$2:$B$5 gives columns; a single cell also counts as columns.
  return oneRow && severalColumns ? PlotBy::kRows : PlotBy::kColumns;
}

namespace {

// Splits "Data!$B$2:$B$5" (in any spelling of it) into its prefix and area.
std::optional<ChartSource> ParseReference(const std::string& spelled) {
  std::string ref = NormalSeriesReference(spelled);
  size_t bang = ref.rfind('!');
  if (bang == std::string::npos) return std::nullopt;
  std::string plain;
  for (char c : ref.substr(bang + 1)) {
    if (c != '$') plain += c;
  }
  auto area = ParseArea(plain);
  if (!area) return std::nullopt;
  // The prefix keeps its '!', so Absolute can put a cell address straight after it.
  return ChartSource{ref.substr(0, bang + 1), *area};
}

std::string Absolute(const std::string& prefix, CellRef first, CellRef last) {
  auto cell = [](CellRef r) { return "$" + ColumnLetters(r.col) + "$" + std::to_string(r.row); };
  return prefix + cell(first) + (first == last ? "" : ":" + cell(last));
}

}  // namespace

// Empty references are skipped, but one that cannot be parsed, such as the array {1,2,3}, makes
// the whole result nullopt. $B$1, $A$2:$A$5 and $B$2:$B$5 on one sheet give A1:B5.
std::optional<ChartSource> SourceOf(const std::vector<ChartSeries>& series) {
  std::optional<ChartSource> source;
  for (const ChartSeries& s : series) {
    for (const std::string* ref : {&s.nameRef, &s.categoriesRef, &s.valuesRef}) {
      if (ref->empty()) continue;
      auto part = ParseReference(*ref);
      if (!part || (source && part->sheetPrefix != source->sheetPrefix)) return std::nullopt;
      if (!source) {
        source = part;
        continue;
      }
      Area& a = source->area;
      a.first = {std::min(a.first.row, part->area.first.row), std::min(a.first.col, part->area.first.col)};
      a.last = {std::max(a.last.row, part->area.last.row), std::max(a.last.col, part->area.last.col)};
    }
  }
  return source;
}

// The block needs at least two rows and two columns, which SetPlotBy checks first; with fewer, the
// ranges after the name or category cells would be empty. By columns, A1:C5 gives two series: the
// first has its name in $B$1, categories in $A$2:$A$5 and values in $B$2:$B$5.
std::vector<ChartSeries> SeriesFromSource(const ChartSource& source, PlotBy by) {
  const Area& a = source.area;
  const std::string& p = source.sheetPrefix;
  std::vector<ChartSeries> series;
  if (by == PlotBy::kColumns) {
    for (uint32_t c = a.first.col + 1; c <= a.last.col; ++c) {
      series.push_back({Absolute(p, {a.first.row, c}, {a.first.row, c}), "",
                        Absolute(p, {a.first.row + 1, a.first.col}, {a.last.row, a.first.col}),
                        Absolute(p, {a.first.row + 1, c}, {a.last.row, c})});
    }
  } else {
    // By rows, the same A1:C5 gives four series, the first with its name in $A$2, categories in
    // $B$1:$C$1 and values in $B$2:$C$2.
    for (uint32_t r = a.first.row + 1; r <= a.last.row; ++r) {
      series.push_back({Absolute(p, {r, a.first.col}, {r, a.first.col}), "",
                        Absolute(p, {a.first.row, a.first.col + 1}, {a.first.row, a.last.col}),
                        Absolute(p, {r, a.first.col + 1}, {r, a.last.col})});
    }
  }
  return series;
}

bool SetPlotBy(Chart& chart, PlotBy by) {
  if (chart.plotBy == by) return true;
  auto source = SourceOf(chart.series);
  // The checks come before any assignment, so a refused switch leaves both the series and plotBy
  // as they were.
  if (!source || source->area.first.row == source->area.last.row || source->area.first.col == source->area.last.col) {
    return false;
  }
  chart.series = SeriesFromSource(*source, by);
  chart.plotBy = by;
  return true;
}

}  // namespace tabrix::excel
