// Grading one record against the in-memory spreadsheet: the dispatch by category, the walk over
// sub-item bits, the sheet, chart, page-setup and hiding comparisons, the workbook checks, the
// open rule, and records ended by an automation error.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "OperationFake_test.h"
#include "platform/mfc/file.h"

namespace {

// Lays out a header and, right behind it, the areas. The header names book.xlsx, which is neither
// of the fixture's workbooks, so the tests using this payload do not depend on that name. An empty
// list gives the header alone, which is what page-setup records use.
std::vector<BYTE> AreaPayload(const char* sheet, std::vector<CellArea> areas) {
  AreaListHeader header = MakeAreaListHeader(static_cast<WORD>(areas.size()), "book.xlsx", sheet);
  std::vector<BYTE> block(sizeof header + areas.size() * sizeof(CellArea));
  std::memcpy(block.data(), &header, sizeof header);
  // Skipped for an empty list, whose data() may be null; memcpy must not get a null pointer even
  // for 0 bytes.
  if (!areas.empty()) std::memcpy(block.data() + sizeof header, areas.data(), areas.size() * sizeof(CellArea));
  return block;
}

// The text is followed by one zero byte as its end mark: "Sheet2" takes 7 bytes.
std::vector<BYTE> TextPayload(const std::string& text) {
  std::vector<BYTE> block(text.begin(), text.end());
  block.push_back(0);
  return block;
}

// The number's bytes follow the text's zero directly, in the machine's own byte order. For
// "Sheet1" the number starts at offset 7, so a reader cannot count on it being aligned.
std::vector<BYTE> TextNumberPayload(const std::string& text, LONG number) {
  std::vector<BYTE> block = TextPayload(text);
  const BYTE* bytes = reinterpret_cast<const BYTE*>(&number);
  block.insert(block.end(), bytes, bytes + sizeof number);
  return block;
}

// Holds two empty workbooks in one in-memory application, joined to a COperation. Tests with a
// table of cases build their own set for each case instead, since sheets added here would pile up
// from case to case.
class JudgeOptTest : public ::testing::Test {
 protected:
  // The references point to workbooks made by excel_, so excel_ has to be constructed before them;
  // the order of the members below sees to that.
  JudgeOptTest() : candidate_(excel_.AddBook("answer.xlsx")), expected_(excel_.AddBook("model.xlsx")) {
    excel_.Connect(connection_);
    // The operation gets a pointer to the connection and does not receive its own, so connection_
    // must live at least as long as op_ uses it.
    op_.SetExcel(&connection_);
  }
  DWORD Judge(DWORD code, const std::vector<BYTE>& payload = {}) {
    // A start value that no test expects. A JudgeOpt that returned without writing the result
    // would fail even the tests that expect 0.
    DWORD result = 0xDEAD;
    // An empty payload goes as a null pointer with size 0, the form for records about the whole
    // workbook.
    op_.JudgeOpt(Driver(candidate_.Object()), Driver(expected_.Object()), code, result,
                 payload.empty() ? nullptr : payload.data(), static_cast<DWORD>(payload.size()));
    return result;
  }
  void BothSheets(const char* name) {
    candidate_.AddSheet(name);
    expected_.AddSheet(name);
  }

