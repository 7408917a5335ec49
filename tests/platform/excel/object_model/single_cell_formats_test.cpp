// Formats read and written one cell at a time, as the grading comparisons do: a cell shows its
// own format, else its row's, else its column's, and a change to one cell starts from the
// format it shows and leaves its neighbours alone.
#include "om_test_support.h"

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

}  // namespace
