// Cell comparison: whether one sub-item's property is the same on every listed area of two
// worksheets, for the cell categories (content, number format, alignment, font, border,
// pattern, size, comment, formula, hyperlink); and the address and blank-free text helpers.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "OptTopic/ComFile/VariantEqual.h"
#include "OptTopic/Tabrix/Operation.h"
#include "platform/com/dispatch_exception.h"
#include "platform/com/safearray.h"
#include "platform/mfc/ole_dispatch_driver.h"

namespace {

constexpr int kCmpCellsLine = 3350;
constexpr LONG kLastAddressableColumn = 702;  // ZZ: the last column two letters can name
// Boxes of cells up to this size are compared position by position.
constexpr long long kCellsComparedOneByOne = 4096;

// Holds for columns 1 to 702 only, which CellAddress checks first. Column 3 gives C; 52 gives 51 /
// 26 = 1 and 51 % 26 = 25, so AZ; 702 gives 26 and 25, so ZZ.
CString ColumnLetters(LONG column) {
  CString letters;
  if (column <= 26) {
    letters += static_cast<char>('A' + column - 1);
  } else {
    letters += static_cast<char>('A' + (column - 1) / 26 - 1);
    letters += static_cast<char>('A' + (column - 1) % 26);
  }
  return letters;
}

// The caller reads every property while building the list, so an early difference saves
// comparisons but no automation calls.
bool EqualAll(std::initializer_list<std::pair<VARIANT, VARIANT>> pairs) {
  for (const auto& [a, b] : pairs) {
    if (!VariantEqual(a, b)) return false;
  }
  return true;
}

// Whether two edges are drawn alike: both drawn or both not, or both drawn on only some
// cells of their areas (the line style then reads Null).
bool SameShape(const VARIANT& a, const VARIANT& b) {
  const bool mixedA = a.IsNull();
  const bool mixedB = b.IsNull();
  if (mixedA || mixedB) return mixedA == mixedB;
  return (XlToLong(a) != xlLineStyleNone) == (XlToLong(b) != xlLineStyleNone);
}

bool BordersEqual(const Borders& actual, const Borders& reference, DWORD bit) {
  const LONG count = actual.GetCount();
  if (count != reference.GetCount()) return false;
  for (LONG i = 1; i <= count; ++i) {
    Border a = actual.GetItem(i);
    Border b = reference.GetItem(i);
    if (a.IsEmpty() || b.IsEmpty()) return false;
    if (bit == 1) {
      if (!SameShape(a.GetLineStyle(), b.GetLineStyle())) return false;
    } else if (bit == 2) {
      if (!VariantEqual(a.GetLineStyle(), b.GetLineStyle())) return false;
    } else if (!VariantEqual(a.GetColor(), b.GetColor())) {
      return false;
    }
  }
  return true;
}

// Whether two values are the same text, character for character (putting a format a cell
// already has changes nothing, so the switch can be skipped).
bool SameText(const VARIANT& a, const VARIANT& b) {
  return a.Type() == VT_BSTR && b.Type() == VT_BSTR && a.GetBstrView() == b.GetBstrView();
}

// One cell of content (category 4) or formula (category 12) comparison.
bool CellEqual(DWORD category, const Range& actual, const Range& reference) {
  if (category == 4) {
    // The candidate's value is read under the model answer's number format, so that a date
    // and the same serial in a General cell compare equal; the format is put back afterwards.
    VARIANT saved = actual.GetNumberFormatLocal();
    VARIANT wanted = reference.GetNumberFormatLocal();
    if (SameText(saved, wanted)) return VariantEqual(actual.GetValue(), reference.GetValue());
    actual.SetNumberFormatLocal(wanted);
    // Read before the format goes back, because the type of Value depends on it: a date format
    // yields a date, General a plain number.
    VARIANT a = actual.GetValue();
    VARIANT b = reference.GetValue();
    actual.SetNumberFormatLocal(saved);
    return VariantEqual(a, b);
  }
  VARIANT formulaA = actual.GetFormulaR1C1();
  VARIANT formulaB = reference.GetFormulaR1C1();
  // The formula texts themselves are not compared: both cells must hold a formula, or neither, and
  // then the values decide. =SUM(R1C1:R2C1) and =R1C1+R2C1 agree when both yield 7, while a typed
  // 7 fails against either.
  if (formulaB.Type() != VT_BSTR || formulaA.Type() != formulaB.Type()) return false;
  const bool isFormulaA = formulaA.GetBstrView().starts_with(u"=");
  const bool isFormulaB = formulaB.GetBstrView().starts_with(u"=");
  if (isFormulaA != isFormulaB) return false;
  return VariantEqual(actual.GetValue(), reference.GetValue());
}

// Rows and columns of a box of cells on a sheet, inclusive.
struct CellBox {
  LONG firstRow, lastRow, firstColumn, lastColumn;
};

CellBox UsedBox(const Worksheet& sheet) {
  Range used = sheet.GetUsedRange();
  const LONG row = used.GetRow();
  const LONG column = used.GetColumn();
  // Minus 1 because the box is inclusive: a used range starting at row 3 with 5 rows ends at row
  // 7.
  return {row, row + used.GetRows().GetCount() - 1, column, column + used.GetColumns().GetCount() - 1};
}

// The box holding every cell that has anything on either sheet: outside it both cells are
// empty and so equal.
CellBox UsedOnEither(const Worksheet& actual, const Worksheet& reference) {
  const CellBox a = UsedBox(actual);
  const CellBox b = UsedBox(reference);
  return {std::min(a.firstRow, b.firstRow), std::max(a.lastRow, b.lastRow),
          std::min(a.firstColumn, b.firstColumn), std::max(a.lastColumn, b.lastColumn)};
}

using CellPosition = std::pair<LONG, LONG>;  // row, column

// Adds the positions of the cells of range that SpecialCells finds of type; none when it finds
// none, which the application reports by failing the call.
void AddSpecialCells(const Range& range, LONG type, std::set<CellPosition>& cells) {
  Range found;
  try {
    found = range.SpecialCells(type);
  } catch (const CDispatchException&) {
    return;
  }
  Areas areas = found.GetAreas();
  const LONG count = areas.GetCount();
  for (LONG i = 1; i <= count; ++i) {
    Range area = areas.GetItem(i);
    const LONG row = area.GetRow();
    const LONG column = area.GetColumn();
    const LONG rows = area.GetRows().GetCount();
    const LONG columns = area.GetColumns().GetCount();
    for (LONG r = row; r < row + rows; ++r) {
      for (LONG c = column; c < column + columns; ++c) cells.insert({r, c});
    }
  }
}

// Whether value is a cell array of rows by columns, as a multi-cell Value reads.
bool IsCellArray(const VARIANT& value, LONG rows, LONG columns) {
  if (value.Type() != (VT_ARRAY | VT_VARIANT)) return false;
  const SAFEARRAY& array = value.GetArray();
  return array.GetDim() == 2 && array.GetUBound(1) - array.GetLBound(1) + 1 == rows &&
         array.GetUBound(2) - array.GetLBound(2) + 1 == columns;
}

// The cells of boxes of an area on two sheets, compared by the content or formula rule. A
// position is a row and column of the sheet; the area's ranges are addressed relative to its
// first cell.
class AreaCells {
 public:
  AreaCells(DWORD category, const Range& actual, const Range& reference, LONG firstRow,
            LONG firstColumn)
      : category_(category),
        actual_(actual),
        reference_(reference),
        firstRow_(firstRow),
        firstColumn_(firstColumn) {}

