// Building series from a source range and finding the range that series span.
#include "platform/excel/object_model/chart_source.h"

#include "platform/excel/object_model/range_address.h"

namespace tabrix::excel::om {
namespace {

// Converts between a block of cells and the chart series that refer to it. SeriesFromSource looks
// for text along the first row and column to find names and categories, then writes a series for
// each data column or row as sheet-qualified absolute addresses. SourceOfSeries goes the other
// way, parsing such addresses and joining them into one bounding area. Passing that area back with
// the other orientation swaps rows and columns.
bool IsText(const Sheet& sheet, CellRef ref) {
  const Cell* cell = sheet.cells.Find(ref);
  return cell != nullptr && cell->value.Kind() == ValueKind::kString;
}

std::string Ref(const Sheet& sheet, const Area& area) {
  return QuoteSheetName(sheet.Name()) + "!" + AbsoluteAddress(area);
}

// Splits "Sheet1!$A$1:$B$2" (or "'My sheet'!...") into sheet name and area.
bool SplitRef(const std::string& ref, std::string* sheetName, Area* area) {
  // The last "!" is the separator, since a quoted sheet name may contain one itself.
  size_t bang = ref.rfind('!');
  if (bang == std::string::npos) return false;
  std::string name = ref.substr(0, bang);
  if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'') {
    std::string unquoted;
    for (size_t i = 1; i + 1 < name.size(); ++i) {
      unquoted += name[i];
      // An apostrophe inside a quoted name is written twice; one is kept and its twin skipped, so
      // 'It''s' gives It's.
      if (name[i] == '\'' && name[i + 1] == '\'') ++i;
    }
    name = unquoted;
  }
  auto parsed = ParseGridArea(ref.substr(bang + 1));
  if (!parsed) return false;
  *sheetName = name;
  *area = *parsed;
  return true;
}

}  // namespace

std::vector<ChartSeries> SeriesFromSource(const Sheet& sheet, const Area& area, std::optional<PlotBy> plotBy,
                                          PlotBy* chosen) {
  bool headerRow = false, headerCol = false;
  // The corner cell is left out of both scans. With text in B1:C1 and A2:A4 of A1:C4, both headers
  // are found and the data is B2:C4.
  for (uint32_t c = area.first.col + 1; c <= area.last.col; ++c) headerRow = headerRow || IsText(sheet, {area.first.row, c});
  for (uint32_t r = area.first.row + 1; r <= area.last.row; ++r) headerCol = headerCol || IsText(sheet, {r, area.first.col});
  // A single column leaves the scan above nothing to look at, so its top cell decides; a single
  // row is treated likewise below.
  if (area.first.col == area.last.col) headerRow = IsText(sheet, area.first);
  if (area.first.row == area.last.row) headerCol = IsText(sheet, area.first);
  uint32_t top = area.first.row + (headerRow ? 1 : 0), left = area.first.col + (headerCol ? 1 : 0);
  // A header can use up the range: one text cell puts top past the last row, and the test gives 0
  // where the unsigned subtraction would wrap.
  uint32_t dataRows = area.last.row >= top ? area.last.row - top + 1 : 0;
  uint32_t dataCols = area.last.col >= left ? area.last.col - left + 1 : 0;
  PlotBy by = plotBy.value_or(dataRows < dataCols ? PlotBy::kRows : PlotBy::kColumns);
  *chosen = by;
  std::vector<ChartSeries> series;
  // The orientation has been reported by now, so the caller can store it even with no series.
  if (dataRows == 0 || dataCols == 0) return series;
  if (by == PlotBy::kColumns) {
    for (uint32_t c = left; c <= area.last.col; ++c) {
      ChartSeries s;
      if (headerRow) s.nameRef = Ref(sheet, {{area.first.row, c}, {area.first.row, c}});
      else s.nameLiteral = "Series" + std::to_string(series.size() + 1);
      if (headerCol) s.categoriesRef = Ref(sheet, {{top, area.first.col}, {area.last.row, area.first.col}});
      s.valuesRef = Ref(sheet, {{top, c}, {area.last.row, c}});
      series.push_back(s);
    }
  } else {
    for (uint32_t r = top; r <= area.last.row; ++r) {
      ChartSeries s;
      if (headerCol) s.nameRef = Ref(sheet, {{r, area.first.col}, {r, area.first.col}});
      else s.nameLiteral = "Series" + std::to_string(series.size() + 1);
      if (headerRow) s.categoriesRef = Ref(sheet, {{area.first.row, left}, {area.first.row, area.last.col}});
      s.valuesRef = Ref(sheet, {{r, left}, {r, area.last.col}});
      series.push_back(s);
    }
  }
  return series;
}

std::optional<ChartSource> SourceOfSeries(const Workbook& book, const std::vector<ChartSeries>& series) {
  std::optional<ChartSource> source;
  for (const ChartSeries& s : series) {
    for (const std::string* ref : {&s.nameRef, &s.categoriesRef, &s.valuesRef}) {
      std::string name;
      Area area;
      if (ref->empty() || !SplitRef(*ref, &name, &area)) continue;
      const Sheet* sheet = book.FindSheet(name);
      if (sheet == nullptr) continue;
      if (!source) {
        source = ChartSource{sheet, area};
        continue;
      }
      if (sheet != source->sheet) continue;
      // Grows the area to cover each further reference on that sheet: B1, A2:A4 and B2:B4 together
      // give A1:B4, which takes in the corner that no series names.
      source->area.first.row = std::min(source->area.first.row, area.first.row);
      source->area.first.col = std::min(source->area.first.col, area.first.col);
      source->area.last.row = std::max(source->area.last.row, area.last.row);
      source->area.last.col = std::max(source->area.last.col, area.last.col);
    }
  }
  return source;
}

}  // namespace tabrix::excel::om
