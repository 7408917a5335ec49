// Grading question files written by another program against workbooks saved by a real
// spreadsheet application, in the embedded spreadsheet: each submission takes the candidate's
// place in an answering run, and the final grading must give the listed result bits and score.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "LiveGrading_test.h"
#include "OptTopic/Tabrix/OptCatalog.h"
#include "platform/excel/object_model/registration.h"
#include "platform/win/clock.h"

namespace {

// Plays each row of the table through an answering run of its own and checks what grading leaves
// behind. The fixture registers the Excel application before the test, AnsweringRun puts the
// submission in place, EndTest grades it, and the record table is then read back from the answer
// file. GetScore works on that same file, so it has to come after EndTest.
struct Case {
  const char* question;
  const char* submission;
  std::vector<DWORD> result;
  int score;
};

// result lists the bits found per record, in file order. In header.dat one record carries two
// bits, and finding only bit 2 earns 50 of 100. In mixed.dat the scores imply weights of 30, 30
// and 40: losing the first record leaves 70, losing the third as well leaves 30.
const Case kCases[] = {
    {"font_bold.dat", "font_bold.xlsx", {2}, 100},
    {"font_bold.dat", "base.xlsx", {0}, 0},
    {"font_bold.dat", "font_size.xlsx", {0}, 0},
    {"fill.dat", "fill_colour.xlsx", {1}, 100},
    {"fill.dat", "base.xlsx", {0}, 0},
    {"formula.dat", "formula.xlsx", {1}, 100},
    {"formula.dat", "formula_constant.xlsx", {0}, 0},
    {"formula.dat", "base.xlsx", {0}, 0},
    {"header.dat", "page_header.xlsx", {3}, 100},
    {"header.dat", "base.xlsx", {2}, 50},
    {"hide_row.dat", "hide_row.xlsx", {1}, 100},
    {"hide_row.dat", "base.xlsx", {0}, 0},
    {"hide_row.dat", "unhide_row.xlsx", {0}, 0},
    {"mixed.dat", "font_bold.xlsx", {2, 4, 1}, 100},
    {"mixed.dat", "base.xlsx", {0, 4, 1}, 70},
    {"mixed.dat", "unhide_row.xlsx", {0, 4, 0}, 30},
};

class QuestionFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { tabrix::excel::om::RegisterExcelApplication(); }
  void TearDown() override { tabrix::excel::om::UnregisterExcelApplication(); }
};

TEST_F(QuestionFilesTest, SubmissionsGradeToTheListedResultsAndScores) {
  const COptCatalog catalog;
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.question) + " with " + c.submission);
    AnsweringRun run(c.question, c.submission, catalog);
    ASSERT_TRUE(run.ready());
    COperation& op = run.op();
    // Diagnostics go to standard output, so a step that fails quietly during grading shows up as a
    // non-empty trace.
    testing::internal::CaptureStdout();
    op.EndTest();
    const std::string trace = testing::internal::GetCapturedStdout();
    EXPECT_EQ(trace, "");

    OptHeader header;
    std::vector<OptRecord> records;
    ASSERT_TRUE(COptData::ReadRecordTable(run.AnswerFile(), header, records));
    // Must stop the test on a mismatch, because the loop below indexes c.result by record number.
    ASSERT_EQ(records.size(), c.result.size());
    for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].dwResult, c.result[i]) << "record " << i;
    EXPECT_EQ(op.GetScore(run.AnswerFile()), c.score);
    EXPECT_TRUE(run.ResultWorkbookExists()) << "the result workbook";
  }
}

}  // namespace
