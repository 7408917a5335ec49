// Capture of hidden and shown rows, columns and sheets on workbooks saved by a real spreadsheet
// application (row 12 hidden, row 16 shown, column D hidden, sheet Data hidden, sheet Hidden
// shown) and on small edits of the base workbook: the number or name the teacher types, the
// direction checks with their refusals, entries that name no row or column, and a cancelled or
// empty input dialog. Whatever the ending, the code is left with its category byte only.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "Capture_test.h"

namespace {

using Edit = std::function<void(const Workbook&)>;

constexpr const char* kReady = "请选择要添加的操作";
// Expected for columns as well as rows, since both report a failure under this one trace entry.
constexpr const char* kHiddenRowsTrace =
    "OptForCellsHidden (00002218 : OptTopic/Tabrix/Operation)\n";

// The top byte names the category: 0x12 rows, 0x13 columns, 0x14 sheets. In the low bits 1 means
// hide and 2 means show.
constexpr DWORD kHideRow = 0x12000001;
constexpr DWORD kShowRow = 0x12000002;
constexpr DWORD kHideColumn = 0x13000001;
constexpr DWORD kShowColumn = 0x13000002;
constexpr DWORD kHideSheet = 0x14000001;
constexpr DWORD kShowSheet = 0x14000002;

// The range must span whole rows or whole columns, because Excel does not let Hidden be set on
// part of one. The edits below therefore widen a single cell first.
void Hide(const Range& line) { line.SetProperty("Hidden", VARIANT::Bool(true)); }
const Edit kRow3Hidden = [](const Workbook& b) { Hide(RangeOf(b, "Sheet1", "A3").GetEntireRow()); };
const Edit kColumnCHidden = [](const Workbook& b) {
  Hide(RangeOf(b, "Sheet1", "C1").GetEntireColumn());
};
// The value 2 is the very hidden state, which the user cannot undo from the Unhide dialog. The
// capture does not treat it as hidden, as a refusal case below shows.
const Edit kDataVeryHidden = [](const Workbook& b) {
  SheetOf(b, "Data").SetProperty("Visible", VARIANT::I4(2));
};

// One capture of a hidden-item category: the teacher's workbook (base when edited), the code,
// the prompt of the input dialog and what the teacher enters (nullopt: cancelled).
struct Entry {
  const char* teacher;
  Edit edit;
  DWORD code;
  const char* prompt;
  // A cancelled dialog and an empty answer are different inputs here, but the refusal cases expect
  // the same message for both.
  std::optional<std::string> answer;
};

struct Outcome {
  int result;
  std::string trace;
};

// Runs one capture with a scripted dialog. The order matters: the edit and the selection prepare
// the teacher's workbook, and the answer must be registered before Capture, which opens the
// dialog. The row and column categories take their sheet from this selection, so their payloads
// name Sheet1.
Outcome CaptureEntry(CaptureBench& bench, const Entry& entry) {
  if (entry.edit) entry.edit(bench.teacher());
  bench.Select("Sheet1", "A1");
  bench.user().ExpectInput(entry.prompt, entry.answer);
  DWORD code = entry.code;
  const int result = bench.Capture(code);
  // For example 0x12000001 comes back as 0x12000000, after a refusal too. The chart category
  // differs: there a refusal keeps the requested bits. EXPECT is needed here because ASSERT cannot
  // be used in a function that returns a value.
  EXPECT_EQ(code, entry.code & 0xFF000000u) << "the sub-item bits are cleared on every exit";
  return {result, bench.trace()};
}

struct StoredCase {
  const char* name;
  Entry entry;
  const char* description;
  std::vector<BYTE> payload;
};

void CheckStored(const StoredCase& c) {
  CaptureBench bench("base", c.entry.teacher);
  const Outcome outcome = CaptureEntry(bench, c.entry);
  ASSERT_EQ(outcome.result, 1);
  // The result is 1 for refusals and failures as well, so the record count is what proves that
  // something was stored.
  ASSERT_EQ(bench.op().GetCount(), 1) << bench.LastHint().text << outcome.trace;
  const OptRecord& record = bench.op().m_Records[0];
  // The record holds the full code with its direction bit, although the caller's variable has
  // already lost it.
  EXPECT_EQ(record.dwCode, c.entry.code);
  EXPECT_STREQ(record.szText, c.description);
  EXPECT_EQ(bench.Payload(0), c.payload);
  ASSERT_EQ(bench.items().size(), 1u);
  EXPECT_EQ(bench.items()[0].text, c.description);
  EXPECT_EQ(bench.LastHint().colour, OPT_HINT_BLUE);
  EXPECT_EQ(bench.LastHint().text, kReady);
  EXPECT_EQ(outcome.trace, "");
}

TEST(CaptureHiddenTest, AnItemThatWentTheWayAskedIsStoredWithTheCodeAsRequested) {
  // Every case needs a real change between the two workbooks in the requested direction. Columns
  // are entered and described by number, so column D is 4. In the case with blanks and a sign, "
  // +12行" is read as 12, and both the description and the payload hold the plain number.
  const StoredCase cases[] = {
      {"row 12 hidden",
       {"hide_row", {}, kHideRow, "隐藏的行:", "12"},
       "隐藏\"Sheet1\"表中的第12行",
       LinePayload("Sheet1", 12)},
      {"row 16 shown",
       {"unhide_row", {}, kShowRow, "取消隐藏的行:", "16"},
       "显示\"Sheet1\"表中的第16行",
       LinePayload("Sheet1", 16)},
      {"column D hidden, entered as its number",
       {"hide_column", {}, kHideColumn, "隐藏的列:", "4"},
       "隐藏\"Sheet1\"表中的第4列",
       LinePayload("Sheet1", 4)},
      {"column C hidden: the cell read is C1",
       {"base", kColumnCHidden, kHideColumn, "隐藏的列:", "3"},
       "隐藏\"Sheet1\"表中的第3列",
       LinePayload("Sheet1", 3)},
      {"blanks, a sign and trailing text around the number",
       {"hide_row", {}, kHideRow, "隐藏的行:", "  +12行"},
       "隐藏\"Sheet1\"表中的第12行",
       LinePayload("Sheet1", 12)},
      {"sheet Data hidden",
       {"hide_sheet", {}, kHideSheet, "隐藏的表的名称:", "Data"},
       "隐藏表\"Data\"",
       SheetNamePayload("Data")},
      {"sheet Hidden shown",
       {"unhide_sheet", {}, kShowSheet, "取消隐藏的表的名称:", "Hidden"},
       "显示表\"Hidden\"",
       SheetNamePayload("Hidden")},
  };
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(c.name);
    CheckStored(c);
  }
}

