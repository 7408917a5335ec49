// The answering run against the in-memory spreadsheet: laying out the candidate's workbook,
// grading with the button, the final grading that writes the answer file and the result
// workbook (also after the candidate closed the spreadsheet), a second end doing nothing, and
// redo.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "OperationFake_test.h"
#include "platform/win/clock.h"
#include "platform/win/window.h"
#include "platform/win/window_styles.h"

namespace {

// Runs a whole answering session on fake workbooks and scratch folders. A test writes the answer
// file "q.dat", calls Start to lay out the starting workbook in dir_, and then grades, ends or
// redoes the run. The fake spreadsheet maps each opened path to one of two prepared books, so file
// contents and graded contents are independent: files are checked as plain bytes, grading through
// the books. Results are read back from "q.dat" and from the temporary folder. m_bOptOpened has to
// be set before Start, since it decides who opens the workbook.
class AnswerRunTest : public ::testing::Test {
 protected:
  AnswerRunTest()
      : candidate_(excel_.AddBook("start.xls")), model_(excel_.AddBook("q.dat1.xls")) {
    // Both books get the same sheets, so the sheet record finds no difference and grades as right.
    // They are closed again so that a run begins with nothing open.
    for (FakeBook* book : {&candidate_, &model_}) {
      book->AddSheet("成绩");
      book->AddSheet("Sheet2");
      excel_.CloseBook(*book);
    }
    excel_.onOpen = [this](const std::string& path) -> FakeBook* {
      // The extracted model answer is "q.dat1.xls", so the ending "1.xls" picks the model. Names
      // such as "start.xls", "sales.xls" and "start.xls.xls" fall through to the candidate's book.
      if (path.ends_with("1.xls")) return &model_;
      return &candidate_;
    };
    excel_.Connect(connection_);
    op_.SetExcel(&connection_);
    op_.m_strTempDir = temp_.Module();
  }
  // One test registers a callback that refers to its own local variable, so the registration must
  // not outlive the test.
  ~AnswerRunTest() override { UnregisterProgId("Excel.Application"); }

  // The answer file: records as given, the starting workbook "start.xls".
  void WriteAnswerFile(const std::vector<QuestionRecord>& records) {
    files_.Write("q.dat", BuildQuestionFile(records, "start.xls", "start bytes", "model bytes"));
  }
  BOOL Start() { return op_.StartTest(files_.Module("q.dat"), dir_.Module(), nullptr); }
  OptRecord StoredRecord(int index) const {
    std::string bytes = files_.Read("q.dat");
    OptRecord record;
    // Records follow the header back to back, so record 1 starts at OPT_HEADER_SIZE +
    // sizeof(OptRecord). The index must be that of a record in the file; nothing here checks it.
    std::memcpy(&record, bytes.data() + OPT_HEADER_SIZE + index * sizeof(OptRecord), sizeof record);
    return record;
  }