  bool CellEqualAt(LONG r, LONG c) const {
    VARIANT address = XlText(COperation::CellAddress(r - firstRow_ + 1, c - firstColumn_ + 1));
    Range cellA = actual_.GetRange(address);
    Range cellB = reference_.GetRange(address);
    return !cellA.IsEmpty() && !cellB.IsEmpty() && CellEqual(category_, cellA, cellB);
  }

  // Every cell of box, by the content rule. Where each sheet gives all cells of a box one
  // number format (the box's format reads as a text, not Null), the box is read at once, under
  // the model answer's format as a single cell is read: one put and one put back for all its
  // cells. A box mixed on either sheet is split the way tables are laid out: its first row (a
  // heading) apart from the rows below it, those column by column, and a mixed column into
  // halves; small boxes go cell by cell.
  bool ContentEqual(const CellBox& box, bool headingApart = true) const {
    const LONG rows = box.lastRow - box.firstRow + 1;
    const LONG columns = box.lastColumn - box.firstColumn + 1;
    if (static_cast<long long>(rows) * columns <= kCellsReadOneByOne) return EachCellEqual(box);
    if (std::optional<bool> whole = WholeBoxEqual(box, rows, columns)) return *whole;
    if (headingApart && rows > 1) {
      return ContentEqual({box.firstRow, box.firstRow, box.firstColumn, box.lastColumn}, false) &&
             ContentEqual({box.firstRow + 1, box.lastRow, box.firstColumn, box.lastColumn}, false);
    }
    if (columns > 1) {
      for (LONG c = box.firstColumn; c <= box.lastColumn; ++c) {
        if (!ContentEqual({box.firstRow, box.lastRow, c, c}, true)) return false;
      }
      return true;
    }
    const LONG middle = box.firstRow + rows / 2 - 1;
    return ContentEqual({box.firstRow, middle, box.firstColumn, box.lastColumn}, false) &&
           ContentEqual({middle + 1, box.lastRow, box.firstColumn, box.lastColumn}, false);
  }

