// Typed wrappers of a cell range and the objects hanging off it: Range, Areas, Borders, Border,
// Font, Interior, Comment, Hyperlinks, Hyperlink. Exactly the members the module calls; values
// that grading compares as automation values come back as VARIANTs.
#pragma once

#include "OptTopic/Tabrix/ExcelWrapper.h"

// Border indexes and line styles of the object model.
constexpr LONG xlLineStyleNone = -4142;
// Kinds of cell that SpecialCells finds.
constexpr LONG xlCellTypeConstants = 2;
constexpr LONG xlCellTypeFormulas = -4123;

// One side of a range's border. A missing line reads as xlLineStyleNone (-4142), not as 0, so a
// test for zero would not detect it.
class Border : public CExcelWrapper {
 public:
  using CExcelWrapper::CExcelWrapper;
  // Colours are numbers with red in the lowest byte: 255 is pure red and 16711680 is pure blue.
  VARIANT GetColor() const { return Get("Color"); }
  VARIANT GetLineStyle() const { return Get("LineStyle"); }
};

class Borders : public CExcelWrapper {
 public:
  using CExcelWrapper::CExcelWrapper;
  LONG GetCount() const { return GetLong("Count"); }
  Border GetItem(LONG index) const;
};

// Font settings of a whole range. When its cells differ, the object model reports Null, which a
// VARIANT keeps distinct from False; a BOOL could not.
class Font : public CExcelWrapper {
 public:
  using CExcelWrapper::CExcelWrapper;
  VARIANT GetBold() const { return Get("Bold"); }
  VARIANT GetColor() const { return Get("Color"); }
  VARIANT GetItalic() const { return Get("Italic"); }
  VARIANT GetName() const { return Get("Name"); }
  VARIANT GetSize() const { return Get("Size"); }
  VARIANT GetStrikethrough() const { return Get("Strikethrough"); }
  VARIANT GetSubscript() const { return Get("Subscript"); }
  VARIANT GetSuperscript() const { return Get("Superscript"); }
  // A style number rather than a switch: no underline reads as -4142, which would count as true if
  // taken for a Boolean.
  VARIANT GetUnderline() const { return Get("Underline"); }
};

// The fill of a range. An unfilled cell still reports white as its colour, so the pattern is what
// tells no fill from a white fill.
class Interior : public CExcelWrapper {
 public:
  using CExcelWrapper::CExcelWrapper;
  VARIANT GetColor() const { return Get("Color"); }
  VARIANT GetPattern() const { return Get("Pattern"); }
  VARIANT GetPatternColor() const { return Get("PatternColor"); }
};

class Comment : public CExcelWrapper {
 public:
  using CExcelWrapper::CExcelWrapper;
  // Text (method) with every argument omitted: the comment's text.
  CString Text() const;
};

class Hyperlink : public CExcelWrapper {
 public:
  using CExcelWrapper::CExcelWrapper;
  // Empty for a link that points to a place within the same workbook.
  CString GetAddress() const { return GetText("Address"); }
  CString GetScreenTip() const { return GetText("ScreenTip"); }
};

class Hyperlinks : public CExcelWrapper {
 public:
  using CExcelWrapper::CExcelWrapper;
  LONG GetCount() const { return GetLong("Count"); }
  Hyperlink GetItem(LONG index) const;
};

// Areas returns a Range by value and Range returns an Areas. The forward declaration is enough for
// declaring GetItem, whose body is in the .cpp file, where Range is complete.
class Range;

// The contiguous blocks of a selection. A plain rectangle has one, while "A1:B2,D4" has two.
class Areas : public CExcelWrapper {
 public:
  using CExcelWrapper::CExcelWrapper;
  LONG GetCount() const { return GetLong("Count"); }
  Range GetItem(LONG index) const;
};

class Range : public CExcelWrapper {
 public:
  using CExcelWrapper::CExcelWrapper;

  Areas GetAreas() const { return Areas(Get("Areas")); }
  Borders GetBorders() const { return Borders(Get("Borders")); }
  LONG GetColumn() const { return GetLong("Column"); }
  Range GetColumns() const { return Range(Get("Columns")); }
  VARIANT GetColumnWidth() const { return Get("ColumnWidth"); }
  LONG GetCount() const { return GetLong("Count"); }
  Comment GetComment() const { return Comment(Get("Comment")); }
  Range GetEntireColumn() const { return Range(Get("EntireColumn")); }
  Range GetEntireRow() const { return Range(Get("EntireRow")); }
  Font GetFont() const { return Font(Get("Font")); }
  VARIANT GetFormulaR1C1() const { return Get("FormulaR1C1"); }
  VARIANT GetHidden() const { return Get("Hidden"); }
  VARIANT GetHorizontalAlignment() const { return Get("HorizontalAlignment"); }
  Hyperlinks GetHyperlinks() const { return Hyperlinks(Get("Hyperlinks")); }
  VARIANT GetIndentLevel() const { return Get("IndentLevel"); }
  Interior GetInterior() const { return Interior(Get("Interior")); }
  VARIANT GetMergeCells() const { return Get("MergeCells"); }
  VARIANT GetNumberFormatLocal() const { return Get("NumberFormatLocal"); }
  void SetNumberFormatLocal(const VARIANT& value) const { Put("NumberFormatLocal", value); }
  VARIANT GetOrientation() const { return Get("Orientation"); }
  // The range at an address relative to this range's top-left cell; cell2 may be omitted.
  Range GetRange(const VARIANT& cell1, const VARIANT& cell2 = XlMissing()) const;
  LONG GetRow() const { return GetLong("Row"); }
  VARIANT GetRowHeight() const { return Get("RowHeight"); }
  Range GetRows() const { return Range(Get("Rows")); }
  VARIANT GetShrinkToFit() const { return Get("ShrinkToFit"); }
  // The cells of the range holding constants (xlCellTypeConstants) or formulas
  // (xlCellTypeFormulas); the application fails the call when there are none.
  Range SpecialCells(LONG type) const { return Range(InvokeMethod("SpecialCells", {VARIANT::I4(type)})); }
  VARIANT GetText() const { return Get("Text"); }
  VARIANT GetValue() const { return Get("Value"); }
  VARIANT GetVerticalAlignment() const { return Get("VerticalAlignment"); }
  VARIANT GetWrapText() const { return Get("WrapText"); }
};
