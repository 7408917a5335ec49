// SpecialCells(Type, Value): the cells of the range that hold constants or formulas, found
// among the stored cells so that the answer costs what the sheet holds, not the range's size.
// As in the application, a range of one cell stands for the sheet's used range, and a search
// that finds nothing fails with "No cells were found.". The result has one area for each run
// of found cells in a row.
#include <algorithm>

#include "platform/excel/object_model/enums.h"
#include "platform/excel/object_model/instance.h"
#include "platform/excel/object_model/range_object.h"

namespace tabrix::excel::om {
namespace {

constexpr long kEveryValue = xlNumbers | xlTextValues | xlLogical | xlErrors;

// The kind of value a cell holds, as Value of SpecialCells names it; an uncalculated formula
// counts as a number.
long ValueBit(const CellValue& value) {
  switch (value.Kind()) {
    case ValueKind::kString:
      return xlTextValues;
    case ValueKind::kBool:
      return xlLogical;
    case ValueKind::kError:
      return xlErrors;
    case ValueKind::kEmpty:
    case ValueKind::kNumber:
      break;
  }
  return xlNumbers;
}

bool Wanted(const Cell& cell, long type, long values) {
  if (cell.HasFormula() != (type == xlCellTypeFormulas)) return false;
  if (type == xlCellTypeConstants && cell.value.IsEmpty()) return false;
  return (ValueBit(cell.value) & values) != 0;
}

// Adds the runs of wanted cells of area to found.
void FindInArea(const Sheet& sheet, const Area& area, long type, long values,
                std::vector<Area>& found) {
  const auto& rows = sheet.cells.Rows();
  for (auto row = rows.lower_bound(area.first.row);
       row != rows.end() && row->first <= area.last.row; ++row) {
    bool open = false;
    for (const auto& [col, cell] : row->second) {
      if (col < area.first.col) continue;
      if (col > area.last.col) break;
      const bool wanted = Wanted(cell, type, values);
      if (wanted && open && found.back().last.col + 1 == col) {
        found.back().last.col = col;
      } else if (wanted) {
        found.push_back({{row->first, col}, {row->first, col}});
      }
      open = wanted;
    }
  }
}

}  // namespace

VARIANT RangeObject::SpecialCells(CDispParams& args) {
  const long type = args.GetI4(1);
  if (type != xlCellTypeConstants && type != xlCellTypeFormulas) {
    Fail("SpecialCells: cell type " + std::to_string(type) + " is not supported");
  }
  const long values = args.GetI4(2, kEveryValue);
  const Sheet& sheet = Sheet_();
  std::vector<Area> areas = range_.areas;
  if (areas.size() == 1 && areas[0].CellCount() == 1) {
    Area used = sheet.cells.Bounds().value_or(Area{{1, 1}, {1, 1}});
    used.last = {std::min(used.last.row, kGridRows), std::min(used.last.col, kGridColumns)};
    areas = {used};
  }
  std::vector<Area> found;
  for (const Area& area : areas) FindInArea(sheet, area, type, values, found);
  if (found.empty()) Fail("SpecialCells: No cells were found.");
  return DispatchOf(CreateComObject<RangeObject>(instance_, Sub(std::move(found))));
}

}  // namespace tabrix::excel::om
