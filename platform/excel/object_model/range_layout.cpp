// Range layout: column widths (characters) and row heights (points), hidden rows and
// columns, merged areas, and the alignment members of the cell format.
#include <cmath>

#include "platform/excel/model/units.h"
#include "platform/excel/object_model/enums.h"
#include "platform/excel/object_model/range_cells.h"
#include "platform/excel/object_model/range_object.h"

namespace tabrix::excel::om {
namespace {

// Reads and changes the sizes, hidden flags, merges and alignment of a range, working on the
// sheet's columns, rows and merges and on cell formats. The size and hiding getters look at the
// first area through Uniform, while the putters walk each area and finish with Touch. The two
// tests here tell whether an area runs from edge to edge of the grid, which GetHidden and
// PutHidden require. PutMergeCells hands over to Merge or UnMerge, and one macro generates the
// alignment pairs.
bool WholeRows(const Area& a) { return a.first.col == 1 && a.last.col >= kGridColumns; }
bool WholeColumns(const Area& a) { return a.first.row == 1 && a.last.row >= kGridRows; }

// A hidden column or row reads 0 wide or high; its stored size comes back when it is shown.
double ColumnWidthOf(const Sheet& sheet, uint32_t col) {
  if (sheet.ColumnHidden(col)) return 0;
  // Rounding to two decimals removes the noise of the unit conversion: a converted width of 8.4286
  // reads 8.43.
  return std::round(ColumnWidthFromFile(sheet.ColumnWidth(col)) * 100) / 100;
}

// The one value of f over cols (or rows) from first to last, VT_NULL when they differ.
VARIANT Uniform(uint32_t first, uint32_t last, const std::function<VARIANT(uint32_t)>& f) {
  VARIANT value = f(first);
  // The walk stops at the first difference; for a single column or row it does not run and
  // f(first) is the answer.
  for (uint32_t i = first + 1; i <= last; ++i) {
    if (!SameValue(value, f(i))) return VARIANT::Null();
  }
  return value;
}

}  // namespace

VARIANT RangeObject::GetColumnWidth(CDispParams&) {
  const Sheet& sheet = Sheet_();
  const Area& a = range_.areas[0];
  // Widths are compared after rounding, so differences beyond the second decimal do not count.
  // Widths 8.43, 8.43 and a hidden column compare as 8.43, 8.43, 0 and give Null.
  return Uniform(a.first.col, a.last.col, [&](uint32_t col) { return Double(ColumnWidthOf(sheet, col)); });
}

void RangeObject::PutColumnWidth(CDispParams&, const VARIANT& value) {
  double width = ValueDouble(value);
  // Checked before the sheet is reached, so a rejected width changes no column.
  if (width < 0 || width > 255) Fail("ColumnWidth must lie between 0 and 255");
  Sheet& sheet = Sheet_();
  for (const Area& a : range_.areas) {
    for (uint32_t col = a.first.col; col <= a.last.col; ++col) {
      ColumnInfo& info = sheet.columns[col];
      // The model keeps the width in the file's unit; ColumnWidthOf converts it back when reading.
      info.width = FileWidthFromColumnWidth(width);
      info.customWidth = true;
      // Width 0 hides the column and any other accepted width shows it again. PutHidden, by
      // contrast, writes only the flag and leaves the stored width alone.
      info.hidden = width == 0;
    }
  }
  Touch();
}

VARIANT RangeObject::GetRowHeight(CDispParams&) {
  const Sheet& sheet = Sheet_();
  const Area& a = range_.areas[0];
  // Heights need no conversion or rounding, unlike column widths, because the model already holds
  // them in points.
  return Uniform(a.first.row, a.last.row,
                 [&](uint32_t row) { return Double(sheet.RowHidden(row) ? 0 : sheet.RowHeight(row)); });
}

void RangeObject::PutRowHeight(CDispParams&, const VARIANT& value) {
  double height = ValueDouble(value);
  if (height < 0 || height > 409) Fail("RowHeight must lie between 0 and 409");
  Sheet& sheet = Sheet_();
  for (const Area& a : range_.areas) {
    for (uint32_t row = a.first.row; row <= a.last.row; ++row) {
      RowInfo& info = sheet.rows[row];
      info.height = height;
      info.customHeight = true;
      // Same rule as for columns: height 0 hides the row, any other accepted height shows it.
      info.hidden = height == 0;
    }
  }
  Touch();
}

// Hidden is a property of entire rows or columns only, as in the application.
VARIANT RangeObject::GetHidden(CDispParams&) {
  const Sheet& sheet = Sheet_();
  const Area& a = range_.areas[0];
  // Columns are tested first, so an area that covers the whole grid passes both tests and answers
  // for its columns.
  if (WholeColumns(a)) return Uniform(a.first.col, a.last.col, [&](uint32_t c) { return Bool(sheet.ColumnHidden(c)); });
  if (WholeRows(a)) return Uniform(a.first.row, a.last.row, [&](uint32_t r) { return Bool(sheet.RowHidden(r)); });
  Fail("Hidden: the range must be entire rows or entire columns");
}

void RangeObject::PutHidden(CDispParams&, const VARIANT& value) {
  bool hidden = ValueBool(value);
  Sheet& sheet = Sheet_();
  for (const Area& a : range_.areas) {
    // The same order as in GetHidden, so hiding the whole grid sets the column flags and leaves
    // the row flags as they were.
    if (WholeColumns(a)) {
      for (uint32_t col = a.first.col; col <= a.last.col; ++col) sheet.columns[col].hidden = hidden;
    } else if (WholeRows(a)) {
      for (uint32_t row = a.first.row; row <= a.last.row; ++row) sheet.rows[row].hidden = hidden;
    } else {
      Fail("Hidden: the range must be entire rows or entire columns");
    }
  }
  Touch();
}

VARIANT RangeObject::GetMergeCells(CDispParams&) {
  const Sheet& sheet = Sheet_();
  // 64-bit counts, because a full worksheet of 1,048,576 rows by 16,384 columns has over 17
  // billion cells.
  uint64_t covered = 0, total = 0;
  for (const Area& a : range_.areas) {
    total += a.CellCount();
    for (const Area& m : sheet.merges) {
      if (!m.Intersects(a)) continue;
      // The overlap runs from the larger start to the smaller end, which is a valid area only
      // because Intersects held. Area A1:C3 and merge B2:D5 overlap in B2:C3, so 4 of 9 cells are
      // covered and the result is Null.
      Area both{{std::max(a.first.row, m.first.row), std::max(a.first.col, m.first.col)},
                {std::min(a.last.row, m.last.row), std::min(a.last.col, m.last.col)}};
      covered += both.CellCount();
    }
  }
  // A range that covers merged and unmerged cells reads Null.
  if (covered == 0) return Bool(false);
  // The comparison relies on merges not overlapping one another; otherwise a cell would be counted
  // twice.
  return covered >= total ? Bool(true) : VARIANT::Null();
}

void RangeObject::PutMergeCells(CDispParams& args, const VARIANT& value) {
  if (ValueBool(value)) Merge(args);
  else UnMerge(args);
}

VARIANT RangeObject::GetMergeArea(CDispParams&) {
  CellRef first = range_.areas[0].first;
  auto merge = Sheet_().MergeAt(first);
  // An unmerged cell is its own merge area, so the caller gets a range in both cases.
  Area area = merge ? *merge : Area{first, first};
  return DispatchOf(CreateComObject<RangeObject>(instance_, Sub({area})));
}

// Merging keeps the top-left value and drops the others, as the application does after
// asking; merges overlapping an area are replaced by the new one.
VARIANT RangeObject::Merge(CDispParams&) {
  Sheet& sheet = Sheet_();
  for (const Area& a : range_.areas) {
    // A single cell cannot form a merge; skipping it also leaves a merge that contains it in
    // place.
    if (a.CellCount() < 2) continue;
    // Touching is enough: merging A1:B2 removes an existing B2:C3 entirely, so C3 ends up
    // unmerged.
    std::erase_if(sheet.merges, [&](const Area& m) { return m.Intersects(a); });
    ForEachCell({a}, [&](CellRef ref) {
      if (ref == a.first) return;
      // Find visits only stored cells, so merging a large blank area creates none. The cell's
      // style is not changed here.
      if (Cell* cell = sheet.cells.Find(ref)) {
        cell->value = CellValue();
        cell->SetFormula({});
        cell->SetArrayRef({});
      }
    });
    sheet.Merge(a);
  }
  Touch();
  return VARIANT();
}

VARIANT RangeObject::UnMerge(CDispParams&) {
  Sheet& sheet = Sheet_();
  // A merge goes as a whole even when the range holds just one of its cells.
  for (const Area& a : range_.areas) std::erase_if(sheet.merges, [&](const Area& m) { return m.Intersects(a); });
  Touch();
  return VARIANT();
}

// READ becomes the body of a lambda over one cell format, and WRITE is a block that can use value.
// A comma in WRITE must stand inside parentheses, or the preprocessor splits the argument there.
// Touch comes after WRITE, so a failed check does not mark the workbook.
#define TABRIX_FORMAT_PROPERTY(Name, READ, WRITE)                                         \
  VARIANT RangeObject::Get##Name(CDispParams&) {                                          \
    return CommonValue(Book_(), Sheet_(), range_.areas, [](const CellFormat& f) { READ; }); \
  }                                                                                       \
  void RangeObject::Put##Name(CDispParams&, const VARIANT& value) {                       \
    WRITE;                                                                                \
    Touch();                                                                              \
  }

