// The Range member table and its geometry: position, counts, the areas, entire rows and
// columns, addresses, ranges relative to this one, selection.
#include "platform/excel/object_model/range_object.h"

#include "platform/excel/object_model/range_address.h"

namespace tabrix::excel::om {

// Maps the member names that automation clients use to RangeObject methods, and implements those
// that work on the shape of the range: position, counts, addresses, neighbouring ranges and
// selection. The state they share is range_, a sheet reference with one or more areas and an item
// kind; its area list is never empty, so areas[0] is read without a check. Members that yield a
// range leave range_ alone and create a new object on the same instance. The item kind set by Rows
// and Columns travels with that new object and later decides what Count and Item mean. Select and
// Activate instead write to the sheet's view, which holds the selection and the active cell.
std::span<const CDispMember<RangeObject>> RangeObject::GetMemberTable() {
  using R = RangeObject;
  // Each entry gives a name, then its getter, setter and method, with nullptr where the member has
  // no such use. The array is static because the returned span only points at it. Two names may
  // share a function: Parent answers as Worksheet does, and Value2 is written through PutValue
  // like Value.
  static const CDispMember<R> kMembers[] = {
      {"Row", &R::GetRow, nullptr, nullptr},
      {"Column", &R::GetColumn, nullptr, nullptr},
      {"Count", &R::GetCount, nullptr, nullptr},
      {"Rows", &R::GetRows, nullptr, nullptr},
      {"Columns", &R::GetColumns, nullptr, nullptr},
      {"Areas", &R::GetAreas, nullptr, nullptr},
      {"EntireRow", &R::GetEntireRow, nullptr, nullptr},
      {"EntireColumn", &R::GetEntireColumn, nullptr, nullptr},
      {"Address", &R::GetAddress, nullptr, nullptr},
      {"Range", &R::GetRange, nullptr, nullptr},
      {"Cells", &R::GetCells, nullptr, nullptr},
      {"Item", &R::GetItem, nullptr, nullptr},
      {"Worksheet", &R::GetWorksheet, nullptr, nullptr},
      {"Parent", &R::GetWorksheet, nullptr, nullptr},
      {"Font", &R::GetFont, nullptr, nullptr},
      {"Interior", &R::GetInterior, nullptr, nullptr},
      {"Borders", &R::GetBorders, nullptr, nullptr},
      {"Select", nullptr, nullptr, &R::Select},
      {"Activate", nullptr, nullptr, &R::Activate},
      {"Value", &R::GetValue, &R::PutValue, nullptr},
      {"Value2", &R::GetValue2, &R::PutValue, nullptr},
      {"Text", &R::GetText, nullptr, nullptr},
      {"Formula", &R::GetFormula, &R::PutFormula, nullptr},
      {"FormulaR1C1", &R::GetFormulaR1C1, &R::PutFormulaR1C1, nullptr},
      {"HasFormula", &R::GetHasFormula, nullptr, nullptr},
      {"NumberFormat", &R::GetNumberFormat, &R::PutNumberFormat, nullptr},
      {"NumberFormatLocal", &R::GetNumberFormatLocal, &R::PutNumberFormatLocal, nullptr},
      {"ClearContents", nullptr, nullptr, &R::ClearContents},
      {"ClearFormats", nullptr, nullptr, &R::ClearFormats},
      {"Clear", nullptr, nullptr, &R::Clear},
      {"ColumnWidth", &R::GetColumnWidth, &R::PutColumnWidth, nullptr},
      {"RowHeight", &R::GetRowHeight, &R::PutRowHeight, nullptr},
      {"Hidden", &R::GetHidden, &R::PutHidden, nullptr},
      {"MergeCells", &R::GetMergeCells, &R::PutMergeCells, nullptr},
      {"MergeArea", &R::GetMergeArea, nullptr, nullptr},
      {"Merge", nullptr, nullptr, &R::Merge},
      {"UnMerge", nullptr, nullptr, &R::UnMerge},
      {"HorizontalAlignment", &R::GetHorizontalAlignment, &R::PutHorizontalAlignment, nullptr},
      {"VerticalAlignment", &R::GetVerticalAlignment, &R::PutVerticalAlignment, nullptr},
      {"IndentLevel", &R::GetIndentLevel, &R::PutIndentLevel, nullptr},
      {"Orientation", &R::GetOrientation, &R::PutOrientation, nullptr},
      {"WrapText", &R::GetWrapText, &R::PutWrapText, nullptr},
      {"ShrinkToFit", &R::GetShrinkToFit, &R::PutShrinkToFit, nullptr},
      {"Comment", &R::GetComment, nullptr, nullptr},
      {"AddComment", nullptr, nullptr, &R::AddComment},
      {"ClearComments", nullptr, nullptr, &R::ClearComments},
      {"Hyperlinks", &R::GetHyperlinks, nullptr, nullptr},
      {"SpecialCells", nullptr, nullptr, &R::SpecialCells},
  };
  return kMembers;
}

VARIANT RangeObject::GetRow(CDispParams&) { return Long(long(range_.areas[0].first.row)); }
VARIANT RangeObject::GetColumn(CDispParams&) { return Long(long(range_.areas[0].first.col)); }

// Adds up the areas in the unit that items names: A1:B3 counts as 6 cells, 3 rows or 2 columns.
// Areas are summed separately, so a cell lying in two of them counts twice.
VARIANT RangeObject::GetCount(CDispParams&) {
  uint64_t count = 0;
  for (const Area& area : range_.areas) {
    switch (range_.items) {
      case RangeItems::kCells: count += area.CellCount(); break;
      case RangeItems::kRows: count += area.last.row - area.first.row + 1; break;
      case RangeItems::kColumns: count += area.last.col - area.first.col + 1; break;
    }
  }
  return Long(long(count));
}

// Row i of the first area (i counted from 1), as a range of rows.
RangeRef RangeObject::RowOfFirstArea(long i) const {
  Area area = range_.areas[0];
  // The test for i < 1 comes first because the cast would turn a negative index into a huge
  // unsigned number. The upper limit is the grid, not the area: with an area of rows 3 to 5, index
  // 2 gives row 3 + 2 - 1 = 4, and index 10 gives row 12.
  if (i < 1 || area.first.row + uint32_t(i) - 1 > kGridRows) Fail("Rows: index out of range");
  area.first.row = area.last.row = area.first.row + uint32_t(i) - 1;
  return {range_.sheet, {area}, RangeItems::kRows};
}

// Works as RowOfFirstArea does, keeping the area's rows and narrowing its columns to one.
RangeRef RangeObject::ColumnOfFirstArea(long i) const {
  Area area = range_.areas[0];
  if (i < 1 || area.first.col + uint32_t(i) - 1 > kGridColumns) Fail("Columns: index out of range");
  area.first.col = area.last.col = area.first.col + uint32_t(i) - 1;
  return {range_.sheet, {area}, RangeItems::kColumns};
}

// Rows and Columns of the first area, counted and indexed by row or column; with an index,
// that row or column of it.
VARIANT RangeObject::GetRows(CDispParams& args) {
  // Without an index the range is cut down to its first area, and kRows makes Count and Item of
  // the result go by rows.
  RangeRef rows = args.IsMissing(1) ? RangeRef{range_.sheet, {range_.areas[0]}, RangeItems::kRows}
                                    : RowOfFirstArea(args.GetI4(1));
  return DispatchOf(CreateComObject<RangeObject>(instance_, std::move(rows)));
}

VARIANT RangeObject::GetColumns(CDispParams& args) {
  RangeRef columns = args.IsMissing(1) ? RangeRef{range_.sheet, {range_.areas[0]}, RangeItems::kColumns}
                                       : ColumnOfFirstArea(args.GetI4(1));
  return DispatchOf(CreateComObject<RangeObject>(instance_, std::move(columns)));
}

// Item(i) of a range of rows or columns is its i-th row or column; otherwise as Cells.
VARIANT RangeObject::GetItem(CDispParams& args) {
  // Two arguments name a single cell even in a range of rows or columns, so they go to GetCells,
  // as does a call without arguments. For the rows 2 to 4, Item(2) is row 3.
  if (args.IsMissing(1) || !args.IsMissing(2) || range_.items == RangeItems::kCells) return GetCells(args);
  const long i = args.GetI4(1);
  RangeRef item = range_.items == RangeItems::kRows ? RowOfFirstArea(i) : ColumnOfFirstArea(i);
  return DispatchOf(CreateComObject<RangeObject>(instance_, std::move(item)));
}

VARIANT RangeObject::GetAreas(CDispParams&) { return DispatchOf(NewAreas(instance_, range_)); }

// Widens each area to all grid columns and keeps the areas separate: A1 and C1 together give row 1
// twice.
VARIANT RangeObject::GetEntireRow(CDispParams&) {
  std::vector<Area> rows;
  for (const Area& a : range_.areas) rows.push_back({{a.first.row, 1}, {a.last.row, kGridColumns}});
  return DispatchOf(CreateComObject<RangeObject>(instance_, Sub(rows)));
}

VARIANT RangeObject::GetEntireColumn(CDispParams&) {
  std::vector<Area> cols;
  for (const Area& a : range_.areas) cols.push_back({{1, a.first.col}, {kGridRows, a.last.col}});
  return DispatchOf(CreateComObject<RangeObject>(instance_, Sub(cols)));
}

// Address(RowAbsolute, ColumnAbsolute, ReferenceStyle): "$A$1:$B$2", areas joined by ",".
VARIANT RangeObject::GetAddress(CDispParams& args) {
  bool rowAbsolute = args.GetBool(1, true), colAbsolute = args.GetBool(2, true);
  std::string text;
  for (const Area& area : range_.areas) {
    std::string one = AbsoluteAddress(area);
    if (!rowAbsolute || !colAbsolute) {
      std::string out;
      for (size_t i = 0; i < one.size(); ++i) {
        // A '$' before a digit marks a row, any other '$' a column. With RowAbsolute false, "$A$1"
        // loses its second '$' and becomes "$A1"; whole rows such as "$5:$7" become "5:7".
        if (one[i] == '$') {
          bool beforeDigit = i + 1 < one.size() && std::isdigit(static_cast<unsigned char>(one[i + 1]));
          if ((beforeDigit && !rowAbsolute) || (!beforeDigit && !colAbsolute)) continue;
        }
        out += one[i];
      }
      one = out;
    }
    text += (text.empty() ? "" : ",") + one;
  }
  return Text(text);
}

// Range(Cell1, Cell2) relative to the top-left cell of the first area.
VARIANT RangeObject::GetRange(CDispParams& args) {
  auto areas = ParseGridAreas(ArgText(args, 1));
  if (!areas) Fail("Range: bad reference '" + ArgText(args, 1) + "'");
  CellRef origin = range_.areas[0].first;
  for (Area& a : *areas) {
    // Both positions count from 1, hence the - 1: "B2" relative to C5 gives row 2 + 5 - 1 = 6 and
    // column 2 + 3 - 1 = 4, which is D6.
    a.first = {a.first.row + origin.row - 1, a.first.col + origin.col - 1};
    a.last = {a.last.row + origin.row - 1, a.last.col + origin.col - 1};
    // The parser holds only the unshifted reference to the grid, so the limit is tested again
    // here: "A65536" taken from row 2 would land on row 65537.
    if (a.last.row > kGridRows || a.last.col > kGridColumns) Fail("Range: reference outside the sheet");
  }
  return DispatchOf(CreateComObject<RangeObject>(instance_, Sub(std::move(*areas))));
}

// Cells(row, column) relative to the first area; without arguments the range itself.
VARIANT RangeObject::GetCells(CDispParams& args) {
  if (args.IsMissing(1)) return DispatchOf(CreateComObject<RangeObject>(instance_, Sub(range_.areas)));
  const Area& area = range_.areas[0];
  long row = args.GetI4(1);
  long col = args.GetI4(2, 1);
  if (args.IsMissing(2)) {
    // One index counts cells row by row through the first area.
    long width = long(area.last.col - area.first.col + 1);
    // The column has to be computed before row is overwritten, as both come from the same index.
    // In an area 3 columns wide, index 5 gives column 4 % 3 + 1 = 2 and row 4 / 3 + 1 = 2.
    col = (row - 1) % width + 1;
    row = (row - 1) / width + 1;
  }
  CellRef cell{uint32_t(long(area.first.row) + row - 1), uint32_t(long(area.first.col) + col - 1)};
  // Testing row and col themselves catches zero and negative positions, which may have wrapped in
  // the unsigned cell above. The cell may lie outside the area as long as it is on the grid:
  // Cells(2, 3) of C5 is E6.
  if (row < 1 || col < 1 || cell.row > kGridRows || cell.col > kGridColumns) Fail("Cells: cell outside the sheet");
  return DispatchOf(CreateComObject<RangeObject>(instance_, Sub({Area{cell, cell}})));
}

VARIANT RangeObject::GetWorksheet(CDispParams&) { return DispatchOf(NewSheet(instance_, range_.sheet)); }
// The format objects receive their own copy of range_ with all its areas, so they do not depend on
// this object staying alive.
VARIANT RangeObject::GetFont(CDispParams&) { return DispatchOf(NewFont(instance_, range_)); }
VARIANT RangeObject::GetInterior(CDispParams&) { return DispatchOf(NewInterior(instance_, range_)); }
VARIANT RangeObject::GetBorders(CDispParams&) { return DispatchOf(NewBorders(instance_, range_)); }

// Selecting activates the sheet and its workbook; the first cell becomes the active cell.
VARIANT RangeObject::Select(CDispParams&) {
  Workbook& book = Book_();
  book.activeSheet = *book.IndexOf(Sheet_());
  SheetView& view = range_.sheet.book->ViewOf(range_.sheet.sheetId);
  // The whole list of areas is stored, and the active cell is taken from the first of them, so it
  // lies inside the selection. Activate relies on this stored list.
  view.selection = range_.areas;
  view.activeCell = range_.areas[0].first;
  App().Activate(*range_.sheet.book);
  return VARIANT();
}

// Activating a cell inside the selection moves only the active cell.
VARIANT RangeObject::Activate(CDispParams& args) {
  SheetView& view = range_.sheet.book->ViewOf(range_.sheet.sheetId);
  for (const Area& area : view.selection) {
    if (area.Contains(range_.areas[0].first)) {
      view.activeCell = range_.areas[0].first;
      App().Activate(*range_.sheet.book);
      return VARIANT();
    }
  }
  return Select(args);
}

CComPtr<IDispatch> NewRange(const Instance_& app, RangeRef range) {
  return CreateComObject<RangeObject>(app, std::move(range));
}

// A null object also yields false, and *range is then left unchanged.
bool RangeOf(IDispatch* object, RangeRef* range) {
  auto* r = dynamic_cast<RangeObject*>(object);
  if (r == nullptr) return false;
  *range = r->Ref();
  return true;
}

}  // namespace tabrix::excel::om