TEST(CaptureHiddenTest, Row3OfSheet1HasAnElevenBytePayload) {
  CaptureBench bench("base", "base");
  const Outcome outcome = CaptureEntry(bench, {"base", kRow3Hidden, kHideRow, "隐藏的行:", "3"});
  ASSERT_EQ(outcome.result, 1);
  ASSERT_EQ(bench.op().GetCount(), 1) << bench.LastHint().text;
  EXPECT_EQ(bench.op().m_Records[0].dwCode, 0x12000001u);
  EXPECT_STREQ(bench.op().m_Records[0].szText, "隐藏\"Sheet1\"表中的第3行");
  // Spells the layout out instead of using LinePayload: six name bytes and a terminating zero,
  // then the number as 32 bits little-endian, so 7 + 4 = 11 bytes.
  EXPECT_EQ(bench.Payload(0), std::vector<BYTE>({'S', 'h', 'e', 'e', 't', '1', 0, 3, 0, 0, 0}));
}

struct RefusedCase {
  const char* name;
  Entry entry;
  const char* text;
};

// Two conditions must hold: the teacher's workbook shows the requested state, and the starting
// workbook did not have it yet. The teacher's state is judged first. Showing row 12 in hide_row
// breaks both, since the row is hidden now and was visible at the start, and the message is about
// the present state. Showing row 3 in base breaks only the second, so the message says it was
// never hidden.
TEST(CaptureHiddenTest, AnItemThatDidNotGoTheWayAskedIsRefused) {
  const RefusedCase cases[] = {
      {"hide: row 12 still shown",
       {"base", {}, kHideRow, "隐藏的行:", "12"},
       "第12行并没有被设置为隐藏属性"},
      {"hide: row 16 hidden already",
       {"hide_row", {}, kHideRow, "隐藏的行:", "16"},
       "第16行本来就具有隐藏属性"},
      {"show: row 12 hidden now",
       {"hide_row", {}, kShowRow, "取消隐藏的行:", "12"},
       "第12行并没有被取消隐藏属性"},
      {"show: row 3 was never hidden",
       {"base", {}, kShowRow, "取消隐藏的行:", "3"},
       "第3行本来就不具有隐藏属性"},
      {"hide: column F hidden already",
       {"hide_column", {}, kHideColumn, "隐藏的列:", "6"},
       "第6列本来就具有隐藏属性"},
      {"hide: column 4 entered for the unchanged base",
       {"base", {}, kHideColumn, "隐藏的列:", "4"},
       "第4列并没有被设置为隐藏属性"},
      {"show: column D hidden now",
       {"hide_column", {}, kShowColumn, "取消隐藏的列:", "4"},
       "第4列并没有被取消隐藏属性"},
      {"show: column D was never hidden",
       {"base", {}, kShowColumn, "取消隐藏的列:", "4"},
       "第4列本来就不具有隐藏属性"},
      {"hide: sheet Data still shown",
       {"base", {}, kHideSheet, "隐藏的表的名称:", "Data"},
       "表\"Data\"并没有被设置为隐藏属性"},
      {"hide: very hidden counts as shown",
       {"base", kDataVeryHidden, kHideSheet, "隐藏的表的名称:", "Data"},
       "表\"Data\"并没有被设置为隐藏属性"},
      {"hide: sheet Hidden hidden already",
       {"hide_sheet", {}, kHideSheet, "隐藏的表的名称:", "Hidden"},
       "表\"Hidden\"本来就具有隐藏属性"},
      {"show: sheet Data hidden now",
       {"hide_sheet", {}, kShowSheet, "取消隐藏的表的名称:", "Data"},
       "表\"Data\"并没有被取消隐藏属性"},
      {"show: sheet Data was never hidden",
       {"base", {}, kShowSheet, "取消隐藏的表的名称:", "Data"},
       "表\"Data\"本来就不具有隐藏属性"},
      {"a sheet the starting workbook lacks",
       {"insert_sheet", {}, kHideSheet, "隐藏的表的名称:", "Sheet4"},
       "没有此名称的表！"},
      {"sheet names are exact",
       {"hide_sheet", {}, kHideSheet, "隐藏的表的名称:", "data"},
       "没有此名称的表！"},
      {"rows: dialog cancelled",
       {"hide_row", {}, kHideRow, "隐藏的行:", std::nullopt},
       "没有输入行号，没有操作可添加！"},
      {"rows: nothing entered",
       {"unhide_row", {}, kShowRow, "取消隐藏的行:", ""},
       "没有输入行号，没有操作可添加！"},
      {"columns: dialog cancelled",
       {"hide_column", {}, kHideColumn, "隐藏的列:", std::nullopt},
       "没有输入列号，没有操作可添加！"},
      {"columns: nothing entered",
       {"hide_column", {}, kShowColumn, "取消隐藏的列:", ""},
       "没有输入列号，没有操作可添加！"},
      {"sheets: dialog cancelled",
       {"hide_sheet", {}, kHideSheet, "隐藏的表的名称:", std::nullopt},
       "没有输入表的名称，没有操作可添加！"},
      {"sheets: nothing entered",
       {"unhide_sheet", {}, kShowSheet, "取消隐藏的表的名称:", ""},
       "没有输入表的名称，没有操作可添加！"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    CaptureBench bench("base", c.entry.teacher);
    const Outcome outcome = CaptureEntry(bench, c.entry);
    // A refusal gives 1 here, whereas a refused chart capture gives 0, so the result alone cannot
    // tell a stored item from a refused one.
    EXPECT_EQ(outcome.result, 1) << "the dispatch loop ends after one call";
    EXPECT_EQ(bench.op().GetCount(), 0);
    EXPECT_TRUE(bench.items().empty());
    EXPECT_EQ(bench.LastHint().colour, OPT_HINT_RED);
    EXPECT_EQ(bench.LastHint().text, c.text);
    EXPECT_EQ(outcome.trace, "");
  }
}

// Row 3 is hidden in both workbooks through the object model, so the teacher's state passes and
// only the comparison with the start can refuse it.
TEST(CaptureHiddenTest, ARowHiddenAlreadyInTheStartingWorkbookIsRefused) {
  CaptureBench bench("base", "base");
  // Must run before the capture, which reads the starting row from this workbook.
  kRow3Hidden(Workbook(bench.op().m_Target));
  const Outcome outcome = CaptureEntry(bench, {"base", kRow3Hidden, kHideRow, "隐藏的行:", "3"});
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(bench.LastHint().text, "第3行本来就具有隐藏属性");
  EXPECT_EQ(bench.op().GetCount(), 0);
}

// These entries end in a trace entry and leave the message line empty, unlike the refusals above.
// 1048577 and 16385 are one past the last row and column of an xlsx sheet, "twelve" has no leading
// number, and the twenty-digit entry does not fit in 64 bits.
TEST(CaptureHiddenTest, ANumberThatNamesNoRowOrColumnIsAnAutomationFailure) {
  const Entry entries[] = {
      {"hide_row", {}, kHideRow, "隐藏的行:", "0"},
      {"hide_row", {}, kHideRow, "隐藏的行:", "-12"},
      {"hide_row", {}, kHideRow, "隐藏的行:", "twelve"},
      {"hide_row", {}, kHideRow, "隐藏的行:", "1048577"},
      {"hide_row", {}, kHideRow, "隐藏的行:", "99999999999999999999"},
      {"hide_column", {}, kHideColumn, "隐藏的列:", "0"},
      {"hide_column", {}, kHideColumn, "隐藏的列:", "16385"},
  };
  for (const Entry& entry : entries) {
    SCOPED_TRACE(*entry.answer);
    CaptureBench bench("base", entry.teacher);
    const Outcome outcome = CaptureEntry(bench, entry);
    EXPECT_EQ(outcome.result, 1);
    EXPECT_EQ(outcome.trace, kHiddenRowsTrace);
    EXPECT_EQ(bench.op().GetCount(), 0);
    EXPECT_TRUE(bench.hints().empty()) << bench.LastHint().text;
  }
}

// No dialog answer is registered, because the code must be rejected before the teacher is asked. A
// valid bit does not rescue an unknown one: 0x13000005 is hide (1) plus an undefined 4, and it is
// refused as a whole.
TEST(CaptureHiddenTest, ASubItemTheCategoryLacksIsRefusedBeforeTheDialog) {
  struct Case {
    DWORD code;
    const char* text;
  } cases[] = {
      {0x12000004, "操作12000000系统没有定义!"},
      {0x13000005, "操作13000000系统没有定义!"},
      {0x14000009, "操作14000000系统没有定义!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CaptureBench bench("base", "hide_row");
    DWORD code = c.code;
    EXPECT_EQ(bench.Capture(code), 1);
    // The bits are cleared on this early exit as well, and the message shows the code in that
    // cleared form.
    EXPECT_EQ(code, c.code & 0xFF000000u);
    EXPECT_EQ(bench.LastHint().text, c.text);
    EXPECT_EQ(bench.op().GetCount(), 0);
  }
}

// Sheet4 exists only in the teacher's workbook. The row category takes its sheet from the active
// one, so the refusal speaks of the current workbook or worksheet, while the sheet category, given
// the same name by dialog, reports that no sheet has that name.
TEST(CaptureHiddenTest, ARowSheetMissingFromTheStartingWorkbookIsRefused) {
  CaptureBench bench("base", "insert_sheet");
  // Selects directly instead of going through CaptureEntry, which would make Sheet1 the active
  // sheet.
  bench.Select("Sheet4", "A1");
  DWORD code = kHideRow;
  EXPECT_EQ(bench.Capture(code), 1);
  EXPECT_EQ(code, 0x12000000u);
  EXPECT_EQ(bench.LastHint().text, "无法获得当前工作薄或工作表！");
  EXPECT_EQ(bench.op().GetCount(), 0);
}

}  // namespace