  // The order of declaration matters: members are built from the top and destroyed from the
  // bottom, so op_ is gone before the connection it points to, and the workbooks before the
  // application that made them.
  FakeExcel excel_;
  FakeBook& candidate_;
  FakeBook& expected_;
  CExcelConnection connection_;
  COperation op_;
};

// The model has 成绩 and then Sheet2 in each case; the table varies the candidate. One differing
// position fails the whole record, as the names have a single bit.
TEST_F(JudgeOptTest, SheetNamesMustMatchInOrderAndCase) {
  struct Case {
    const char* name;
    std::vector<std::string> candidate;
    DWORD expected;
  } cases[] = {
      {"same names, same order", {"成绩", "Sheet2"}, 1},
      {"another order", {"Sheet2", "成绩"}, 0},
      {"one extra sheet", {"成绩", "Sheet2", "Sheet3"}, 0},
      {"a name differing in case", {"成绩", "sheet2"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh workbooks for each case, because the number of sheets is part of what is compared.
    FakeExcel excel;
    FakeBook& a = excel.AddBook("a.xlsx");
    FakeBook& b = excel.AddBook("b.xlsx");
    for (const std::string& n : c.candidate) a.AddSheet(n);
    b.AddSheet("成绩");
    b.AddSheet("Sheet2");
    CExcelConnection connection;
    excel.Connect(connection);
    COperation op;
    op.SetExcel(&connection);
    DWORD result = 0;
    op.JudgeOpt(Driver(a.Object()), Driver(b.Object()), 0x02000001, result, nullptr, 0);
    EXPECT_EQ(result, c.expected);
  }
}

TEST_F(JudgeOptTest, AChartSheetAgainstAnEmbeddedChartFailsOnlyItsLocation) {
  BothSheets("Sheet1");
  // The arguments are the value compared as the chart's style, its PlotBy, and the series formulas
  // it shows for each PlotBy value. The two charts are equal in all of these, so the place where
  // they sit is the one difference.
  FakePtr embedded = NewFakeChart(51, 2, {{2, {"=SERIES(a)"}}});
  FakePtr sheetChart = NewFakeChart(51, 2, {{2, {"=SERIES(a)"}}});
  candidate_.Sheet("Sheet1").AddChart(embedded.p);
  expected_.AddChartSheet(sheetChart.p, "Chart1");
  // Style 0x1, data source 0x2 and series 0x4 pass; location 0x8 fails, since one chart lies on
  // Sheet1 and the other is the sheet Chart1.
  EXPECT_EQ(Judge(0x0300000F), 0x7u);
}

TEST_F(JudgeOptTest, DataSourceIsReadInTheCandidatesOrientationAndPutBack) {
  BothSheets("Sheet1");
  // By rows the model answer's series read as the candidate's do.
  FakePtr candidateChart = NewFakeChart(51, 1, {{1, {"=SERIES(R1,C1)", "=SERIES(R2,C2)"}}});
  // The model's chart has formulas for both orientations. Switched to the candidate's 1 it shows
  // the same two series, so the data source passes; in its own 2 it shows =SERIES(C), so the
  // series fails.
  FakePtr expectedChart = NewFakeChart(51, 2, {{1, {"=SERIES(R1,C1)", "=SERIES(R2,C2)"}}, {2, {"=SERIES(C)"}}});
  candidate_.Sheet("Sheet1").AddChart(candidateChart.p);
  expected_.Sheet("Sheet1").AddChart(expectedChart.p);
  EXPECT_EQ(Judge(0x03000006), 0x2u) << "data source passes, series fails";
  // The comparison had to set PlotBy to 1 on the model's chart; 2 shows that it was set back.
  EXPECT_EQ(expectedChart->props.at("PlotBy").GetI4(), 2);
}

TEST_F(JudgeOptTest, AnErrorDuringTheDataSourceStillPutsTheOrientationBack) {
  BothSheets("Sheet1");
  FakePtr candidateChart = NewFakeChart(51, 1, {{1, {"=SERIES(a)"}}});
  FakePtr expectedChart = NewFakeChart(51, 2, {{2, {"=SERIES(a)"}}});
  // Reading the series of the model's chart now ends in an error, which strikes in the data source
  // step, while the chart may be switched to the candidate's orientation.
  expectedChart->Fail("SeriesCollection");
  candidate_.Sheet("Sheet1").AddChart(candidateChart.p);
  expected_.Sheet("Sheet1").AddChart(expectedChart.p);
  // The message about the error goes to standard output, so capturing has to begin before the
  // record is judged.
  testing::internal::CaptureStdout();
  EXPECT_EQ(Judge(0x0300000F), 0x1u) << "style passed before the error; the rest of the record ends";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "JudgeOpt (00003011 : OptTopic/Tabrix/Operation)\n");
  // Putting back must also happen on the way out through the error. Code that restored PlotBy just
  // after a completed comparison would leave 1 here.
  EXPECT_EQ(expectedChart->props.at("PlotBy").GetI4(), 2);
}

// The candidate's second chart has the model's style 4, but its first has 51. A search through all
// charts would pass the style; looking at the first alone fails it.
TEST_F(JudgeOptTest, OnlyTheFirstChartIsCompared) {
  BothSheets("Sheet1");
  candidate_.Sheet("Sheet1").AddChart(NewFakeChart(51, 2, {}).p);
  candidate_.Sheet("Sheet1").AddChart(NewFakeChart(4, 2, {}).p);
  expected_.Sheet("Sheet1").AddChart(NewFakeChart(4, 2, {}).p);
  EXPECT_EQ(Judge(0x03000001), 0u);
  // The charts have no series, and two empty lists are equal, so 0x4 passes. Both lie on Sheet1,
  // so 0x8 passes too.
  EXPECT_EQ(Judge(0x0300000C), 0xCu);
}

// Each case sets just the properties that its sub-items read. Orientation and paper size have code
// 0x5: 2 equals 2 and passes 0x1, 9 differs from 8 and fails 0x4, so the result is 1.
TEST_F(JudgeOptTest, PageSetupSubItems) {
  struct Case {
    const char* name;
    DWORD code;
    // Property name, then the candidate's value, then the model's. A Zoom of false is how the
    // object model reports a page fitted to pages; it is no integer and so passes nothing, not
    // even against another false.
    std::vector<std::tuple<const char*, VARIANT, VARIANT>> props;
    DWORD expected;
  } cases[] = {
      {"zoom 100 against 100", 0x0E000002, {{"Zoom", VARIANT::I4(100), VARIANT::I4(100)}}, 2},
      {"zoom against fit to pages", 0x0E000002, {{"Zoom", VARIANT::Bool(false), VARIANT::I4(100)}}, 0},
      {"fit to pages on both sides", 0x0E000002, {{"Zoom", VARIANT::Bool(false), VARIANT::Bool(false)}}, 0},
      {"orientation and paper size", 0x0E000005,
       {{"Orientation", VARIANT::I4(2), VARIANT::I4(2)}, {"PaperSize", VARIANT::I4(9), VARIANT::I4(8)}}, 1},
      {"margins within 0.0001", 0x0F000001,
       {{"TopMargin", VARIANT::R8(72), VARIANT::R8(72.00005)}, {"BottomMargin", VARIANT::R8(72), VARIANT::R8(72)},
        {"LeftMargin", VARIANT::R8(54), VARIANT::R8(54)}, {"RightMargin", VARIANT::R8(54), VARIANT::R8(54)}},
       1},
      {"margins 0.001 apart", 0x0F000001,
       {{"TopMargin", VARIANT::R8(72), VARIANT::R8(72.001)}, {"BottomMargin", VARIANT::R8(72), VARIANT::R8(72)},
        {"LeftMargin", VARIANT::R8(54), VARIANT::R8(54)}, {"RightMargin", VARIANT::R8(54), VARIANT::R8(54)}},
       0},
      {"header texts ignore case", 0x10000001,
       {{"LeftHeader", VARIANT::BstrGbk("&[Page]"), VARIANT::BstrGbk("&[page]")},
        {"CenterHeader", VARIANT::BstrGbk("成绩表"), VARIANT::BstrGbk("成绩表")},
        {"RightHeader", VARIANT::BstrGbk(""), VARIANT::BstrGbk("")}},
       1},
      {"print order", 0x11000008, {{"Order", VARIANT::I4(1), VARIANT::I4(2)}}, 0},
      {"a bit the category does not handle ends the record", 0x0F000008, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeExcel excel;
    FakeBook& a = excel.AddBook("a.xlsx");
    FakeBook& b = excel.AddBook("b.xlsx");
    FakeSheet& sa = a.AddSheet("Sheet1");
    FakeSheet& sb = b.AddSheet("Sheet1");
    for (const auto& [prop, va, vb] : c.props) {
      sa.PageSetup()->Set(prop, va);
      sb.PageSetup()->Set(prop, vb);
    }
    CExcelConnection connection;
    excel.Connect(connection);
    COperation op;
    op.SetExcel(&connection);
    // No areas: a page-setup record needs the sheet name from the header and nothing more.
    std::vector<BYTE> payload = AreaPayload("Sheet1", {});
    DWORD result = 0;
    // The output is captured and dropped, to keep a message from the unhandled bit out of the test
    // log. These cases check the result alone.
    testing::internal::CaptureStdout();
    op.JudgeOpt(Driver(a.Object()), Driver(b.Object()), c.code, result, payload.data(),
                static_cast<DWORD>(payload.size()));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, c.expected);
  }
}

TEST_F(JudgeOptTest, AnErrorInAPageSetupRecordKeepsTheSubItemsBeforeIt) {
  BothSheets("Sheet1");
  // Both sides get equal values, so any sub-item that is reached without an error would pass.
  for (FakeBook* book : {&candidate_, &expected_}) {
    book->Sheet("Sheet1").PageSetup()->Set("Orientation", VARIANT::I4(2));
    book->Sheet("Sheet1").PageSetup()->Fail("PaperSize");
    book->Sheet("Sheet1").PageSetup()->Set("FirstPageNumber", VARIANT::I4(1));
  }
  testing::internal::CaptureStdout();
  // The code asks for 0x1, 0x4 and 0x8. Orientation passes, the paper size raises the error and
  // ends the record, and the first page number is not reached although it is equal: 0x1, where
  // going on after the error would give 0x9.
  EXPECT_EQ(Judge(0x0E00000D, AreaPayload("Sheet1", {})), 0x1u);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "JudgeOpt (00003011 : OptTopic/Tabrix/Operation)\n");
}

// Both bits, hide and unhide, are asked for in each case. They pass together when the two sides
// are in the same state, even if both are shown, and fail together when they differ.
TEST_F(JudgeOptTest, HiddenRowsAndColumnsInBothDirections) {
  struct Case {
    const char* name;
    bool row;
    bool candidateHidden;
    bool expectedHidden;
    // The model's sheet is Sheet1 throughout. With another name on the candidate's side nothing
    // passes, although the row is hidden on both.
    const char* candidateSheet;
    DWORD expected;
  } cases[] = {
      {"hidden row against hidden row", true, true, true, "Sheet1", 3},
      {"shown row against shown row", true, false, false, "Sheet1", 3},
      {"hidden row against shown row", true, true, false, "Sheet1", 0},
      {"shown column against hidden column", false, false, true, "Sheet1", 0},
      {"hidden column against hidden column", false, true, true, "Sheet1", 3},
      {"the candidate renamed the sheet", true, true, true, "Data", 0},
      {"a sheet name differing in case", true, true, true, "sheet1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeExcel excel;
    FakeBook& a = excel.AddBook("a.xlsx");
    FakeBook& b = excel.AddBook("b.xlsx");
    a.AddSheet(c.candidateSheet).SetHidden(c.row, 7, c.candidateHidden);
    b.AddSheet("Sheet1").SetHidden(c.row, 7, c.expectedHidden);
    CExcelConnection connection;
    excel.Connect(connection);
    COperation op;
    op.SetExcel(&connection);
    // Carries the model's sheet name, not the candidate's, so a renamed sheet is not found under
    // it.
    std::vector<BYTE> payload = TextNumberPayload("Sheet1", 7);
    DWORD result = 0;
    op.JudgeOpt(Driver(a.Object()), Driver(b.Object()), c.row ? 0x12000003 : 0x13000003, result,
                payload.data(), static_cast<DWORD>(payload.size()));
    EXPECT_EQ(result, c.expected);
  }
}

TEST_F(JudgeOptTest, AVeryHiddenSheetCountsAsShown) {
  // Values of Visible: -1 is shown, 0 hidden and 2 very hidden. The comparison asks whether each
  // side is hidden, so 2 against -1 is equal and gives 3, while 0 against -1 gives 0.
  struct Case {
    LONG candidate;
    LONG expected;
    DWORD result;
  } cases[] = {{2, -1, 3}, {0, -1, 0}, {0, 0, 3}, {-1, 0, 0}};
  for (const Case& c : cases) {
    // These cases have no names, so the two values identify the one that failed.
    SCOPED_TRACE(testing::Message() << c.candidate << " against " << c.expected);
    FakeExcel excel;
    FakeBook& a = excel.AddBook("a.xlsx");
    FakeBook& b = excel.AddBook("b.xlsx");
    a.AddSheet("Sheet2").Object()->Set("Visible", VARIANT::I4(c.candidate));
    b.AddSheet("Sheet2").Object()->Set("Visible", VARIANT::I4(c.expected));
    CExcelConnection connection;
    excel.Connect(connection);
    COperation op;
    op.SetExcel(&connection);
    std::vector<BYTE> payload = TextPayload("Sheet2");
    DWORD result = 0;
    op.JudgeOpt(Driver(a.Object()), Driver(b.Object()), 0x14000003, result, payload.data(),
                static_cast<DWORD>(payload.size()));
    EXPECT_EQ(result, c.result);
  }
}

TEST_F(JudgeOptTest, OnlyTheSubItemsOfTheCodeAreCompared) {
  BothSheets("Sheet1");
  // The same single cell as in the payload below, so these are the objects the comparison will
  // read and whose calls are recorded.
  FakeObject* a = candidate_.Sheet("Sheet1").Area(1, 1, 1, 1);
  FakeObject* b = expected_.Sheet("Sheet1").Area(1, 1, 1, 1);
  for (FakeObject* r : {a, b}) {
    r->Set("HorizontalAlignment", VARIANT::I4(-4108));
    r->Set("IndentLevel", VARIANT::I4(1));
  }
  // Bits 0x1 and 0x4 are set, horizontal alignment and indent. The sub-item between them, 0x2, is
  // left out and must be passed over without ending the walk.
  EXPECT_EQ(Judge(0x06000005, AreaPayload("Sheet1", {{1, 1, 1, 1}})), 0x5u);
  // A right result is not enough here: the list of calls shows that the properties of other
  // sub-items were not even read.
  for (const std::string& call : a->calls) {
    EXPECT_NE(call, "VerticalAlignment");
    EXPECT_NE(call, "Orientation");
  }
}

// The model has Sheet1 and the candidate does not. Looking it up raises an automation error, which
// ends the record before its first sub-item and leaves 0.
TEST_F(JudgeOptTest, ACellRecordOnAMissingSheetPassesNothing) {
  candidate_.AddSheet("Other");
  expected_.AddSheet("Sheet1");
  testing::internal::CaptureStdout();
  EXPECT_EQ(Judge(0x07000001, AreaPayload("Sheet1", {{1, 1, 1, 1}})), 0u);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "JudgeOpt (00003011 : OptTopic/Tabrix/Operation)\n");
}

TEST_F(JudgeOptTest, WithoutOpenWorkbooksNothingPassesAndTheOpenRuleIsSkipped) {
  // The open record has to be in the list, or the check at the end could not tell a skipped rule
  // from a missing record.
  op_.m_nCount = 1;
  op_.m_Records[0].dwCode = 0x01000001;
  op_.m_Records[0].dwResult = 0;
  // Two absent workbooks have no sheet names that differ, yet they must not count as equal.
  excel_.CloseBook(candidate_);
  excel_.CloseBook(expected_);
  EXPECT_EQ(Judge(0x02000001), 0u);
  // Nothing passed, so nothing proves that the workbook was opened, and the open record keeps its
  // 0.
  EXPECT_EQ(op_.m_Records[0].dwResult, 0u);
}

// A passing sub-item of a later record shows that the workbook was opened. Grading record 2
// therefore also sets the result of record 1, which has the open bit.
TEST_F(JudgeOptTest, AnyPassingSubItemMarksTheOpenRecord) {
  BothSheets("Sheet1");
  op_.m_nCount = 3;
  op_.m_Records[0].dwCode = 0x01000002;  // save-as alone is not the open record
  op_.m_Records[1].dwCode = 0x01000001;
  op_.m_Records[2].dwCode = 0x02000001;
  // Results start at 0, so a 1 below must come from the call that follows.
  for (int i = 0; i < 3; ++i) op_.m_Records[i].dwResult = 0;
  // The result goes straight into the record's own field, so the graded record and the open record
  // are changed in the same list.
  op_.JudgeOpt(Driver(candidate_.Object()), Driver(expected_.Object()), 0x02000001, op_.m_Records[2].dwResult,
               nullptr, 0);
  EXPECT_EQ(op_.m_Records[2].dwResult, 1u);
  EXPECT_EQ(op_.m_Records[1].dwResult, 1u);
  EXPECT_EQ(op_.m_Records[0].dwResult, 0u);
}

TEST_F(JudgeOptTest, OpenPassesOnNewFileTimesAndSaveAsOnTheFileInTheFolder) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "judge-open-test";
  std::filesystem::create_directories(folder);
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before its status is read.
  std::ofstream(folder / "book.xlsx") << "x";
  // The folder is kept with its closing backslash, since file names are appended to it directly.
  const CString dir = CString(LinuxToModulePath(folder.string())) + "\\";
  op_.m_strAnswerDir = dir;
  op_.m_strAnswerBook = dir + "book.xlsx";
  // Records the file's times as the starting point against which the open record is judged.
  ASSERT_TRUE(CFile::GetStatus(op_.m_strAnswerBook, op_.m_AnswerStatus));

  EXPECT_EQ(Judge(0x01000001), 0u) << "times as recorded at the start";
  // Moves the recorded access time 5 seconds back instead of touching the file. To the comparison
  // the file now looks used since the start, without a wait and without depending on how the file
  // system updates access times.
  op_.m_AnswerStatus.m_atime = CTime(op_.m_AnswerStatus.m_atime.GetTime() - 5);
  EXPECT_EQ(Judge(0x01000001), 1u);

  // The file does not exist yet, so the same record fails here and passes with 2 once the file has
  // been written.
  EXPECT_EQ(Judge(0x01000002, TextPayload("saved.xlsx")), 0u);
  std::ofstream(folder / "saved.xlsx") << "y";
  EXPECT_EQ(Judge(0x01000002, TextPayload("saved.xlsx")), 2u);
  EXPECT_EQ(Judge(0x01000002, TextPayload("..\\saved.xlsx")), 0u) << "a name must not leave the folder";
  std::filesystem::remove_all(folder);
}

}  // namespace
