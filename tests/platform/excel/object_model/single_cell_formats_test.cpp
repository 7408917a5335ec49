// Formats read and written one cell at a time, as the grading comparisons do: a cell shows its
// own format, else its row's, else its column's, and a change to one cell starts from the
// format it shows and leaves its neighbours alone.
#include <string>

#include "om_test_support.h"
#include "platform/excel/object_model/objects.h"

using namespace om_test;

namespace {

TEST_F(ExcelTest, OneCellShowsItsOwnThenItsRowsThenItsColumnsFormat) {
  Put(Range("B:B"), "NumberFormat", S("0.0"));
  Put(Range("3:3"), "NumberFormat", S("0.000"));
  Put(Range("B5"), "NumberFormat", S("#,##0"));
  Put(Range("B3"), "NumberFormat", S("0%"));
  struct Case { const char* cell; const char* format; } cases[] = {
      {"A1", "General"},  // nothing set
      {"B1", "0.0"},      // the column's
      {"C3", "0.000"},    // the row's
      {"B3", "0%"},       // its own over row and column
      {"B5", "#,##0"},    // its own over the column
      {"B6", "0.0"},      // the column's, below a cell with its own
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(Get(Range(c.cell), "NumberFormat").GetBstrUtf8(), c.format);
    // The same cell as a block of one and as a cell of a bigger range.
    EXPECT_EQ(Get(Obj(Range("A1:C6"), "Range", {S(c.cell)}), "NumberFormat").GetBstrUtf8(), c.format);
  }
}

TEST_F(ExcelTest, ChangingOneCellsFormatKeepsTheRestOfWhatItShows) {
  Put(Obj(Range("B:B"), "Font"), "Bold", VARIANT::Bool(true));
  Put(Range("B2"), "NumberFormatLocal", S("0.00"));
  EXPECT_EQ(Get(Range("B2"), "NumberFormat").GetBstrUtf8(), "0.00");
  EXPECT_EQ(Describe(Get(Obj(Range("B2"), "Font"), "Bold")), "VT_BOOL true");
  for (const char* neighbour : {"B1", "B3", "A2", "C2"}) {
    SCOPED_TRACE(neighbour);
    EXPECT_EQ(Get(Range(neighbour), "NumberFormat").GetBstrUtf8(), "General");
  }
  // Putting back what it read restores the cell, as the content comparison does per cell.
  VARIANT saved = Get(Range("B2"), "NumberFormatLocal");
  Put(Range("B2"), "NumberFormatLocal", S("0%"));
  Put(Range("B2"), "NumberFormatLocal", saved);
  EXPECT_EQ(Get(Range("B2"), "NumberFormat").GetBstrUtf8(), "0.00");
  EXPECT_EQ(Describe(Get(Obj(Range("B2"), "Font"), "Bold")), "VT_BOOL true");
}

// Codes set and put back cell after cell, as the content comparison does, over cells of three
// fonts and cells in the default format: each cell ends with the format the model's table holds
// first for its font and code, the one interning that format afresh gives.
TEST_F(ExcelTest, RepeatedCodeChangesGiveTheFormatInterningWouldGive) {
  const int sizes[] = {9, 10, 12, 11};  // columns A to C; D keeps the default font
  for (const char* column : {"A1:A6", "B1:B6", "C1:C6"}) {
    Put(Obj(Range(column), "Font"), "Size", VARIANT::I4(sizes[column[0] - 'A']));
  }
  const char* const codes[] = {"0.00", "#,##0", "0%"};
  // Down each column, cells of one format alternate between two codes; each round shifts them.
  for (int round = 0; round < 3; ++round) {
    for (int col = 1; col <= 4; ++col) {
      for (int row = 1; row <= 6; ++row) {
        const std::string address = std::string(1, char('A' + col - 1)) + std::to_string(row);
        SCOPED_TRACE(address + " round " + std::to_string(round));
        const char* code = codes[(round + col + row % 2) % 3];
        CComPtr<IDispatch> cell = Range(address.c_str());
        Put(cell, round == 1 ? "NumberFormatLocal" : "NumberFormat", S(code));
        Put(cell, "NumberFormat", S(codes[(round + col + row % 2 + 1) % 3]));
        Put(cell, "NumberFormat", S(code));

        tabrix::excel::om::RangeRef ref;
        ASSERT_TRUE(tabrix::excel::om::RangeOf(cell, &ref));
        tabrix::excel::Workbook& book = ref.sheet.Model();
        const uint32_t style = ref.sheet.Get().cells.Find({uint32_t(row), uint32_t(col)})->style;
        const tabrix::excel::CellFormat format = book.styles.At(style);
        EXPECT_EQ(format.numberFormat, code);
        EXPECT_EQ(format.font.size, sizes[col - 1]);
        const size_t formats = book.styles.Size();
        EXPECT_EQ(book.styles.Intern(format), style);
        EXPECT_EQ(book.styles.Size(), formats);
      }
    }
  }
}

// A block is read from its own cells of each row, whatever the cells beside it show, and a
// change reaches its cells only, each keeping the rest of its format.
TEST_F(ExcelTest, ABlockShowsAndChangesOnlyItsOwnCells) {
  Put(Range("A2"), "NumberFormat", S("0%"));
  Put(Range("D2:D3"), "NumberFormat", S("0.000"));
  Put(Range("B2:C3"), "NumberFormat", S("0.00"));
  Put(Obj(Range("C2"), "Font"), "Bold", VARIANT::Bool(true));
  struct Case { const char* block; const char* reads; } cases[] = {
      {"B2:C3", "VT_BSTR \"0.00\""},
      {"C2:C3", "VT_BSTR \"0.00\""},
      {"B2:D3", "VT_NULL"},
      {"A2:B2", "VT_NULL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.block);
    EXPECT_EQ(Describe(Get(Range(c.block), "NumberFormat")), c.reads);
  }
  Put(Range("B2:C3"), "NumberFormat", S("#,##0"));
  for (const char* cell : {"B2", "C2", "B3", "C3"}) {
    SCOPED_TRACE(cell);
    EXPECT_EQ(Get(Range(cell), "NumberFormat").GetBstrUtf8(), "#,##0");
    EXPECT_EQ(Describe(Get(Obj(Range(cell), "Font"), "Bold")),
              std::string(cell) == "C2" ? "VT_BOOL true" : "VT_BOOL false");
  }
  EXPECT_EQ(Get(Range("A2"), "NumberFormat").GetBstrUtf8(), "0%");
  EXPECT_EQ(Get(Range("D2"), "NumberFormat").GetBstrUtf8(), "0.000");
}

}  // namespace
