// A cell keeps its formula out of line: copies must be deep, equality must compare the texts,
// and clearing the formula and array area must leave a cell equal to one that never had them.
#include <gtest/gtest.h>

#include "platform/excel/model/cell.h"

namespace tabrix::excel {
namespace {

TEST(Cell, FormulaDataIsOwnedAndComparedByContent) {
  Cell original;
  original.value = CellValue::Number(6);
  original.SetFormula("SUM(A1:A3)");
  original.SetArrayRef("B1:B3");

  Cell copy = original;
  EXPECT_EQ(copy, original);
  copy.SetFormula("A1*2");
  EXPECT_EQ(original.Formula(), "SUM(A1:A3)");
  EXPECT_NE(copy, original);

  Cell assigned;
  assigned = original;
  EXPECT_EQ(assigned.ArrayRef(), "B1:B3");
  assigned.SetArrayRef({});
  EXPECT_EQ(original.ArrayRef(), "B1:B3");

  Cell moved = std::move(assigned);
  EXPECT_EQ(moved.Formula(), "SUM(A1:A3)");
  EXPECT_EQ(moved.ArrayRef(), "");
}

TEST(Cell, ClearingFormulaPartsMatchesAPlainCell) {
  struct Case { const char* what; const char* formula; const char* area; bool hasFormula; };
  const Case cases[] = {
      {"both cleared", "", "", false},
      {"array area kept", "", "A1:A2", false},
      {"formula kept", "A1+1", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Cell cell;
    cell.SetFormula("B2");
    cell.SetArrayRef("C1:C4");
    cell.SetFormula(c.formula);
    cell.SetArrayRef(c.area);
    EXPECT_EQ(cell.HasFormula(), c.hasFormula);
    Cell expected;
    expected.SetFormula(c.formula);
    expected.SetArrayRef(c.area);
    EXPECT_EQ(cell, expected);
    if (!c.hasFormula && std::string(c.area).empty()) {
      EXPECT_EQ(cell, Cell{});
    }
  }
}

TEST(Cell, PlainCellStaysSmall) {
  // A value, a style index and one pointer: a large sheet's cells must not carry two strings.
  EXPECT_LE(sizeof(Cell), sizeof(CellValue) + 16);
}

}  // namespace
}  // namespace tabrix::excel
