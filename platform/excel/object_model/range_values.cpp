// Range values: Value (dates as VT_DATE and currency as VT_CY by the cell's number format,
// several cells as a 1-based two-dimensional array), Value2, Text through the number format,
// Formula and FormulaR1C1 as text, and the number format in English and in the local form.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/com/cell_error.h"
#include "platform/com/safearray.h"
#include "platform/com/variant_number.h"
#include "platform/excel/object_model/cell_input.h"
#include "platform/excel/object_model/date_system.h"
#include "platform/excel/object_model/number_format.h"
#include "platform/excel/object_model/range_address.h"
#include "platform/excel/object_model/range_cells.h"
#include "platform/excel/object_model/range_object.h"
#include "platform/excel/object_model/recent_text_cache.h"
#include "platform/win/text.h"

namespace tabrix::excel::om {
namespace {

// Converts between stored cells and automation values. Reads of Value, Value2 and the formulas
// look up a lone cell directly and otherwise return an array of the first area only, while Text,
// HasFormula and the number formats take all areas into account and give Null when cells differ.
// Value and Value2 share one path and differ in a flag that lets the number format turn a number
// into a date or currency. Writes of values and formulas pass through StoreValues, which fills all
// cells before it recalculates; the member then marks the book unsaved.
SCODE ErrorCode(const std::string& text) {
  if (text == "#NULL!") return CELL_E_NULL;
  if (text == "#DIV/0!") return CELL_E_DIV0;
  if (text == "#VALUE!") return CELL_E_VALUE;
  if (text == "#REF!") return CELL_E_REF;
  if (text == "#NAME?") return CELL_E_NAME;
  if (text == "#NUM!") return CELL_E_NUM;
  return CELL_E_NA;
}

// How a number reads under a format: as a date, as currency or as it is.
enum class NumberKind : signed char { kUnknown, kDate, kCurrency, kPlain };

// The date test comes first, so a code that passes both tests counts as a date.
NumberKind KindOfFormat(const std::string& code) {
  if (IsDateFormat(code)) return NumberKind::kDate;
  if (IsCurrencyFormat(code)) return NumberKind::kCurrency;
  return NumberKind::kPlain;
}

// The kind of each format index, worked out once: the cells of a range share a few formats.
class NumberKinds {
 public:
  // Value-initialised entries are zero, which is kUnknown; that enumerator has to stay first for
  // the table to start out as not yet worked out.
  explicit NumberKinds(const Workbook& book) : book_(book), kinds_(book.styles.Size()) {}
  NumberKind Of(uint32_t style) {
    // The table is sized once, at construction. An index beyond it is worked out on each call and
    // not kept.
    if (style >= kinds_.size()) return KindOfFormat(book_.styles.At(style).numberFormat);
    if (kinds_[style] == NumberKind::kUnknown) kinds_[style] = KindOfFormat(book_.styles.At(style).numberFormat);
    return kinds_[style];
  }

