// Whether an operation may be added, against a live instance of the embedded spreadsheet
// application: the adding rules with no workbook, a hidden one (as the starting snapshot is
// held while authoring) and a visible one open, with the refusal texts the teacher sees.
#include <gtest/gtest.h>

#include "LiveGrading_test.h"
#include "OptTopic/Tabrix/OptCatalog.h"

namespace {

// Asks a live spreadsheet instance whether an operation may be added, once for each row of a table
// that pairs a code with the records already stored and the workbooks open. ExpectAddDecision
// compares the decision and the refusal text. A second test follows one instance while its
// workbooks are opened and closed, to show that the answer depends on what is open at the moment
// of the call.
enum class Open { kNone, kHidden, kVisible };

struct Case {
  const char* name;
  DWORD code;
  std::vector<DWORD> stored;  // codes of the records already added
  Open books;
  const char* message;  // "" when the operation is accepted
};

// Rows that differ only in the workbooks show the order of the rules. Code 0x01000003 gets the
// one-sub-item refusal whether or not a workbook is open, so that rule comes before the workbook
// rules. Hiding a row again with nothing open is refused for the missing workbook, so that rule
// comes before the one against repeats. A hidden workbook counts as open in both directions: it
// blocks the open operation and satisfies operations that need a workbook.
const Case kCases[] = {
    {"open, nothing open", 0x01000001, {}, Open::kNone, ""},
    {"open, a hidden workbook open", 0x01000001, {}, Open::kHidden, "添加打开工作薄操作之前应关闭当前所有的工作薄!"},
    {"open, a workbook open", 0x01000001, {}, Open::kVisible, "添加打开工作薄操作之前应关闭当前所有的工作薄!"},
    {"open and save-as at once, nothing open", 0x01000003, {}, Open::kNone,
     "工作薄操作每次只允许添加一个子项，你可分多次添加各个子项！"},
    {"open and save-as at once, a workbook open", 0x01000003, {}, Open::kVisible,
     "工作薄操作每次只允许添加一个子项，你可分多次添加各个子项！"},
    {"save-as, nothing open", 0x01000002, {0x01000001}, Open::kNone, "添加工作薄操作之前应先打开一工作薄!"},
    {"save-as, a workbook open", 0x01000002, {0x01000001}, Open::kVisible, ""},
    {"hide a row again, nothing open", 0x12000001, {0x12000001}, Open::kNone, "添加行隐藏操作之前应先打开一工作薄!"},
    {"hide a row again, a workbook open", 0x12000001, {0x12000001}, Open::kVisible,
     "隐藏操作只允许添加一次，你已经添加了此操作！"},
    {"unhide a row after hiding, nothing open", 0x12000002, {0x12000001}, Open::kNone,
     "添加行隐藏操作之前应先打开一工作薄!"},
    {"unhide a row after hiding, a workbook open", 0x12000002, {0x12000001}, Open::kVisible, ""},
    {"hide a sheet, nothing open", 0x14000001, {}, Open::kNone, "添加表隐藏操作之前应先打开一工作薄!"},
    {"hide a sheet, a hidden workbook open", 0x14000001, {}, Open::kHidden, ""},
    {"worksheets, nothing open", 0x02000001, {}, Open::kNone, "添加工作表操作之前应先打开一工作薄!"},
    {"worksheets, a workbook open", 0x02000001, {}, Open::kVisible, ""},
    {"a second chart operation, nothing open", 0x03000004, {0x03000001}, Open::kNone,
     "添加图表操作之前应先打开一工作薄!"},
    {"a second chart operation, a workbook open", 0x03000004, {0x03000001}, Open::kVisible,
     "系列操作只允许添加一次，你已经添加了此操作！"},
    {"font, nothing open", 0x07000001, {}, Open::kNone, "添加单元格字体操作之前应先打开一工作薄!"},
    {"font again, a workbook open", 0x07000001, {0x07000001}, Open::kVisible, ""},
    {"comment, nothing open", 0x0B000001, {}, Open::kNone, "添加批注操作之前应先打开一工作薄!"},
    {"comment, a hidden workbook open", 0x0B000001, {}, Open::kHidden, ""},
    {"formula, nothing open", 0x0C000001, {}, Open::kNone, ""},
    {"formula, a workbook open", 0x0C000001, {}, Open::kVisible, ""},
    {"page zoom, nothing open", 0x0E000002, {}, Open::kNone, ""},
    {"a category outside the catalogue, nothing open", 0x15000001, {}, Open::kNone, ""},
};

TEST(CheckAddOptLiveTest, RulesAgainstTheWorkbooksOpenInTheSpreadsheet) {
  // Declared outside the loop so that it outlives the operations that are given its address.
  const COptCatalog catalog;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case gets an instance of its own, so a workbook opened for one case is not counted in
    // the next.
    LiveSpreadsheet excel;
    COperation& op = excel.op();
    op.SetCatalog(&catalog);
    if (c.books != Open::kNone) {
      // Without the workbook the case would test the wrong state, so a failed open ends the test.
      ASSERT_FALSE(excel.Open("base", "open", c.books == Open::kVisible).IsEmpty());
    }
    ExpectAddDecision(op, c.stored, c.code, c.message);
    // Sets the record count back to 0 before the instance is torn down at the end of the round.
    op.m_nCount = 0;
  }
}

// Closing the last workbook makes room for the open operation again.
TEST(CheckAddOptLiveTest, OpenIsAcceptedOnceEveryWorkbookIsClosed) {
  const COptCatalog catalog;
  LiveSpreadsheet excel;
  excel.op().SetCatalog(&catalog);
  ASSERT_FALSE(excel.Open("base", "first", true).IsEmpty());
  ASSERT_FALSE(excel.Open("font_bold", "second").IsEmpty());
  EXPECT_EQ(excel.op().CheckAddOpt(0x01000001), 0);
  excel.op().CloseAll();
  EXPECT_EQ(excel.op().CheckAddOpt(0x01000001), 1);
  // The reverse of the line above: with nothing open the font operation is refused, so both rules
  // follow the same change.
  EXPECT_EQ(excel.op().CheckAddOpt(0x07000001), 0);
}

}  // namespace