  ScopedVirtualClock clock_;
  ScratchFolder files_;
  ScratchFolder dir_;
  ScratchFolder temp_;
  FakeExcel excel_;
  FakeBook& candidate_;
  FakeBook& model_;
  CExcelConnection connection_;
  COperation op_;
};

// A single record worth 100, so a right answer alone gives the full score.
const std::vector<QuestionRecord> kSheetQuestion = {{0x02000001, 100, {}}};

TEST_F(AnswerRunTest, StartWritesTheStartingWorkbookAndOpensItWhenTheModuleOpensFiles) {
  WriteAnswerFile(kSheetQuestion);
  op_.m_bOptOpened = true;
  ASSERT_TRUE(Start());
  EXPECT_EQ(dir_.Read("start.xls"), "start bytes");
  EXPECT_EQ(std::string(op_.m_strAnswerBook), std::string(dir_.Module("start.xls")));
  // The whole list is compared, so opening a second file, such as the model answer, would fail
  // here too.
  EXPECT_EQ(excel_.opened, std::vector<std::string>{std::string(dir_.Module("start.xls"))});
  EXPECT_TRUE(candidate_.Window()->props.at("Visible").GetBool());
  EXPECT_TRUE(op_.IsRunOpen());
}

TEST_F(AnswerRunTest, AQuestionThatOpensAFileLeavesTheOpeningToTheCandidate) {
  // The name in the first record's payload replaces "start.xls" as the name of the laid-out file.
  // Opening it is part of the task, so nothing is opened although m_bOptOpened is true.
  WriteAnswerFile({{0x01000001, 50, TextPayloadOf("sales.xls")}, {0x02000001, 50, {}}});
  op_.m_bOptOpened = true;
  ASSERT_TRUE(Start());
  EXPECT_EQ(dir_.Read("sales.xls"), "start bytes");
  EXPECT_FALSE(dir_.Exists("start.xls"));
  EXPECT_TRUE(excel_.opened.empty());
  EXPECT_EQ(std::string(op_.m_strAnswerBook), std::string(dir_.Module("sales.xls")));
  // The start must take down the workbook's modification time even though it does not open the
  // file.
  EXPECT_NE(op_.m_AnswerStatus.m_mtime.GetTime(), 0);
}

TEST_F(AnswerRunTest, ALaterRunContinuesFromTheResultWorkbook) {
  WriteAnswerFile(kSheetQuestion);
  // The result workbook is named after the answer file with ".xls" added. When it exists, its
  // bytes are laid out instead of the starting workbook stored in "q.dat".
  temp_.Write("q.dat.xls", "result of the first run");
  ASSERT_TRUE(Start());
  EXPECT_EQ(dir_.Read("start.xls"), "result of the first run");
}

TEST_F(AnswerRunTest, AnUnreadableAnswerFileFailsTheStart) {
  files_.Write("q.dat", "not a question");
  // The failure is traced to standard output; capturing it keeps the test log readable, and the
  // text itself is not checked.
  testing::internal::CaptureStdout();
  EXPECT_FALSE(Start());
  testing::internal::GetCapturedStdout();
}

TEST_F(AnswerRunTest, EndGradesWritesTheResultsAndReportsOnce) {
  WriteAnswerFile({{0x01000001, 40, TextPayloadOf("start.xls")}, {0x02000001, 60, {}}});
  const std::string before = files_.Read("q.dat");
  op_.m_bOptOpened = true;
  ASSERT_TRUE(Start());
  // The candidate opens the workbook.
  COleDispatchDriver opened;
  // The start left this step to the candidate, and the open rule in record 0 can only be met once
  // the workbook has been opened.
  ASSERT_TRUE(op_.OpenObject(opened, dir_.Module("start.xls"), TRUE, 0));

  op_.EndTest();
  const std::string after = files_.Read("q.dat");
  EXPECT_EQ(StoredRecord(1).dwResult, 1u);
  EXPECT_EQ(StoredRecord(0).dwResult, 1u) << "the open rule";
  // Only the result fields changed.
  std::string masked = after;
  // The result field of both records is copied back from the old bytes. Whatever still differs
  // afterwards would be a change outside those fields.
  for (size_t i = 0; i < 2; ++i) {
    const size_t result = OPT_HEADER_SIZE + i * sizeof(OptRecord) + offsetof(OptRecord, dwResult);
    std::memcpy(masked.data() + result, before.data() + result, sizeof(DWORD));
  }
  EXPECT_EQ(masked, before);
  // The score is read from the file, not from memory: 40 + 60 = 100 shows that both results were
  // stored.
  EXPECT_EQ(op_.GetScore(files_.Module("q.dat")), 100);
  EXPECT_EQ(temp_.Read("q.dat.xls"), "saved copy");
  EXPECT_FALSE(temp_.Exists("q.dat1.xls")) << "the extracted model answer is deleted";
  EXPECT_FALSE(excel_.App()->props.at("Visible").GetBool());

  // The count is taken after the first end, so any file opened by the second one would raise it.
  const size_t opens = excel_.opened.size();
  op_.EndTest();
  EXPECT_EQ(excel_.opened.size(), opens) << "a second end does nothing";
}

TEST_F(AnswerRunTest, EndAfterTheCandidateClosedTheSpreadsheetReconnectsAndGradesTheSavedFile) {
  WriteAnswerFile(kSheetQuestion);
  op_.m_bOptOpened = false;
  ASSERT_TRUE(Start());
  excel_.CloseMainWindow();
  HWND newWindow = nullptr;
  // The new registration hands out the same application object, so the books prepared in the
  // constructor can still be reached after reconnecting.
  FakeObject* app = excel_.App();
  RegisterProgId("Excel.Application", [&newWindow, app]() -> CComPtr<IDispatch> {
    // Connecting succeeds only if an "XLMAIN" window exists, and the old one is gone, so creating
    // the object also creates a new window.
    newWindow = CreateWindowExA(0, "XLMAIN", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    return CComPtr<IDispatch>(app);
  });

  op_.EndTest();
  // Start opened nothing because m_bOptOpened is false, so the first opened path belongs to the
  // grading: a copy in the temporary folder, named after the workbook with ".xls" added.
  EXPECT_EQ(excel_.opened.front(), std::string(temp_.Module("start.xls.xls")));
  EXPECT_EQ(StoredRecord(0).dwResult, 1u);
  EXPECT_TRUE(temp_.Exists("q.dat.xls"));
  EXPECT_FALSE(temp_.Exists("start.xls.xls")) << "the copy goes when the module does not open files";
  // Ending the run may already have closed this window, so it is destroyed only if it still
  // exists.
  if (IsWindow(newWindow)) DestroyWindow(newWindow);
}

TEST_F(AnswerRunTest, GradingWithTheButtonKeepsTheSpreadsheetWhenTheModuleOpensFiles) {
  WriteAnswerFile(kSheetQuestion);
  op_.m_bOptOpened = true;
  ASSERT_TRUE(Start());
  CString report;
  EXPECT_EQ(op_.GradeTest(report), 100);
  EXPECT_FALSE(report.IsEmpty());
  EXPECT_EQ(op_.m_Records[0].dwResult, 1u);
  // Grading with the button leaves the application running, because the candidate goes on working
  // in it.
  EXPECT_EQ(excel_.quits, 0);
  EXPECT_FALSE(model_.Window()->props.at("Visible").GetBool()) << "the model answer is opened hidden";
  // The second call starts with the model answer already open and must reach the same score.
  EXPECT_EQ(op_.GradeTest(report), 100) << "grading again reuses the open model answer";
}

TEST_F(AnswerRunTest, GradingWithoutAModelAnswerGivesNothing) {
  files_.Write("q.dat", BuildQuestionFile(kSheetQuestion, "start.xls", "start bytes", ""));
  op_.m_bOptOpened = true;
  ASSERT_TRUE(Start());
  // The model part of the answer file is empty, and the fake now refuses to open any path ending
  // in "1.xls", so grading has nothing to compare with.
  excel_.onOpen = [this](const std::string& path) -> FakeBook* {
    return path.ends_with("1.xls") ? nullptr : &candidate_;
  };
  // Filled beforehand so that a report written, or cleared, on the failure path would be noticed.
  CString report = "untouched";
  testing::internal::CaptureStdout();
  EXPECT_EQ(op_.GradeTest(report), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(std::string(report), "untouched");
}

TEST_F(AnswerRunTest, RedoLaysOutTheStartingWorkbookAgain) {
  WriteAnswerFile(kSheetQuestion);
  op_.m_bOptOpened = false;
  ASSERT_TRUE(Start());
  dir_.Write("start.xls", "the candidate's changes");
  // If this file survived, the next start would continue from it instead of the starting workbook,
  // so redo has to delete it as well as overwrite the changed workbook.
  temp_.Write("q.dat.xls", "an earlier result");
  ASSERT_TRUE(op_.RedoTest(nullptr));
  EXPECT_EQ(dir_.Read("start.xls"), "start bytes");
  EXPECT_FALSE(temp_.Exists("q.dat.xls"));
}

}  // namespace