  bool EachCellEqual(const CellBox& box) const {
    for (LONG r = box.firstRow; r <= box.lastRow; ++r) {
      for (LONG c = box.firstColumn; c <= box.lastColumn; ++c) {
        if (!CellEqualAt(r, c)) return false;
      }
    }
    return true;
  }

 private:
  // Boxes up to this many cells are read cell by cell: splitting them costs more than it saves.
  static constexpr long long kCellsReadOneByOne = 4;

  // The box's cells compared at once, or nothing when either sheet's box has mixed number
  // formats (or its values do not read as a cell array), so that it must be split.
  std::optional<bool> WholeBoxEqual(const CellBox& box, LONG rows, LONG columns) const {
    const CString relative =
        COperation::CellAddress(box.firstRow - firstRow_ + 1, box.firstColumn - firstColumn_ + 1,
                                box.lastRow - firstRow_ + 1, box.lastColumn - firstColumn_ + 1);
    if (relative.IsEmpty()) return std::nullopt;
    VARIANT address = XlText(relative);
    Range a = actual_.GetRange(address);
    Range b = reference_.GetRange(address);
    if (a.IsEmpty() || b.IsEmpty()) return std::nullopt;
    VARIANT saved = a.GetNumberFormatLocal();
    VARIANT wanted = b.GetNumberFormatLocal();
    if (saved.Type() != VT_BSTR || wanted.Type() != VT_BSTR) return std::nullopt;
    const bool sameFormat = SameText(saved, wanted);
    if (!sameFormat) a.SetNumberFormatLocal(wanted);
    VARIANT valuesA = a.GetValue();
    VARIANT valuesB = b.GetValue();
    if (!sameFormat) a.SetNumberFormatLocal(saved);
    if (!IsCellArray(valuesA, rows, columns) || !IsCellArray(valuesB, rows, columns))
      return std::nullopt;
    const std::span<const VARIANT> cellsA = valuesA.GetArray().GetElements();
    const std::span<const VARIANT> cellsB = valuesB.GetArray().GetElements();
    return std::equal(cellsA.begin(), cellsA.end(), cellsB.begin(), cellsB.end(),
                      [](const VARIANT& x, const VARIANT& y) { return VariantEqual(x, y); });
  }

