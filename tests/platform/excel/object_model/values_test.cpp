// Values and their automation types, Null over mixed ranges, formulas, displayed text through
// number formats, and the grid size, all through late-bound calls.
#include "om_test_support.h"

using namespace om_test;

namespace {

// IV is column 9 * 26 + 22 = 256, so IW1 asks for column 257 and A65537 for a row one past the
// last. Rows start at 1, which rules out A0.
TEST_F(ExcelTest, GridIsColumnsAToIVAndRows1To65536) {
  // The escaped bytes are é in UTF-8. In the literal that goes on with a 1, the string is split
  // because a hex escape takes in every hex digit after it and would swallow the 1.
  struct Case { const char* address; bool valid; } cases[] = {
      {"IV65536", true}, {"A1:IV65536", true}, {"A:IV", true}, {"1:65536", true},
      {"IW1", false}, {"A65537", false}, {"A0", false}, {"", false},
      // Letters in any ASCII case; other letters name no column.
      {"iv65536", true}, {"b2:C3", true}, {"\xC3\xA9" "1", false}, {"A\xC3\xA9", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    if (c.valid) {
      EXPECT_NO_THROW(Range(c.address));
    } else {
      // A bad address must already fail while the range is being fetched, with no member of it
      // read, and as CDispatchException; another exception type fails the test.
      EXPECT_THROW(Range(c.address), CDispatchException);
    }
  }
  // A whole row counts 256 cells, a whole column 65536.
  EXPECT_EQ(Get(Obj(Range("A5"), "EntireRow"), "Count").GetI4(), 256);
  EXPECT_EQ(Get(Obj(Range("B7"), "EntireColumn"), "Count").GetI4(), 65536);
  // The address of a whole column carries no row numbers: $B:$B rather than $B$1:$B$65536.
  EXPECT_EQ(Get(Obj(Range("B7"), "EntireColumn"), "Address").GetBstrUtf8(), "$B:$B");
}

TEST_F(ExcelTest, ValueOfOneCellIsAScalarTypedByContentAndFormat) {
  // The same text can give different types: 12.5 reads as VT_CY under a currency format and as
  // VT_R8 under 0.00, while 123 under @ stays a string.
  struct Case {
    const char* input;       // typed into the cell
    const char* format;      // NumberFormat put before typing
    VARTYPE type;
    const char* shown;       // VariantToString of Value
  } cases[] = {
      {"", "General", VT_EMPTY, "VT_EMPTY"},
      {"3.5", "General", VT_R8, "VT_R8 3.5"},
      {"abc", "General", VT_BSTR, "VT_BSTR \"abc\""},
      {"TRUE", "General", VT_BOOL, "VT_BOOL true"},
      {"=1/0", "General", VT_ERROR, ""},
      {"37673", "yyyy-m-d", VT_DATE, ""},
      {"0.5", "h:mm", VT_DATE, ""},
      {"12.5", "\xC2\xA5#,##0.00", VT_CY, ""},
      {"12.5", "$#,##0.00_);($#,##0.00)", VT_CY, ""},
      {"12.5", "0.00", VT_R8, "VT_R8 12.5"},
      {"123", "@", VT_BSTR, "VT_BSTR \"123\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.input) + " as " + c.format);
    CComPtr<IDispatch> cell = Range("C3");
    // All the cases share C3, so content and format left by the case before must go first. The
    // first case needs the cell to be empty again.
    Call(cell, "Clear");
    // The format has to be in place before the value, because it decides how typed text is taken:
    // 123 put into a cell already formatted @ is kept as text, not turned into a number.
    Put(cell, "NumberFormat", S(c.format));
    Put(cell, "Value", S(c.input));
    VARIANT value = Get(cell, "Value");
    EXPECT_EQ(value.Type(), c.type) << Describe(value);
    // An empty shown means that the case checks the type alone.
    if (*c.shown != '\0') {
      EXPECT_EQ(Describe(value), c.shown);
    }
  }
  Call(Range("C3"), "Clear");
  Put(Range("C3"), "Formula", S("=1/0"));
  EXPECT_EQ(Get(Range("C3"), "Value").GetError(), CELL_E_DIV0);
  Put(Range("C3"), "NumberFormat", S("yyyy-m-d"));
  Put(Range("C3"), "Value", VARIANT::R8(37673));
  EXPECT_EQ(Get(Range("C3"), "Value").GetDate(), 37673);  // 2003-02-21
  // Value2 gives the bare serial number as a double where Value gives a date, though the cell and
  // its format are the same.
  EXPECT_EQ(Get(Range("C3"), "Value2").Type(), VT_R8);
  EXPECT_EQ(Get(Range("C3"), "Text").GetBstrUtf8(), "2003-2-21");
}

TEST_F(ExcelTest, ValueOfSeveralCellsIsAOneBasedTwoDimensionalArray) {
  Put(Range("A1"), "Value", VARIANT::R8(1));
  Put(Range("B2"), "Value", S("x"));
  VARIANT value = Get(Range("A1:B3"), "Value");
  ASSERT_TRUE(value.IsArray());
  const SAFEARRAY& array = value.GetArray();
  EXPECT_EQ(array.GetDim(), 2u);
  // Indexes run from 1, row first and column second. A1:B3 therefore has upper bounds 3 and 2, and
  // element {2, 2} is B2.
  EXPECT_EQ(array.GetLBound(1), 1);
  EXPECT_EQ(array.GetUBound(1), 3);
  EXPECT_EQ(array.GetUBound(2), 2);
  EXPECT_EQ(Describe(array.GetElement({1, 1})), "VT_R8 1");
  EXPECT_EQ(Describe(array.GetElement({2, 2})), "VT_BSTR \"x\"");
  // A3 was never filled; its place in the array holds an empty VARIANT, not 0 or an empty string.
  EXPECT_TRUE(array.GetElement({3, 1}).IsEmpty());
  // An array assigned to a block fills it cell by cell.
  SAFEARRAY put({SAFEARRAYBOUND{1, 1}, SAFEARRAYBOUND{2, 1}});
  // The array is one row by two columns, so {1, 1} goes to D1 and {1, 2} to E1.
  put.PutElement({1, 1}, VARIANT::R8(7));
  put.PutElement({1, 2}, S("y"));
  Put(Range("D1:E1"), "Value", VARIANT::Array(put));
  EXPECT_EQ(Describe(Get(Range("E1"), "Value")), "VT_BSTR \"y\"");
}

// Each element of a block's Value and Value2 reads as the cell does alone: dates, currency,
// texts and gaps, with cells beside the block on the same rows.
TEST_F(ExcelTest, ABlocksValuesReadAsItsCellsDoOneByOne) {
  // A single value put into a range fills all its cells. A5 and E5 lie outside the block read
  // below, so a read that started at the wrong column would pick up their plain numbers.
  Put(Range("A5:E5"), "Value", VARIANT::R8(45000.5));
  Put(Range("B5"), "NumberFormat", S("yyyy-m-d"));
  Put(Range("C5"), "NumberFormat", S("$#,##0.00"));
  Put(Range("C6"), "Value", S("text"));
  Put(Range("D6"), "Value", VARIANT::Bool(true));
  Put(Range("B7"), "Value", VARIANT::R8(2));
  Put(Range("B7"), "NumberFormat", S("yyyy-m-d"));
  // The names sit at indexes one lower than the array's: element {2, 3} is compared with
  // cells[1][2], which is D6.
  const char* const cells[3][3] = {{"B5", "C5", "D5"}, {"B6", "C6", "D6"}, {"B7", "C7", "D7"}};
  for (const char* member : {"Value", "Value2"}) {
    VARIANT block = Get(Range("B5:D7"), member);
    ASSERT_TRUE(block.IsArray()) << member;
    for (LONG r = 1; r <= 3; ++r) {
      for (LONG c = 1; c <= 3; ++c) {
        SCOPED_TRACE(std::string(member) + " " + cells[r - 1][c - 1]);
        // Describe gives the type along with the value, so a date returned as a plain double would
        // not match even with an equal number.
        EXPECT_EQ(Describe(block.GetArray().GetElement({r, c})), Describe(Get(Range(cells[r - 1][c - 1]), member)));
      }
    }
  }
  // The loop only shows that block and single reads agree. These two lines fix the types
  // themselves, so both ways going wrong alike is still noticed.
  EXPECT_EQ(Get(Range("B5:D7"), "Value").GetArray().GetElement({1, 1}).Type(), VT_DATE);
  EXPECT_EQ(Get(Range("B5:D7"), "Value").GetArray().GetElement({1, 2}).Type(), VT_CY);
}

TEST_F(ExcelTest, PropertiesThatDifferInsideARangeReadNull) {
  Put(Obj(Range("A1"), "Font"), "Bold", VARIANT::Bool(true));
  Put(Range("B1"), "NumberFormatLocal", S("0.00"));
  Put(Range("A1"), "Value", VARIANT::R8(1));
  // Both cells hold 1, so only their formats make Text differ: A1 shows 1 and B1 shows 1.00.
  Put(Range("B1"), "Value", VARIANT::R8(1));
  struct Case { const char* range; const char* object; const char* member; bool null; } cases[] = {
      {"A1:B1", "Font", "Bold", true},
      {"A1:A1", "Font", "Bold", false},
      {"A1:B1", "Font", "Name", false},
      {"A1:B1", nullptr, "NumberFormatLocal", true},
      {"A1:B1", nullptr, "Text", true},
      {"C1:D5", nullptr, "Text", false},
      {"A1:B1", nullptr, "HorizontalAlignment", false},
      {"A1:IV1", "Font", "Bold", true},        // a whole row with one bold cell
      {"C:C", "Interior", "Color", false},     // a whole column of defaults
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.range) + " " + c.member);
    CComPtr<IDispatch> target = Range(c.range);
    // A null object means that the member belongs to the range itself rather than to its Font or
    // Interior.
    if (c.object != nullptr) target = Obj(target, c.object);
    EXPECT_EQ(Get(target, c.member).IsNull(), c.null) << Describe(Get(target, c.member));
  }
  // Merging A1:B1 makes MergeCells True there and Null over A1:C1.
  Call(Range("A1:B1"), "Merge");
  EXPECT_EQ(Describe(Get(Range("A1:B1"), "MergeCells")), "VT_BOOL true");
  // C1 is outside the merged area, so the answer is mixed and reads Null, just as with a format
  // that differs.
  EXPECT_TRUE(Get(Range("A1:C1"), "MergeCells").IsNull());
  EXPECT_EQ(Describe(Get(Range("D1"), "MergeCells")), "VT_BOOL false");
}

TEST_F(ExcelTest, FormulasReadAsTextInA1AndRelativeR1C1) {
  CComPtr<IDispatch> sheet = Sheet1();
  for (int i = 1; i <= 3; ++i) Put(Obj(sheet, "Cells", {VARIANT::I4(i), VARIANT::I4(1)}), "Value", VARIANT::R8(i));
  Put(Range("B4"), "Formula", S("=SUM(A1:A3)"));
  // Offsets count from the formula's own cell: from B4, A1 is 1 - 4 = -3 rows and 1 - 2 = -1
  // columns away. A constant reads as its text and an empty cell as an empty string.
  struct Case { const char* cell; const char* formula; const char* r1c1; } cases[] = {
      {"B4", "=SUM(A1:A3)", "=SUM(R[-3]C[-1]:R[-1]C[-1])"},
      {"A1", "1", "1"},
      {"C9", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(Get(Range(c.cell), "Formula").GetBstrUtf8(), c.formula);
    EXPECT_EQ(Get(Range(c.cell), "FormulaR1C1").GetBstrUtf8(), c.r1c1);
  }
  EXPECT_EQ(Describe(Get(Range("B4"), "Value")), "VT_R8 6");
  // A relative R1C1 formula put into a block refers to each cell's own neighbours.
  Put(Range("C1:C3"), "FormulaR1C1", S("=RC[-2]*10"));
  // RC[-2] means the same row, two columns to the left. From C3 that is A3, which holds 3, so the
  // value is 30.
  EXPECT_EQ(Get(Range("C3"), "Formula").GetBstrUtf8(), "=A3*10");
  EXPECT_EQ(Describe(Get(Range("C3"), "Value")), "VT_R8 30");
  Put(Range("D1"), "Formula", S("=$A$1+Sheet2!B2"));
  // The $ signs make A1 absolute, hence R1C1 without brackets. Seen from D1, B2 is one row down
  // and 2 - 4 = -2 columns across, and the sheet name stays in front.
  EXPECT_EQ(Get(Range("D1"), "FormulaR1C1").GetBstrUtf8(), "=R1C1+Sheet2!R[1]C[-2]");
  // Changing an input recalculates.
  Put(Range("A1"), "Value", VARIANT::R8(10));
  // The sum is now 10 + 2 + 3; 6 here would be the value from before the change.
  EXPECT_EQ(Describe(Get(Range("B4"), "Value")), "VT_R8 15");
}

TEST_F(ExcelTest, TextShowsTheValueThroughItsNumberFormat) {
  // Halves round away from zero, 2.5 to 3. A time is the fraction of a day: 0.572917 * 24 is about
  // 13.75 hours, or 13:45. A negative section supplies its own sign, here brackets, and zero takes
  // the third section.
  struct Case { double value; const char* format; const char* text; } cases[] = {
      {1234.5, "General", "1234.5"},
      {1.0 / 3, "General", "0.333333333"},
      {123456789012.0, "General", "1.23457E+11"},
      {-2, "General", "-2"},
      {3.14159, "0.00", "3.14"},
      {2.5, "0", "3"},
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {1234567, "#,##0", "1,234,567"},
      {0.256, "0%", "26%"},
      {0.256, "0.0%", "25.6%"},
      {12345, "0.00E+00", "1.23E+04"},
      {37673, "yyyy-m-d", "2003-2-21"},
      {37673, "yyyy\"年\"m\"月\"d\"日\"", "2003年2月21日"},
      {37673.572917, "h:mm", "13:45"},
      {37673.572917, "yyyy/mm/dd hh:mm:ss", "2003/02/21 13:45:00"},
      {0.75, "h:mm AM/PM", "6:00 PM"},
      {1234.5, "\xC2\xA5#,##0.00", "\xC2\xA5" "1,234.50"},
      {-1234.5, "$#,##0.00;($#,##0.00)", "($1,234.50)"},
      {0, "0.00;-0.00;\"zero\"", "zero"},
      {5, "0\" kg\"", "5 kg"},
      {7, "[Red]0.0", "7.0"},
      {42, "@", "42"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    CComPtr<IDispatch> cell = Range("E5");
    Put(cell, "NumberFormat", S(c.format));
    // The number goes in as a double through Value2, so no text is parsed and the outcome rests on
    // the format alone.
    Put(cell, "Value2", VARIANT::R8(c.value));
    EXPECT_EQ(Get(cell, "Text").GetBstrUtf8(), c.text);
  }
  Put(Range("E6"), "Value", S("abc"));
  // The fourth section applies to text, with @ standing for the text itself; the three sections
  // before it are for numbers.
  Put(Range("E6"), "NumberFormat", S("0;0;0;\"[\"@\"]\""));
  EXPECT_EQ(Get(Range("E6"), "Text").GetBstrUtf8(), "[abc]");
}

TEST_F(ExcelTest, NumberFormatLocalIsTheZhCnFormOfNumberFormat) {
  // The word General is translated wherever it is a keyword, even after [Red] in a later section,
  // but not inside quotes, where it is literal text.
  struct Case { const char* english; const char* local; } cases[] = {
      {"General", "G/通用格式"}, {"0.00", "0.00"}, {"0.00;[Red]General", "0.00;[Red]G/通用格式"},
      {"yyyy-m-d", "yyyy-m-d"}, {"\"General\"0", "\"General\"0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.english);
    Put(Range("F1"), "NumberFormat", S(c.english));
    EXPECT_EQ(Get(Range("F1"), "NumberFormatLocal").GetBstrUtf8(), c.local);
    // F2 gets the local form and is read back in English, so the two directions are tested on
    // separate cells.
    Put(Range("F2"), "NumberFormatLocal", S(c.local));
    EXPECT_EQ(Get(Range("F2"), "NumberFormat").GetBstrUtf8(), c.english);
  }
}

// The word General is found in any ASCII case, in either form of the code.
TEST_F(ExcelTest, NumberFormatLocalFindsGeneralInAnyCase) {
  // A lone g is not the word General and stays as it is.
  struct Case { const char* english; const char* local; } toLocal[] = {
      {"general", "G/通用格式"}, {"0.00;GENERAL", "0.00;G/通用格式"}, {"gENERAL", "G/通用格式"}, {"0;g", "0;g"},
  };
  for (const auto& c : toLocal) {
    SCOPED_TRACE(c.english);
    Put(Range("F1"), "NumberFormat", S(c.english));
    EXPECT_EQ(Get(Range("F1"), "NumberFormatLocal").GetBstrUtf8(), c.local);
  }
  // The local word is matched in any case too, and comes back with the standard capitals as
  // General.
  Put(Range("F2"), "NumberFormatLocal", S("0;g/通用格式"));
  EXPECT_EQ(Get(Range("F2"), "NumberFormat").GetBstrUtf8(), "0;General");
}

// Cells of more codes than are kept between reads, read in turn and again backwards: each reads
// its own code in both forms.
TEST_F(ExcelTest, NumberFormatsReadTheirOwnCodeOverManyCodes) {
  struct Case { const char* english; const char* local; } cases[] = {
      {"General", "G/通用格式"}, {"0.00", "0.00"}, {"#,##0", "#,##0"}, {"0%", "0%"},
      {"yyyy-m-d", "yyyy-m-d"}, {"h:mm", "h:mm"}, {"0.0", "0.0"}, {"@", "@"},
      {"0.00;[Red]General", "0.00;[Red]G/通用格式"}, {"0.000E+00", "0.000E+00"},
      {"\"General\"0", "\"General\"0"}, {"#,##0.00_ ", "#,##0.00_ "},
  };
  const int count = int(std::size(cases));
  for (int i = 0; i < count; ++i) {
    // All twelve formats are written, one per row of column A, before the first is read, so the
    // reads have to switch between codes.
    Put(Obj(Sheet1(), "Cells", {VARIANT::I4(i + 1), VARIANT::I4(1)}), "NumberFormat", S(cases[i].english));
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (int k = 0; k < count; ++k) {
      // The second pass runs from row 12 up to row 1, so it starts with the code read last and
      // ends with the one read longest ago.
      const int i = pass == 0 ? k : count - 1 - k;
      SCOPED_TRACE(cases[i].english);
      CComPtr<IDispatch> cell = Obj(Sheet1(), "Cells", {VARIANT::I4(i + 1), VARIANT::I4(1)});
      EXPECT_EQ(Get(cell, "NumberFormat").GetBstrUtf8(), cases[i].english);
      EXPECT_EQ(Get(cell, "NumberFormatLocal").GetBstrUtf8(), cases[i].local);
    }
  }
}

}  // namespace
