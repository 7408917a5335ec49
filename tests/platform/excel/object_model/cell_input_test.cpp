// Typing into a cell that belonged to an array formula takes it out of that array, so a later
// formula typed there is saved as a plain formula.
#include <gtest/gtest.h>

#include "platform/excel/object_model/cell_input.h"

namespace {

using namespace tabrix::excel;

TEST(CellInput, TypedEntriesLeaveTheArrayFormulaTheCellWasIn) {
  const char16_t* entries[] = {u"42", u"text", u"TRUE", u"", u"=1+2"};
  for (const char16_t* entry : entries) {
    SCOPED_TRACE(std::string(entry, entry + std::char_traits<char16_t>::length(entry)).c_str());
    Workbook book;
    Sheet& sheet = book.InsertSheet(0, "Sheet1");
    Cell& cell = sheet.cells.Ensure({1, 1});
    cell.SetFormula("A2:A3*2");
    cell.SetArrayRef("A1:A2");
    om::EnterCellText(book, sheet, {1, 1}, entry);
    const Cell* entered = sheet.cells.Find({1, 1});  // an empty entry may remove the cell
    EXPECT_TRUE(entered == nullptr || entered->ArrayRef().empty());
  }
}

}  // namespace
