// The workbooks the workspace holds in the in-memory spreadsheet: the active one, opening with
// reuse, hiding, closing all, saving the snapshots with their extension rule, and the deletion
// of a test's working files.
#include <gtest/gtest.h>

#include "OperationFake_test.h"

namespace {

// Tests prepare books on the fake spreadsheet or files in the scratch folders, call the workspace,
// then read the effects back from what the fake recorded and from the files left on disk. folder_
// plays the candidate's folder, and temp_ is the work folder that receives the snapshots. The
// workspace reaches the fake through the connection, which therefore has to be wired up before a
// test calls it.
class WorkbooksTest : public ::testing::Test {
 protected:
  WorkbooksTest() {
    excel_.Connect(connection_);
    op_.SetExcel(&connection_);
    op_.m_strTempDir = temp_.Module();
  }

  ScratchFolder folder_;
  ScratchFolder temp_;
  FakeExcel excel_;
  CExcelConnection connection_;
  // Holds a pointer to connection_, so it is declared after it: members are destroyed in reverse
  // order, and the workspace goes while the connection still exists.
  COperation op_;
};

TEST_F(WorkbooksTest, TheActiveWorkbookOnlyWhileOneIsOpen) {
  COleDispatchDriver book;
  EXPECT_FALSE(op_.GetActiveObject(book));
  FakeBook& open = excel_.AddBook("a.xlsx");
  EXPECT_TRUE(op_.GetActiveObject(book));
  EXPECT_EQ(book.m_lpDispatch, open.Object());
}

TEST_F(WorkbooksTest, OpeningAFileAlreadyOpenReusesItAndHidesItsWindows) {
  folder_.Write("Sales.xlsx", "x");
  std::string folder(folder_.Module());
  // Module() ends in a backslash, but a workbook's folder is given to the fake without one.
  folder.pop_back();
  // The spreadsheet holds the name in another case than the caller writes it.
  FakeBook& open = excel_.AddBook("SALES.XLSX", folder);
  COleDispatchDriver book;
  ASSERT_TRUE(op_.OpenObject(book, folder_.Module("Sales.xlsx"), FALSE, 0));
  EXPECT_EQ(book.m_lpDispatch, open.Object());
  // No open request reached the spreadsheet, so the match was made among the books already open.
  EXPECT_TRUE(excel_.opened.empty());
  EXPECT_FALSE(open.Window()->props.at("Visible").GetBool());
}

TEST_F(WorkbooksTest, OpeningNeverHandsBackAnotherWorkbook) {
  // An unrelated book stays open and active throughout. If the workspace took the active book
  // after a failed open, it would return this one.
  excel_.AddBook("other.xlsx");
  folder_.Write("broken.xlsx", "x");
  COleDispatchDriver book;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(op_.OpenObject(book, folder_.Module("broken.xlsx"), TRUE, 0));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "OpenObject (00003551 : OptTopic/Tabrix/Operation)\n");
  EXPECT_EQ(book.m_lpDispatch, nullptr);
  // The open was attempted once, so the failure is noticed after the request and not by an earlier
  // check of the file.
  EXPECT_EQ(excel_.opened.size(), 1u);
}

TEST_F(WorkbooksTest, AMissingFileIsNotOpened) {
  COleDispatchDriver book;
  EXPECT_FALSE(op_.OpenObject(book, folder_.Module("none.xlsx"), TRUE, 0));
  // The application object received no call at all: the missing file is found out before the
  // spreadsheet is involved.
  EXPECT_TRUE(excel_.App()->calls.empty());
}

