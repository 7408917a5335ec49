// The Worksheet object: name, visibility and position, its ranges (Range, Cells, Rows,
// Columns, UsedRange), page setup and embedded charts.
#include "platform/excel/object_model/enums.h"
#include "platform/excel/object_model/object_base.h"
#include "platform/excel/object_model/objects.h"
#include "platform/excel/object_model/range_address.h"
#include "platform/excel/object_model/sheet_ops.h"

namespace tabrix::excel::om {
namespace {

// Presents one worksheet to automation. Members that yield cells share one path: arguments are
// checked or parsed into areas with 1-based corners, and NewRange joins these with the sheet
// reference into a Range object. Renaming, visibility, activation, deletion and moving go to the
// sheet operations that chart sheets use as well, so their refusals live in one place. At the end
// of the file, NewSheet chooses between this class and a chart object, and WorksheetOf leads from
// an automation object back to its sheet.
class Worksheet : public Object<Worksheet> {
 public:
  static constexpr const char* s_szTypeName = "Worksheet";
  static std::span<const CDispMember<Worksheet>> GetMemberTable();
  Worksheet(std::shared_ptr<Instance> app, SheetRef sheet) : Object(std::move(app)), sheet_(std::move(sheet)) {}
  const SheetRef& Ref() const { return sheet_; }

 private:
  VARIANT GetName(CDispParams&) { return Text(sheet_.Get().Name()); }
  void PutName(CDispParams&, const VARIANT& value) { RenameSheet(sheet_, ValueText(value)); }
  VARIANT GetCodeName(CDispParams&) { return Text(sheet_.Get().codeName); }
  VARIANT GetVisible(CDispParams&) { return Long(VisibilityValue(sheet_.Get().visibility)); }
  void PutVisible(CDispParams&, const VARIANT& value) {
    // Programs assign either a Boolean or one of the visibility numbers. A Boolean can only mean
    // visible or hidden; any other state has to arrive as a number.
    long v = value.Type() == VT_BOOL ? (value.GetBool() ? xlSheetVisible : xlSheetHidden) : ValueLong(value);
    SetSheetVisibility(sheet_, v);
  }
  VARIANT GetIndex(CDispParams&) { return Long(SheetIndex(sheet_)); }
  VARIANT GetType(CDispParams&) { return Long(-4167); }  // xlWorksheet
  VARIANT GetPageSetup(CDispParams&) { return DispatchOf(NewPageSetup(instance_, sheet_)); }
  VARIANT GetParent(CDispParams&) { return DispatchOf(NewWorkbook(instance_, sheet_.book)); }

  // ChartObjects(Index): the collection without an index, one chart object with it.
  VARIANT ChartObjects(CDispParams& args) {
    sheet_.Get();
    CComPtr<IDispatch> all = NewChartObjects(instance_, sheet_);
    if (args.IsMissing(1)) return DispatchOf(all);
    // The index goes on unchanged to the collection's own Item, so its lookup rules and errors
    // apply here too. The local variable gives the one-element span something to point at.
    VARIANT index = args.Get(1);
    return all->Invoke("Item", DISPATCH_METHOD, std::span<const VARIANT>(&index, 1));
  }