 private:
  const Workbook& book_;
  std::vector<NumberKind> kinds_;
};

VARIANT NumberVariant(const Workbook& book, double number, NumberKind kind) {
  if (kind == NumberKind::kDate) return VARIANT::Date(OleDateOfSerial(number, book.date1904));
  // A CY is a 64-bit integer in units of 1/10000, so 12.5 becomes 125000. The limit keeps the
  // scaled number below 9e18, within the range of that integer; larger amounts are returned as
  // plain doubles.
  if (kind == NumberKind::kCurrency && std::fabs(number) < 9e14)
    return VARIANT::Cy(CY{LONGLONG(std::llround(number * 10000))});
  return VARIANT::R8(number);
}

// A stored cell's value; with kinds, a number reads as its format says (Value), else as it is
// (Value2).
VARIANT StoredCellVariant(const Workbook& book, const Cell& cell, NumberKinds* kinds) {
  const CellValue& v = cell.value;
  switch (v.Kind()) {
    case ValueKind::kEmpty: return VARIANT();
    case ValueKind::kString: return VARIANT::BstrUtf8(v.AsText());
    case ValueKind::kBool: return VARIANT::Bool(v.AsBool());
    case ValueKind::kError: return VARIANT::Error(ErrorCode(v.AsText()));
    case ValueKind::kNumber: break;
  }
  // Only numbers consult the format; text or a boolean in a date-formatted cell keeps its own
  // type.
  return NumberVariant(book, v.AsNumber(), kinds != nullptr ? kinds->Of(cell.style) : NumberKind::kPlain);
}

// The single-cell route. It classifies just this cell's format and so avoids building a
// NumberKinds table as large as the workbook's list of formats. A cell that isn't stored reads as
// an empty VARIANT.
VARIANT CellVariant(const Workbook& book, const Sheet& sheet, CellRef ref, bool typed) {
  const Cell* cell = sheet.cells.Find(ref);
  if (cell == nullptr) return VARIANT();
  if (!typed || cell->value.Kind() != ValueKind::kNumber) return StoredCellVariant(book, *cell, nullptr);
  return NumberVariant(book, cell->value.AsNumber(), KindOfFormat(book.styles.At(cell->style).numberFormat));
}

// The values of several cells: a 1-based array of the area, rows first. Each row's stored
// cells are walked in column order instead of being looked up one by one.
VARIANT AreaValues(const Workbook& book, const Sheet& sheet, const Area& area, bool typed) {
  const ULONG rows = area.last.row - area.first.row + 1, cols = area.last.col - area.first.col + 1;
  SAFEARRAY array({SAFEARRAYBOUND{rows, 1}, SAFEARRAYBOUND{cols, 1}});
  NumberKinds kinds(book);
  const auto& stored = sheet.cells.Rows();
  // Only stored cells are written to the array; the other elements keep their initial state. For
  // the area C5:E9, cell D7 lands in element (3, 2): row 7 - 5 + 1, column 4 - 3 + 1. The binary
  // search relies on the cells of a row being sorted by column.
  for (auto row = stored.lower_bound(area.first.row); row != stored.end() && row->first <= area.last.row; ++row) {
    const auto& cells = row->second;
    auto it = std::lower_bound(cells.begin(), cells.end(), area.first.col,
                               [](const auto& entry, uint32_t col) { return entry.first < col; });
    for (; it != cells.end() && it->first <= area.last.col; ++it) {
      array.PutElement({LONG(row->first - area.first.row + 1), LONG(it->first - area.first.col + 1)},
                       StoredCellVariant(book, it->second, typed ? &kinds : nullptr));
    }
  }
  return VARIANT::Array(std::move(array));
}

// Several cells: a 1-based array of the first area, rows first.
VARIANT AreaArray(const Area& area, const std::function<VARIANT(CellRef)>& value) {
  ULONG rows = area.last.row - area.first.row + 1, cols = area.last.col - area.first.col + 1;
  SAFEARRAY array({SAFEARRAYBOUND{rows, 1}, SAFEARRAYBOUND{cols, 1}});
  for (ULONG r = 0; r < rows; ++r) {
    for (ULONG c = 0; c < cols; ++c)
      array.PutElement({LONG(r + 1), LONG(c + 1)}, value({area.first.row + r, area.first.col + c}));
  }
  return VARIANT::Array(std::move(array));
}

// Two areas of one cell each don't count as a single cell; they read as a 1 by 1 array of the
// first.
bool SingleCell(const RangeRef& range) { return range.areas.size() == 1 && range.areas[0].CellCount() == 1; }

std::string ConstantText(const CellValue& v) {
  switch (v.Kind()) {
    case ValueKind::kNumber: return GeneralNumberText(v.AsNumber(), 15);
    case ValueKind::kBool: return v.AsBool() ? "TRUE" : "FALSE";
    case ValueKind::kString: case ValueKind::kError: return v.AsText();
    case ValueKind::kEmpty: break;
  }
  return "";
}

// A cell without a formula gives its constant, which is the same text in A1 and R1C1 form.
// Formulas are stored without the leading "=", so it is put back here, before the conversion that
// needs ref to express relative references.
std::string FormulaText(const Sheet& sheet, CellRef ref, bool r1c1) {
  const Cell* cell = sheet.cells.Find(ref);
  if (cell == nullptr) return "";
  if (!cell->HasFormula()) return ConstantText(cell->value);
  std::string a1 = "=" + cell->Formula();
  return r1c1 ? FormulaToR1C1(a1, ref) : a1;
}

// Puts a value or an array of values into every cell of the areas.
void StoreValues(Workbook& book, Sheet& sheet, const std::vector<Area>& areas, const VARIANT& value,
                 const std::function<void(CellRef, const VARIANT&)>& store) {
  // One value goes into every cell, and the workbook is recalculated once at the end instead of
  // after each store.
  if (!value.IsArray()) {
    ForEachCell(areas, [&](CellRef ref) { store(ref, value); });
    Recalculate(book);
    return;
  }
  const SAFEARRAY& array = value.GetArray();
  bool twoD = array.GetDim() >= 2;
  for (const Area& area : areas) {
    for (uint32_t r = area.first.row; r <= area.last.row; ++r) {
      for (uint32_t c = area.first.col; c <= area.last.col; ++c) {
        LONG i = LONG(r - area.first.row), j = LONG(c - area.first.col);
        // Positions count from the array's lower bounds, so arrays based at 0 and at 1 both work,
        // and each area starts again at the first element. A one-dimensional array is a row
        // repeated down the area: three elements put into A1:D2 fill A to C in both rows, and D1
        // and D2 get #N/A, as do cells beyond the edge of a two-dimensional array.
        LONG row = (twoD ? array.GetLBound(1) : 0) + i;
        LONG col = array.GetLBound(twoD ? 2 : 1) + j;
        bool inside = twoD ? row <= array.GetUBound(1) && col <= array.GetUBound(2)
                           : i == 0 && col <= array.GetUBound(1);
        if (!twoD && !inside && col <= array.GetUBound(1)) inside = true;
        store({r, c}, inside ? (twoD ? array.GetElement({row, col}) : array.GetElement({col}))
                             : VARIANT::Error(CELL_E_NA));
      }
    }
  }
  (void)sheet;
  Recalculate(book);
}

// A number format code, English or local, as an automation value. Codes are read once or twice
// per graded cell, so the values of the last few are kept and copied.
VARIANT CodeValue(const std::string& code) {
  // One cache per thread. LocalCodeValue has its own, because the same code leads to a different
  // text there.
  thread_local RecentTextCache<VARIANT> values;
  return values.Get(code, [&] { return Text(code); });
}

VARIANT LocalCodeValue(const std::string& code) {
  thread_local RecentTextCache<VARIANT> values;
  return values.Get(code, [&] { return Text(LocalFromFormat(code)); });
}

}  // namespace

VARIANT RangeObject::GetValue(CDispParams&) {
  const Sheet& sheet = Sheet_();
  const Workbook& book = Book_();
  if (SingleCell(range_)) return CellVariant(book, sheet, range_.areas[0].first, true);
  return AreaValues(book, sheet, range_.areas[0], true);
}

VARIANT RangeObject::GetValue2(CDispParams&) {
  const Sheet& sheet = Sheet_();
  const Workbook& book = Book_();
  if (SingleCell(range_)) return CellVariant(book, sheet, range_.areas[0].first, false);
  return AreaValues(book, sheet, range_.areas[0], false);
}

void RangeObject::PutValue(CDispParams&, const VARIANT& value) {
  Workbook& book = Book_();
  Sheet& sheet = Sheet_();
  StoreValues(book, sheet, range_.areas, value,
              [&](CellRef ref, const VARIANT& v) { StoreCellValue(book, sheet, ref, v); });
  Touch();
}

VARIANT RangeObject::GetText(CDispParams&) {
  const Sheet& sheet = Sheet_();
  const Workbook& book = Book_();
  auto text = [&](CellRef ref) {
    // The format index stored with the cell decides the text; a cell that isn't stored shows as an
    // empty string.
    const Cell* cell = sheet.cells.Find(ref);
    if (cell == nullptr) return std::string();
    const std::string& code = book.styles.At(cell->style).numberFormat;
    return DisplayText(ValueForDisplay(cell->value, code, book.date1904), code);
  };
  // Every other cell is compared with this one, across all areas, and the first difference makes
  // the answer Null.
  std::string first = text(range_.areas[0].first);
  bool same = true;
  for (const Area& area : range_.areas) {
    // Empty cells show "", so only stored cells and the presence of gaps need looking at.
    uint64_t stored = 0;
    for (const auto& [row, cells] : sheet.cells.Rows()) {
      if (row < area.first.row || row > area.last.row) continue;
      for (const auto& [col, cell] : cells) {
        if (col < area.first.col || col > area.last.col) continue;
        ++stored;
        if (text({row, col}) != first) same = false;
      }
    }
    // Positions that aren't stored show nothing, which differs from a first cell that shows
    // something. With "5" in A1 and A2 and nothing stored in A3, A1:A3 counts 2 stored cells out
    // of 3 and gives Null.
    if (stored < area.CellCount() && !first.empty()) same = false;
    if (!same) break;
  }
  return same ? Text(first) : VARIANT::Null();
}

VARIANT RangeObject::GetFormula(CDispParams&) {
  const Sheet& sheet = Sheet_();
  if (SingleCell(range_)) return Text(FormulaText(sheet, range_.areas[0].first, false));
  return AreaArray(range_.areas[0], [&](CellRef ref) { return Text(FormulaText(sheet, ref, false)); });
}

VARIANT RangeObject::GetFormulaR1C1(CDispParams&) {
  const Sheet& sheet = Sheet_();
  if (SingleCell(range_)) return Text(FormulaText(sheet, range_.areas[0].first, true));
  return AreaArray(range_.areas[0], [&](CellRef ref) { return Text(FormulaText(sheet, ref, true)); });
}

void RangeObject::PutFormula(CDispParams&, const VARIANT& value) {
  Workbook& book = Book_();
  Sheet& sheet = Sheet_();
  StoreValues(book, sheet, range_.areas, value, [&](CellRef ref, const VARIANT& v) {
    // A formula typed into a block is adjusted for each cell, as filling does.
    std::string text = ValueText(v);
    if (!text.empty() && text[0] == '=' && !v.IsArray()) {
      // The text is read as if typed into the first cell of the range and then carried over to ref
      // by way of R1C1. "=A1" put into B1:B3 is RC[-1] seen from B1, so the cells get =A1, =A2 and
      // =A3.
      text = FormulaFromR1C1(FormulaToR1C1(text, range_.areas[0].first), ref);
    }
    StoreCellFormula(book, sheet, ref, Utf8ToUtf16(text));
  });
  Touch();
}

void RangeObject::PutFormulaR1C1(CDispParams&, const VARIANT& value) {
  Workbook& book = Book_();
  Sheet& sheet = Sheet_();
  StoreValues(book, sheet, range_.areas, value, [&](CellRef ref, const VARIANT& v) {
    std::string text = ValueText(v);
    // Relative R1C1 references already fit every cell, so the text is resolved directly against
    // ref: "=RC[-1]" becomes =A1 in B1 and =A2 in B2. Text without a leading "=" is passed on as
    // it is.
    if (!text.empty() && text[0] == '=') text = FormulaFromR1C1(text, ref);
    StoreCellFormula(book, sheet, ref, Utf8ToUtf16(text));
  });
  Touch();
}

VARIANT RangeObject::GetHasFormula(CDispParams&) {
  const Sheet& sheet = Sheet_();
  int formulas = 0, others = 0;
  // Cells that aren't stored count among the others, so a formula next to a blank cell gives Null.
  ForEachCell(range_.areas, [&](CellRef ref) {
    const Cell* cell = sheet.cells.Find(ref);
    (cell != nullptr && cell->HasFormula() ? formulas : others)++;
  });
  if (formulas > 0 && others > 0) return VARIANT::Null();
  return Bool(formulas > 0);
}

VARIANT RangeObject::GetNumberFormat(CDispParams&) {
  return CommonValue(Book_(), Sheet_(), range_.areas,
                     [](const CellFormat& f) { return CodeValue(f.numberFormat); });
}

VARIANT RangeObject::GetNumberFormatLocal(CDispParams&) {
  // The comparison is made on the local texts, not on the stored English codes.
  return CommonValue(Book_(), Sheet_(), range_.areas,
                     [](const CellFormat& f) { return LocalCodeValue(f.numberFormat); });
}

void RangeObject::PutNumberFormat(CDispParams&, const VARIANT& value) {
  std::string code = ValueText(value);
  if (code.empty()) code = "General";
  Workbook& book = Book_();  // fails first when the workbook was closed
  SetNumberFormats(book, Sheet_(), range_.areas, code, range_.sheet.book->formatChanges);
  Touch();
}

void RangeObject::PutNumberFormatLocal(CDispParams&, const VARIANT& value) {
  std::string code = FormatFromLocal(ValueText(value));
  // Checked after the translation, so that the code actually stored is never empty.
  if (code.empty()) code = "General";
  Workbook& book = Book_();  // fails first when the workbook was closed
  SetNumberFormats(book, Sheet_(), range_.areas, code, range_.sheet.book->formatChanges);
  Touch();
}

// Positions are gathered first because erasing cells while walking the same containers would
// disturb the walk. Value, formula and array reference go. A cell with a format index other than 0
// stays stored to keep that format; one with index 0 has nothing left to hold and is removed.
VARIANT RangeObject::ClearContents(CDispParams&) {
  Sheet& sheet = Sheet_();
  std::vector<CellRef> stored;
  for (const auto& [row, cells] : sheet.cells.Rows()) {
    for (const auto& [col, cell] : cells) {
      for (const Area& area : range_.areas) {
        if (area.Contains({row, col})) stored.push_back({row, col});
      }
    }
  }
  for (CellRef ref : stored) {
    Cell& cell = *sheet.cells.Find(ref);
    cell.value = CellValue();
    cell.SetFormula({});
    cell.SetArrayRef({});
    if (cell.style == 0) sheet.cells.Erase(ref);
  }
  Recalculate(Book_());
  Touch();
  return VARIANT();
}

VARIANT RangeObject::ClearFormats(CDispParams&) {
  // Format 0 is the workbook's default format. It is copied so that the value stays the same while
  // UpdateFormats works on the workbook's formats.
  const CellFormat plain = Book_().styles.At(0);
  UpdateFormats(Book_(), Sheet_(), range_.areas, [&](CellFormat& f) { f = plain; });
  Touch();
  return VARIANT();
}

// Contents go first, which also brings dependent formulas up to date; the change of formats that
// follows starts no recalculation here.
VARIANT RangeObject::Clear(CDispParams& args) {
  ClearContents(args);
  ClearFormats(args);
  return VARIANT();
}

}  // namespace tabrix::excel::om