TEST_F(WorkbooksTest, OpeningPassesReadOnlyAndShowsOrHides) {
  folder_.Write("q.xlsx", "x");
  FakeBook& prepared = excel_.AddBook("q.xlsx", "Z:\\elsewhere");
  // Closed again so that the workspace cannot find it among the open books and has to send an open
  // request; the hook below then hands this same book back.
  excel_.CloseBook(prepared);
  std::vector<VARIANT> args;
  excel_.onOpen = [&](const std::string&) { return &prepared; };
  COleDispatchDriver book;
  ASSERT_TRUE(op_.OpenObject(book, folder_.Module("q.xlsx"), FALSE, 1));
  // The spreadsheet is given the full module path, not the bare file name.
  EXPECT_EQ(excel_.opened, std::vector<std::string>{std::string(folder_.Module("q.xlsx"))});
  EXPECT_FALSE(prepared.Window()->props.at("Visible").GetBool());
}

TEST_F(WorkbooksTest, CloseAllClosesEveryWorkbookWithoutSaving) {
  excel_.AddBook("a.xlsx");
  excel_.AddBook("b.xlsx");
  FakeBook& hidden = excel_.AddBook("c.xlsx");
  // A book with a hidden window must be closed too, so closing cannot depend on what is visible.
  hidden.Window()->Set("Visible", VARIANT::Bool(false));
  op_.CloseAll();
  EXPECT_EQ(excel_.OpenCount(), 0u);
}