  // Range(Cell1, Cell2): an address, or the rectangle spanned by two cells or ranges.
  VARIANT GetRange(CDispParams& args) {
    sheet_.Get();
    std::vector<Area> first = Areas(args, 1);
    // With one argument every area is kept, so a reference with several parts yields a range with
    // several areas.
    if (args.IsMissing(2)) return DispatchOf(NewRange(instance_, {sheet_, first}));
    std::vector<Area> second = Areas(args, 2);
    // The corners may come in any order: Range("B5", "D2") has rows 5 and 2 and columns 2 and 4,
    // giving B2:D5. Only the first area of each argument takes part, so neither list may be empty.
    Area span{{std::min(first[0].first.row, second[0].first.row), std::min(first[0].first.col, second[0].first.col)},
              {std::max(first[0].last.row, second[0].last.row), std::max(first[0].last.col, second[0].last.col)}};
    return DispatchOf(NewRange(instance_, {sheet_, {span}}));
  }
  // Accepts a Range object or address text, so Range(Cells(1, 1), "C3") may mix the two. The
  // position is passed along so that an error can point to the argument at fault.
  std::vector<Area> Areas(CDispParams& args, UINT position) {
    const VARIANT& arg = args.Get(position);
    if (arg.Type() == VT_DISPATCH) {
      RangeRef range;
      if (!RangeOf(arg.GetDispatch(), &range)) args.BadArgument(position, "a range expected");
      return range.areas;
    }
    auto areas = ParseGridAreas(ArgText(args, position));
    if (!areas) Fail("Range: bad reference '" + ArgText(args, position) + "'");
    return *areas;
  }
  VARIANT GetCells(CDispParams& args) {
    // Without arguments the range covers the whole grid, with both corners inclusive.
    if (args.IsMissing(1)) return DispatchOf(NewRange(instance_, {sheet_, {Area{{1, 1}, {kGridRows, kGridColumns}}}}));
    long row = args.GetI4(1), col = args.GetI4(2);
    // The limits are tested while the numbers are still signed; converted first, -1 would become
    // 4294967295. Cells(2, 3) passes and gives the single cell C2.
    if (row < 1 || row > long(kGridRows) || col < 1 || col > long(kGridColumns)) Fail("Cells: cell outside the sheet");
    CellRef cell{uint32_t(row), uint32_t(col)};
    return DispatchOf(NewRange(instance_, {sheet_, {Area{cell, cell}}}));
  }
  // Rows and Columns count and index the sheet's rows and columns.
  VARIANT GetRows(CDispParams& args) {
    Area rows{{1, 1}, {kGridRows, kGridColumns}};
    if (!args.IsMissing(1)) {
      long row = args.GetI4(1);
      if (row < 1 || row > long(kGridRows)) Fail("Rows: row outside the sheet");
      // One row across the full width: Rows(5) runs from column 1 to kGridColumns in row 5.
      rows = Area{{uint32_t(row), 1}, {uint32_t(row), kGridColumns}};
    }
    // The kRows mark is all that sets this range apart from one that Range or Cells makes over the
    // same area.
    return DispatchOf(NewRange(instance_, {sheet_, {rows}, RangeItems::kRows}));
  }
  VARIANT GetColumns(CDispParams& args) {
    Area columns{{1, 1}, {kGridRows, kGridColumns}};
    if (!args.IsMissing(1)) {
      long col = args.GetI4(1);
      if (col < 1 || col > long(kGridColumns)) Fail("Columns: column outside the sheet");
      // The counterpart of Rows: Columns(3) keeps column 3 in both corners and runs from row 1 to
      // kGridRows.
      columns = Area{{1, uint32_t(col)}, {kGridRows, uint32_t(col)}};
    }
    return DispatchOf(NewRange(instance_, {sheet_, {columns}, RangeItems::kColumns}));
  }
  VARIANT GetUsedRange(CDispParams&) {
    auto bounds = sheet_.Get().cells.Bounds();
    // A sheet without bounds still answers with A1, so callers always get a range and need no test
    // for an empty sheet.
    Area area = bounds ? *bounds : Area{{1, 1}, {1, 1}};
    // The far corner is cut back to the last row and column that Cells accepts, in case the stored
    // cells reach further.
    area.last.row = std::min(area.last.row, kGridRows);
    area.last.col = std::min(area.last.col, kGridColumns);
    return DispatchOf(NewRange(instance_, {sheet_, {area}}));
  }
  VARIANT Activate(CDispParams&) {
    ActivateSheet(App(), sheet_);
    return VARIANT();
  }
  VARIANT Delete(CDispParams&) {
    DeleteSheet(App(), sheet_);
    return VARIANT();
  }
  VARIANT Move(CDispParams& args) {
    MoveSheet(sheet_, args);
    return VARIANT();
  }

  SheetRef sheet_;
};

std::span<const CDispMember<Worksheet>> Worksheet::GetMemberTable() {
  using W = Worksheet;
  // Select runs the same method as Activate. Range, Cells, Rows and Columns stand in the getter
  // column although they take arguments, because they are indexed properties, while ChartObjects
  // is a method.
  static const CDispMember<W> kMembers[] = {
      {"Name", &W::GetName, &W::PutName, nullptr},
      {"CodeName", &W::GetCodeName, nullptr, nullptr},
      {"Visible", &W::GetVisible, &W::PutVisible, nullptr},
      {"Index", &W::GetIndex, nullptr, nullptr},
      {"Type", &W::GetType, nullptr, nullptr},
      {"PageSetup", &W::GetPageSetup, nullptr, nullptr},
      {"Parent", &W::GetParent, nullptr, nullptr},
      {"ChartObjects", nullptr, nullptr, &W::ChartObjects},
      {"Range", &W::GetRange, nullptr, nullptr},
      {"Cells", &W::GetCells, nullptr, nullptr},
      {"Rows", &W::GetRows, nullptr, nullptr},
      {"Columns", &W::GetColumns, nullptr, nullptr},
      {"UsedRange", &W::GetUsedRange, nullptr, nullptr},
      {"Activate", nullptr, nullptr, &W::Activate},
      {"Select", nullptr, nullptr, &W::Activate},
      {"Delete", nullptr, nullptr, &W::Delete},
      {"Move", nullptr, nullptr, &W::Move},
  };
  return kMembers;
}

}  // namespace

CComPtr<IDispatch> NewSheet(const Instance_& app, const SheetRef& sheet) {
  // A chart sheet gets a chart object, never a Worksheet, so code that walks all sheets of a
  // workbook may meet either type.
  if (sheet.Get().Kind() == SheetKind::kChartSheet) return NewChart(app, sheet, -1);
  return CreateComObject<Worksheet>(app, sheet);
}

bool WorksheetOf(IDispatch* object, SheetRef* sheet);

bool WorksheetOf(IDispatch* object, SheetRef* sheet) {
  // The cast gives null for a null pointer as well as for an object of another class, such as a
  // chart sheet. In both cases the result is false and the caller's SheetRef is left unchanged.
  auto* worksheet = dynamic_cast<Worksheet*>(object);
  if (worksheet == nullptr) return false;
  *sheet = worksheet->Ref();
  return true;
}

}  // namespace tabrix::excel::om