  DWORD category_;
  const Range& actual_;
  const Range& reference_;
  LONG firstRow_, firstColumn_;
};

// Compares the cells of the area inside the used box that hold a constant or a formula on
// either sheet. Every other cell is empty on both sides, which reads the same value and the
// same (empty) formula whatever format the cell shows, so it is equal and is not visited: the
// work follows the cells the sheets hold, not the size of the area.
bool CellByCell(DWORD category, const Range& actual, const Range& reference, const CellArea& area,
                const CellBox& used) {
  // Copied out of the packed record: std::min and std::max take references.
  const LONG firstRow = area.nFirstRow;
  const LONG firstColumn = area.nFirstColumn;
  const bool single = area.nLastRow == 0 || area.nLastColumn == 0;
  const CellBox box = {std::max(firstRow, used.firstRow),
                       std::min<LONG>(single ? firstRow : LONG(area.nLastRow), used.lastRow),
                       std::max(firstColumn, used.firstColumn),
                       std::min<LONG>(single ? firstColumn : LONG(area.nLastColumn), used.lastColumn)};
  if (box.firstRow > box.lastRow || box.firstColumn > box.lastColumn) return true;
  const AreaCells cells(category, actual, reference, firstRow, firstColumn);
  // A small box is compared position by position; in a big one most cells are empty on both
  // sides, so only the cells either sheet holds are looked at.
  const long long boxCells = static_cast<long long>(box.lastRow - box.firstRow + 1) *
                             static_cast<long long>(box.lastColumn - box.firstColumn + 1);
  if (boxCells <= kCellsComparedOneByOne) {
    return category == 4 ? cells.ContentEqual(box) : cells.EachCellEqual(box);
  }
  std::set<CellPosition> held;
  for (const Range* sheet : {&actual, &reference}) {
    AddSpecialCells(*sheet, xlCellTypeConstants, held);
    AddSpecialCells(*sheet, xlCellTypeFormulas, held);
  }
  for (const auto& [r, c] : held) {
    if (r < box.firstRow || r > box.lastRow || c < box.firstColumn || c > box.lastColumn) continue;
    if (!cells.CellEqualAt(r, c)) return false;
  }
  return true;
}

// Splits code into the category in the top byte and the sub-item bit below: 0x07000004 is category
// 7, bit 4, the font size. Exactly one bit is expected; a combination such as 0x07000003 matches
// no case and gives false, as does an unknown category.
bool AreaEqual(DWORD code, const Range& a, const Range& b, const CellArea& area, const CellBox& used) {
  const DWORD category = code >> 24;
  const DWORD bit = code & 0x00FFFFFFu;
  switch (category) {
    case 4:
    case 12:
      return bit == 1 && CellByCell(category, a, b, area, used);
    case 5:
      return bit == 1 && VariantEqual(a.GetNumberFormatLocal(), b.GetNumberFormatLocal());
    case 6:
      switch (bit) {
        case 1: return VariantEqual(a.GetHorizontalAlignment(), b.GetHorizontalAlignment());
        case 2: return VariantEqual(a.GetVerticalAlignment(), b.GetVerticalAlignment());
        case 4: return VariantEqual(a.GetIndentLevel(), b.GetIndentLevel());
        case 8: return VariantEqual(a.GetOrientation(), b.GetOrientation());
        case 16:
          // One sub-item covers merging, shrinking and wrapping, so all three must agree.
          return EqualAll({{a.GetMergeCells(), b.GetMergeCells()},
                           {a.GetShrinkToFit(), b.GetShrinkToFit()},
                           {a.GetWrapText(), b.GetWrapText()}});
        default: return false;
      }
    case 7: {
      Font fa = a.GetFont();
      Font fb = b.GetFont();
      if (fa.IsEmpty() || fb.IsEmpty()) return false;
      switch (bit) {
        case 1: return VariantEqual(fa.GetName(), fb.GetName());
        case 2: return EqualAll({{fa.GetBold(), fb.GetBold()}, {fa.GetItalic(), fb.GetItalic()}});
        case 4: return VariantEqual(fa.GetSize(), fb.GetSize());
        case 8: return VariantEqual(fa.GetColor(), fb.GetColor());
        case 16: return VariantEqual(fa.GetUnderline(), fb.GetUnderline());
        case 32:
          return EqualAll({{fa.GetStrikethrough(), fb.GetStrikethrough()},
                           {fa.GetSuperscript(), fb.GetSuperscript()},
                           {fa.GetSubscript(), fb.GetSubscript()}});
        default: return false;
      }
    }
    case 8: {
      Borders ba = a.GetBorders();
      Borders bb = b.GetBorders();
      if (ba.IsEmpty() || bb.IsEmpty()) return false;
      return (bit == 1 || bit == 2 || bit == 4) && BordersEqual(ba, bb, bit);
    }
    case 9: {
      Interior ia = a.GetInterior();
      Interior ib = b.GetInterior();
      if (ia.IsEmpty() || ib.IsEmpty()) return false;
      switch (bit) {
        case 1: return VariantEqual(ia.GetColor(), ib.GetColor());
        case 2: return VariantEqual(ia.GetPattern(), ib.GetPattern());
        case 4: return VariantEqual(ia.GetPatternColor(), ib.GetPatternColor());
        default: return false;
      }
    }
    case 10:
      if (bit == 1) return VariantEqual(a.GetColumnWidth(), b.GetColumnWidth());
      return bit == 2 && VariantEqual(a.GetRowHeight(), b.GetRowHeight());
    case 11: {
      Comment ca = a.GetComment();
      Comment cb = b.GetComment();
      // A missing comment on either side is a difference, even when both cells lack one.
      if (ca.IsEmpty() || cb.IsEmpty()) return false;
      return bit == 1 && COperation::CompareNoBlanks(ca.Text(), cb.Text());
    }
    case 13: {
      Hyperlinks la = a.GetHyperlinks();
      Hyperlinks lb = b.GetHyperlinks();
      // Both ranges need at least one link, and only the first of each is compared.
      if (la.IsEmpty() || lb.IsEmpty() || la.GetCount() < 1 || lb.GetCount() < 1) return false;
      Hyperlink ha = la.GetItem(1);
      Hyperlink hb = lb.GetItem(1);
      if (ha.IsEmpty() || hb.IsEmpty()) return false;
      switch (bit) {
        case 1: return ha.GetAddress().CompareNoCase(hb.GetAddress()) == 0;
        // The text shown in the range is compared here, not a property of the link.
        case 2: return VariantEqual(a.GetText(), b.GetText());
        case 4: return ha.GetScreenTip() == hb.GetScreenTip();
        default: return false;
      }
    }
    default:
      return false;
  }
}

}  // namespace

