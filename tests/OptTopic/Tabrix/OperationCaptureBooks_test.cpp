// The capture frame through its simplest routines: the dispatch by category, the worksheet
// routine on workbooks saved by a real spreadsheet application (renamed, inserted and moved
// sheets), the workbook routine's open and save-as dialogs, and the refusals every routine
// shares (an undefined sub-item, a failed store).
#include <gtest/gtest.h>

#include <filesystem>

#include "Capture_test.h"

namespace {

// The top byte is the category and the low bits pick its sub-items; this is category 2 with bit 0.
constexpr DWORD kSheets = 0x02000001;
constexpr const char* kSheetsText = "操作工作表(由老师给出具体操作描述或示例)";
constexpr const char* kReady = "请选择要添加的操作";

TEST(CaptureDispatchTest, CodesWithoutSubItemsOrOutsideTheCategoriesStoreNothing) {
  CaptureBench bench("base", "rename_sheet");
  // A known category with no sub-item bits is a success with nothing to do. An unknown one fails
  // whatever its low bits are.
  struct Case { DWORD code; int result; } cases[] = {
      {0x02000000, 1}, {0x07000000, 1}, {0x00000001, 0}, {0x15000001, 0}, {0xFF000003, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Capture takes the code by reference and may change it, so it gets a copy to compare with the
    // original.
    DWORD code = c.code;
    EXPECT_EQ(bench.Capture(code), c.result);
    EXPECT_EQ(code, c.code);
  }
  EXPECT_EQ(bench.op().GetCount(), 0);
  EXPECT_TRUE(bench.hints().empty());
  EXPECT_TRUE(bench.items().empty());
}

TEST(CaptureSheetsTest, AnyChangeOfTheWorksheetNamesIsCaptured) {
  for (const char* teacher : {"rename_sheet", "insert_sheet", "move_sheet"}) {
    SCOPED_TRACE(teacher);
    // The first name is the starting workbook and the second the teacher's. The three fixtures
    // differ from base by a rename, an added sheet and a changed order, and all are recorded as
    // the same operation.
    CaptureBench bench("base", teacher);
    DWORD code = kSheets;
    ASSERT_EQ(bench.Capture(code), 1) << bench.LastHint().text;
    EXPECT_EQ(code, 0x02000000u) << "only the category byte is left";
    ASSERT_EQ(bench.op().GetCount(), 1);
    const OptRecord& record = bench.op().m_Records[0];
    EXPECT_EQ(record.dwCode, kSheets);
    EXPECT_STREQ(record.szText, kSheetsText);
    // The record holds the code and text only; the sheet names themselves are not stored.
    EXPECT_EQ(record.dwPayloadSize, 0u);
    ASSERT_EQ(bench.items().size(), 1u);
    // The undo index sits above the low 16 bits and 3 below it: an index of 2 would give 0x20003.
    EXPECT_EQ(bench.items()[0].wParam, (static_cast<WPARAM>(bench.op().m_nUndoIndex) << 16) + 3);
    EXPECT_EQ(bench.items()[0].text, kSheetsText);
    EXPECT_EQ(bench.LastHint().colour, OPT_HINT_BLUE);
    EXPECT_EQ(bench.LastHint().text, kReady);
    EXPECT_EQ(bench.trace(), "");
  }
}

TEST(CaptureSheetsTest, UnchangedNamesAMissingSnapshotAndUndefinedBitsAreRefused) {
  {
    // The same fixture on both sides, so there is no difference to find.
    CaptureBench bench("base", "base");
    DWORD code = kSheets;
    EXPECT_EQ(bench.Capture(code), 0);
    EXPECT_EQ(bench.LastHint().colour, OPT_HINT_RED);
    EXPECT_EQ(bench.LastHint().text, "你还没有进行关于工作表的操作");
    EXPECT_EQ(code, kSheets) << "a refusal leaves the code as it was";
  }
  {
    // A name changed and changed back is no change.
    CaptureBench bench("base", "base");
    Worksheet sheet = SheetOf(bench.teacher(), "Data");
    sheet.SetProperty("Name", XlText("Renamed"));
    sheet.SetProperty("Name", XlText("Data"));
    DWORD code = kSheets;
    EXPECT_EQ(bench.Capture(code), 0);
    EXPECT_EQ(bench.LastHint().text, "你还没有进行关于工作表的操作");
  }
  {
    CaptureBench bench("", "rename_sheet");
    DWORD code = kSheets;
    EXPECT_EQ(bench.Capture(code), 0);
    EXPECT_TRUE(bench.hints().empty()) << "without a starting workbook nothing is shown";
  }
  {
    // Bit 0 shows a change, bit 1 is not a sub-item of the category: nothing is stored.
    CaptureBench bench("base", "rename_sheet");
    DWORD code = 0x02000003;
    EXPECT_EQ(bench.Capture(code), 0);
    // The message shows the code with its sub-item bits cleared, so 02000003 appears as 02000000.
    EXPECT_EQ(bench.LastHint().text, "操作02000000系统没有定义!");
    // One undefined bit spoils the whole request: the valid change under bit 0 is not stored
    // either.
    EXPECT_EQ(bench.op().GetCount(), 0);
  }
}

TEST(CaptureSheetsTest, AFullRecordTableIsAFailedStore) {
  CaptureBench bench("base", "rename_sheet");
  // The table is filled to its limit while the sheet names really differ, so the store is the one
  // step left that can fail.
  for (int i = 0; i < OPT_MAX_RECORDS; ++i) ASSERT_TRUE(bench.op().AddOperation(0x14000001, "x", "Data"));
  DWORD code = kSheets;
  EXPECT_EQ(bench.Capture(code), 0);
  EXPECT_EQ(bench.LastHint().colour, OPT_HINT_RED);
  EXPECT_EQ(bench.LastHint().text, "保存操作失败!");
  EXPECT_TRUE(bench.items().empty());
}

TEST(CaptureWorkbookTest, SaveAsRecordsTheChosenNameEndingInXls) {
  // The path is dropped, and .xls is added unless the name already ends in it in lower case with
  // something in front. So a.xls stays, BOOK.XLS becomes BOOK.XLS.xls, and a bare .xls becomes
  // .xls.xls.
  struct Case { const char* chosen; const char* recorded; } cases[] = {
      {"Z:\\t\\book", "book.xls"},       {"Z:\\t\\a.xls", "a.xls"},     {"Z:\\t\\BOOK.XLS", "BOOK.XLS.xls"},
      {"Z:\\t\\.xls", ".xls.xls"},       {"D:\\t\\q.xls", "q.xls"},     {"成绩", "成绩.xls"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    // No starting workbook is given, so the snapshot found at the end must have been taken by the
    // capture itself.
    CaptureBench bench("", "base");
    // The answer is queued beforehand because the dialog opens and closes inside Capture.
    bench.user().ExpectSaveFile(std::string(c.chosen));
    DWORD code = 0x01000002;
    ASSERT_EQ(bench.Capture(code), 1) << bench.LastHint().text << bench.trace();
    ASSERT_EQ(bench.op().GetCount(), 1);
    const OptRecord& record = bench.op().m_Records[0];
    EXPECT_EQ(record.dwCode, 0x01000002u);
    EXPECT_EQ(std::string(record.szText), std::string("将当前工作薄保存为\"") + c.recorded + "\"");
    std::vector<BYTE> payload = bench.Payload(0);
    // The payload is the bare file name with its terminating zero, without the folder.
    EXPECT_EQ(std::string(payload.begin(), payload.end()), std::string(c.recorded) + '\0');
    EXPECT_EQ(bench.LastHint().text, kReady);
    EXPECT_FALSE(bench.op().m_Target.m_lpDispatch == nullptr) << "the first operation takes the snapshot";
  }
}

TEST(CaptureWorkbookTest, OpenRecordsTheFileNameOfAnExistingWorkbook) {
  ScratchFolder folder;
  // The file has to exist: the next test shows that choosing a missing one is refused.
  std::filesystem::copy_file(TestDataPath("workbooks/base.xlsx"), folder.Linux("q.xls"));
  CaptureBench bench("", "base");
  bench.user().ExpectOpenFile(std::string(folder.Module("q.xls")));
  DWORD code = 0x01000001;
  ASSERT_EQ(bench.Capture(code), 1) << bench.LastHint().text << bench.trace();
  const OptRecord& record = bench.op().m_Records[0];
  EXPECT_STREQ(record.szText, "打开文件\"q.xls\"");
  EXPECT_EQ(bench.Payload(0), std::vector<BYTE>({'q', '.', 'x', 'l', 's', 0}));
}

TEST(CaptureWorkbookTest, CancelledDialogsAndMissingFilesBlankTheMessageLine) {
  ScratchFolder folder;
  struct Case {
    const char* name;
    DWORD code;
    bool open;
    std::optional<std::string> answer;
  } cases[] = {
      {"open cancelled", 0x01000001, true, std::nullopt},
      {"open of a missing file", 0x01000001, true, std::string(folder.Module("none.xls"))},
      {"save as cancelled", 0x01000002, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CaptureBench bench("", "base");
    // An empty answer stands for Cancel. The missing file is a given answer, so that case gets
    // past the dialog and fails afterwards.
    if (c.open) bench.user().ExpectOpenFile(c.answer);
    else bench.user().ExpectSaveFile(c.answer);
    DWORD code = c.code;
    EXPECT_EQ(bench.Capture(code), 0);
    // The hint is sent with an empty text, which clears the line. That differs from the case
    // without a starting workbook above, where no hint is sent at all.
    EXPECT_EQ(bench.LastHint().text, "");
    EXPECT_EQ(bench.op().GetCount(), 0);
  }
}

}  // namespace
