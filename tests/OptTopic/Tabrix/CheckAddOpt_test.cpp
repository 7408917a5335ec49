// Whether an operation may be added: the rule classes of the catalogue against the open
// workbooks of an in-memory spreadsheet and the records already stored, with the refusal texts
// the teacher sees on the message line (in red, after a beep).
#include <gtest/gtest.h>

#include "OperationFake_test.h"
#include "OptTopic/Tabrix/OptCatalog.h"

namespace {

// Checks the adding rules with an in-memory spreadsheet, which can also be put into a state where
// its workbook collection cannot be reached. For each row of the table a fake application is
// prepared and connected, and the connection and the catalogue are handed to an operation object
// before the decision is asked for. The last test leaves out both and calls the check directly.
enum class Books { kNone, kOne, kUnavailable };

struct Case {
  const char* name;
  DWORD code;
  Books books;
  std::vector<DWORD> stored;
  const char* message;  // "" when the operation is accepted
};

TEST(CheckAddOptTest, RulesAndRefusalTexts) {
  // The two rows without a workbook collection show how an unknown state is treated: the open
  // operation, which needs everything closed, is refused, while the font operation, which needs a
  // workbook, is accepted. Unknown is thus not the same as zero, since the font operation is
  // refused when nothing is open.
  const Case cases[] = {
      {"two workbook sub-items at once", 0x01000003, Books::kNone, {},
       "工作薄操作每次只允许添加一个子项，你可分多次添加各个子项！"},
      {"open with a workbook open", 0x01000001, Books::kOne, {}, "添加打开工作薄操作之前应关闭当前所有的工作薄!"},
      {"open without a workbook collection", 0x01000001, Books::kUnavailable, {},
       "添加打开工作薄操作之前应关闭当前所有的工作薄!"},
      {"open with nothing open", 0x01000001, Books::kNone, {}, ""},
      {"open a second time", 0x01000001, Books::kNone, {0x01000001}, "打开操作只允许添加一次，你已经添加了此操作！"},
      {"save-as with nothing open", 0x01000002, Books::kNone, {}, "添加工作薄操作之前应先打开一工作薄!"},
      {"font with nothing open", 0x07000001, Books::kNone, {}, "添加单元格字体操作之前应先打开一工作薄!"},
      {"font without a workbook collection", 0x07000001, Books::kUnavailable, {}, ""},
      {"font twice is fine", 0x07000001, Books::kOne, {0x07000001}, ""},
      {"formula with nothing open", 0x0C000001, Books::kNone, {}, ""},
      {"a second chart operation", 0x03000004, Books::kOne, {0x03000001}, "系列操作只允许添加一次，你已经添加了此操作！"},
      {"the first chart operation", 0x03000004, Books::kOne, {0x07000001}, ""},
      {"worksheet with nothing open", 0x02000001, Books::kNone, {}, "添加工作表操作之前应先打开一工作薄!"},
      {"unhide after hide", 0x12000002, Books::kOne, {0x12000001}, ""},
      {"hide a second time", 0x12000001, Books::kOne, {0x12000001}, "隐藏操作只允许添加一次，你已经添加了此操作！"},
      {"two hiding sub-items at once", 0x14000003, Books::kOne, {}, "表隐藏操作每次只允许添加一个子项，你可分多次添加各个子项！"},
      {"a category outside the catalogue", 0x15000001, Books::kNone, {}, ""},
  };
  const COptCatalog catalog;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeExcel excel;
    if (c.books == Books::kOne) excel.AddBook("book.xlsx");
    // Makes the application's Workbooks member fail, so that the open workbooks cannot be
    // determined.
    if (c.books == Books::kUnavailable) excel.App()->Fail("Workbooks");
    CExcelConnection connection;
    excel.Connect(connection);
    COperation op;
    // The operation gets only the address of the connection, which is declared before it and
    // therefore destroyed after it.
    op.SetExcel(&connection);
    op.SetCatalog(&catalog);
    ExpectAddDecision(op, c.stored, c.code, c.message);
  }
}

// With no connection the answers match those for an unreachable workbook collection: 1 accepts the
// font operation, and 0 refuses the open operation.
TEST(CheckAddOptTest, WithoutASpreadsheetTheRulesThatNeedAWorkbookLetTheAddThrough) {
  COperation op;
  EXPECT_EQ(op.CheckAddOpt(0x07000001), 1);
  EXPECT_EQ(op.CheckAddOpt(0x01000001), 0);
}

}  // namespace