CString COperation::CellAddress(LONG row, LONG column, LONG row2, LONG column2) {
  auto valid = [](LONG r, LONG c) { return r >= 1 && c >= 1 && c <= kLastAddressableColumn; };
  if (!valid(row, column)) return CString();
  // Built by appending rather than formatting: one address is made per graded cell.
  CString address = ColumnLetters(column);
  address += std::to_string(row).c_str();
  // With either part 0 the second corner is ignored: (5, 3, 9, 0) gives C5. Once both are given, a
  // bad second corner voids the whole address.
  if (row2 != 0 && column2 != 0) {
    if (!valid(row2, column2)) return CString();
    address += ':';
    address += ColumnLetters(column2);
    address += std::to_string(row2).c_str();
  }
  return address;
}

BOOL COperation::CompareNoBlanks(const CString& a, const CString& b) {
  auto strip = [](const CString& text) {
    std::string out;
    for (const char* p = text; *p != '\0'; ++p) {
      // Going byte by byte does not split GBK characters, whose second byte is never a space, CR
      // or LF. Tabs stay and case counts.
      if (*p != ' ' && *p != '\r' && *p != '\n') out += *p;
    }
    return out;
  };
  return strip(a) == strip(b);
}

int COperation::CmpCells(DWORD code, COleDispatchDriver actualSheet,
                         COleDispatchDriver referenceSheet, const CellArea* areas, WORD count) {
  try {
    Worksheet actual(actualSheet);
    Worksheet reference(referenceSheet);
    const DWORD category = code >> 24;
    // Worked out once for all areas, and only for the two categories that go cell by cell; the
    // others get a zero box they do not read.
    const CellBox used =
        category == 4 || category == 12 ? UsedOnEither(actual, reference) : CellBox{};
    for (WORD i = 0; i < count; ++i) {
      const CellArea& area = areas[i];
      CString address = CellAddress(area.nFirstRow, area.nFirstColumn, area.nLastRow, area.nLastColumn);
      // An area that names no valid cell fails the whole sub-item and is not skipped.
      if (address.IsEmpty()) return 0;
      Range a = actual.GetRange(XlText(address));
      Range b = reference.GetRange(XlText(address));
      if (a.IsEmpty() || b.IsEmpty()) return 0;
      if (!AreaEqual(code, a, b, area, used)) return 0;
    }
    return 1;
  } catch (const CDispatchException&) {
    Trace("CmpCells", kCmpCellsLine);
    return 0;
  }
}