// In this and the following pairs, a value that can be rejected is checked before UpdateFormats
// runs. Each lambda sets a single alignment member and leaves the rest of the cell's format as it
// was.
TABRIX_FORMAT_PROPERTY(HorizontalAlignment, return Long(HorizontalValue(f.alignment.horizontal)), {
  auto h = HorizontalFrom(ValueLong(value));
  if (!h) Fail("HorizontalAlignment: unknown value " + std::to_string(ValueLong(value)));
  UpdateFormats(Book_(), Sheet_(), range_.areas, [&](CellFormat& f) { f.alignment.horizontal = *h; });
})
TABRIX_FORMAT_PROPERTY(VerticalAlignment, return Long(VerticalValue(f.alignment.vertical)), {
  auto v = VerticalFrom(ValueLong(value));
  if (!v) Fail("VerticalAlignment: unknown value " + std::to_string(ValueLong(value)));
  UpdateFormats(Book_(), Sheet_(), range_.areas, [&](CellFormat& f) { f.alignment.vertical = *v; });
})
TABRIX_FORMAT_PROPERTY(IndentLevel, return Long(f.alignment.indent), {
  long indent = ValueLong(value);
  if (indent < 0 || indent > 15) Fail("IndentLevel must lie between 0 and 15");
  UpdateFormats(Book_(), Sheet_(), range_.areas, [&](CellFormat& f) { f.alignment.indent = int(indent); });
})
TABRIX_FORMAT_PROPERTY(Orientation, return Long(OrientationValue(f.alignment.rotation)), {
  auto rotation = RotationFrom(ValueLong(value));
  if (!rotation) Fail("Orientation: unknown value " + std::to_string(ValueLong(value)));
  UpdateFormats(Book_(), Sheet_(), range_.areas, [&](CellFormat& f) { f.alignment.rotation = *rotation; });
})
TABRIX_FORMAT_PROPERTY(WrapText, return Bool(f.alignment.wrap), {
  bool wrap = ValueBool(value);
  UpdateFormats(Book_(), Sheet_(), range_.areas, [&](CellFormat& f) { f.alignment.wrap = wrap; });
})
TABRIX_FORMAT_PROPERTY(ShrinkToFit, return Bool(f.alignment.shrink), {
  bool shrink = ValueBool(value);
  UpdateFormats(Book_(), Sheet_(), range_.areas, [&](CellFormat& f) { f.alignment.shrink = shrink; });
})

#undef TABRIX_FORMAT_PROPERTY

}  // namespace tabrix::excel::om