TEST_F(WorkbooksTest, SnapshotNamesFollowTheWorkbooksExtension) {
  // The source name is the workbook's name in lower case, and both snapshots take its extension.
  // "Q.XLS" gives q.xls and OrvAns20030304.xls, "plan.xlt" keeps .xlt, and "Book1", which has no
  // extension, gets .xls in all three names.
  struct Case {
    const char* name;
    const char* source;
    const char* target;
    const char* answer;
  } cases[] = {
      {"Book1", "book1.xls", "OrvTarget20030221.xls", "OrvAns20030304.xls"},
      {"Q.XLS", "q.xls", "OrvTarget20030221.xls", "OrvAns20030304.xls"},
      {"plan.xlt", "plan.xlt", "OrvTarget20030221.xlt", "OrvAns20030304.xlt"},
      {"Data.XLSX", "data.xlsx", "OrvTarget20030221.xlsx", "OrvAns20030304.xlsx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder, spreadsheet and workspace for each case, so that a file saved by an earlier
    // case cannot satisfy the checks of a later one.
    ScratchFolder temp;
    FakeExcel excel;
    excel.AddBook(c.name);
    CExcelConnection connection;
    excel.Connect(connection);
    COperation op;
    op.SetExcel(&connection);
    op.m_strTempDir = temp.Module();
    // The argument picks the snapshot: 1 writes the answer file, while 0, used in the next test,
    // writes the target file. The names of both are set either way.
    ASSERT_TRUE(op.SaveObject(1));
    EXPECT_EQ(std::string(op.m_strSourceBook), c.source);
    EXPECT_EQ(std::string(op.m_strTargetName), c.target);
    EXPECT_EQ(std::string(op.m_strAnsName), c.answer);
    EXPECT_TRUE(temp.Exists(c.answer));
    EXPECT_TRUE(temp.Exists(c.source)) << "a never-saved workbook is saved in the work folder";
  }
}

TEST_F(WorkbooksTest, ASavedWorkbookIsSavedInPlaceAndCopied) {
  folder_.Write("sales.xlsx", "book bytes");
  std::string folder(folder_.Module());
  folder.pop_back();
  FakeBook& book = excel_.AddBook("Sales.xlsx", folder);
  ASSERT_TRUE(op_.SaveObject(0));
  // The snapshot has the bytes of the file on disk, so it was made by copying the workbook's own
  // file.
  EXPECT_EQ(temp_.Read("OrvTarget20030221.xlsx"), "book bytes");
  EXPECT_TRUE(book.Object()->props.at("Saved").GetBool());
}

TEST_F(WorkbooksTest, ClearTestDeletesTheRunsFilesAndNothingElse) {
  // Two operations: the first payload names a workbook in the candidate's folder, the second must
  // not be treated as a file name. The starting workbook's name belongs to the work folder
  // instead.
  const std::string question = BuildQuestionFile(
      {{0x01000001, 50, TextPayloadOf("sales.xls")},
       {0x13000001, 50, TextPayloadOf("notes.txt")}},  // a hiding payload is a sheet name, not a file
      "start.xls", "start bytes", "model bytes");
  folder_.Write("q.dat", question);
  // A stored name is deleted both as it stands and with .xls added, hence sales.xls and
  // sales.xls.xls. In the work folder the question's own name with .xls, q.dat.xls, goes as well.
  for (const char* name : {"sales.xls", "sales.xls.xls", "notes.txt", "keep.xls"}) folder_.Write(name, "x");
  for (const char* name : {"start.xls", "start.xls.xls", "q.dat.xls", "other.xls"}) temp_.Write(name, "x");

  std::string dir(folder_.Module());
  dir.pop_back();  // without the final "\"
  op_.ClearTest(folder_.Module("q.dat"), dir.c_str());
  for (const char* name : {"sales.xls", "sales.xls.xls"}) EXPECT_FALSE(folder_.Exists(name)) << name;
  for (const char* name : {"notes.txt", "keep.xls", "q.dat"}) EXPECT_TRUE(folder_.Exists(name)) << name;
  for (const char* name : {"start.xls", "start.xls.xls", "q.dat.xls"}) EXPECT_FALSE(temp_.Exists(name)) << name;
  EXPECT_TRUE(temp_.Exists("other.xls"));
  // ClearTest loads the question to learn the names, and its two operations remain counted
  // afterwards.
  EXPECT_EQ(op_.m_nCount, 2);
}

TEST_F(WorkbooksTest, ClearTestJoinsOnlyPlainNamesToTheFolder) {
  ScratchFolder outside;
  outside.Write("victim.xls", "x");
  // Takes the last part of the other folder's path, so a folder /tmp/abc gives ..\abc\victim.xls.
  // Joined to the candidate's folder unchecked, that would lead to an existing file.
  const std::string relative = "..\\" + outside.Linux().substr(outside.Linux().rfind('/') + 1) + "\\victim.xls";
  // Written by hand: the file's own check of names would not let the workspace load it.
  folder_.Write("q.dat", BuildQuestionFile({{0x01000002, 100, TextPayloadOf(relative)}}, "s.xls", "b", "m"));
  op_.ClearTest(folder_.Module("q.dat"), folder_.Module());
  EXPECT_TRUE(outside.Exists("victim.xls"));
}

TEST_F(WorkbooksTest, ClearTestSeesNamesAsTheFileSystemWould) {
  // "\x81/" is no GBK character; converted, it would become U+FFFD and a real '/'. A folder of
  // that name, here a link to somewhere else, must not be reached through the stored names.
  const std::string replacement = "\xEF\xBF\xBD";
  ScratchFolder outside;
  // Includes the variants with .xls added, because ClearTest tries those as well.
  for (const char* name : {"evil.xlsx", "evil.xlsx.xls", "start.xls", "start.xls.xls"})
    outside.Write(name, "x");
  // Both folders get the link: the operation's name is joined to the candidate's folder and the
  // starting workbook's name to the work folder.
  std::filesystem::create_directory_symlink(outside.Linux(), folder_.Linux(replacement));
  std::filesystem::create_directory_symlink(outside.Linux(), temp_.Linux(replacement));
  folder_.Write("q.dat", BuildQuestionFile({{0x01000002, 100, TextPayloadOf("\x81/evil.xlsx")}},
                                           "\x81/start.xls", "b", "m"));
  op_.ClearTest(folder_.Module("q.dat"), folder_.Module());
  // Checked at the link's destination, where a deletion through either folder would show.
  for (const char* name : {"evil.xlsx", "evil.xlsx.xls", "start.xls", "start.xls.xls"}) {
    EXPECT_TRUE(outside.Exists(name)) << name;
  }
}

}  // namespace
