// The candidate's report for each graded submission of the question files written by another
// program, byte for byte: the questions' README lists every report text (UTF-8, with \r and \t
// written out); each submission is graded in a full answering run in the embedded spreadsheet
// and GetStuInfo of the answer file must give that text in GBK.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "LiveGrading_test.h"
#include "OptTopic/ComFile/OptNames.h"
#include "OptTopic/Tabrix/OptCatalog.h"
#include "platform/excel/object_model/registration.h"
#include "platform/win/text.h"

namespace {

struct ListedReport {
  std::string question;    // "fill.dat"
  std::string submission;  // "fill_colour.xlsx"
  std::string text;        // UTF-8, escapes resolved
};

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Sections "## <question>", items "- `<submission>`: ...", each followed by its report in a
// fenced block indented by two spaces; every line break of the block is a line feed.
std::vector<ListedReport> ReadListedReports(const std::string& path) {
  std::ifstream in(path);
  std::vector<ListedReport> reports;
  std::string question, submission, line, block;
  bool inBlock = false;
  while (std::getline(in, line)) {
    const std::string body = line.rfind("  ", 0) == 0 ? line.substr(2) : line;
    if (inBlock) {
      if (body == "```") {
        inBlock = false;
        if (!block.empty()) block.pop_back();
        block = ReplaceAll(ReplaceAll(block, "\\r", "\r"), "\\t", "\t");
        reports.push_back({question, submission, block});
      } else {
        block += body + "\n";
      }
    } else if (line.rfind("## ", 0) == 0) {
      question = line.substr(3);
    } else if (line.rfind("- `", 0) == 0) {
      submission = line.substr(3, line.find('`', 3) - 3);
    } else if (body == "```") {
      inBlock = true;
      block.clear();
    }
  }
  return reports;
}

// Grades submission as the candidate's workbook of a full answering run of question; the answer
// file's report.
std::string GradedReport(const std::string& question, const std::string& submission) {
  const COptCatalog catalog;
  AnsweringRun run(question, submission, catalog);
  EXPECT_TRUE(run.ready());
  testing::internal::CaptureStdout();
  run.op().EndTest();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  return std::string(run.op().GetStuInfo(run.AnswerFile()));
}

class OperationReportsTest : public ::testing::Test {
 protected:
  void SetUp() override { tabrix::excel::om::RegisterExcelApplication(); }
  void TearDown() override { tabrix::excel::om::UnregisterExcelApplication(); }
};

TEST_F(OperationReportsTest, EveryListedSubmissionGetsItsReportByteForByte) {
  const std::vector<ListedReport> listed = ReadListedReports(TestDataPath("questions/README.md"));
  ASSERT_EQ(listed.size(), 16u) << "reports found in the README";
  for (const ListedReport& r : listed) {
    SCOPED_TRACE(r.question + " with " + r.submission);
    const std::string report = GradedReport(r.question, r.submission);
    EXPECT_EQ(GbkToUtf8(report), r.text);
    EXPECT_EQ(report, Utf8ToGbk(r.text)) << "in GBK";
  }
}

// The "grade" button with the spreadsheet kept open: the candidate's workbook is graded, not the
// hidden model answer opened beside it, and grading twice gives the same summary.
TEST_F(OperationReportsTest, GradingTwiceWithTheSpreadsheetOpenGradesTheCandidatesWorkbook) {
  struct Case {
    const char* question;
    const char* submission;
    int score;
  } cases[] = {
      {"mixed.dat", "base.xlsx", 70},
      {"mixed.dat", "unhide_row.xlsx", 30},
      {"font_bold.dat", "font_size.xlsx", 0},
  };
  const COptCatalog catalog;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.question) + " with " + c.submission);
    AnsweringRun run(c.question, c.submission, catalog);
    ASSERT_TRUE(run.ready());
    COperation& op = run.op();
    // The candidate's workbook as the candidate left it: the submission, open and active.
    COleDispatchDriver candidate;
    ASSERT_TRUE(op.OpenObject(candidate, op.m_strAnswerBook, TRUE, 0));
    Workbook(candidate).Activate();

    CString first, second;
    testing::internal::CaptureStdout();
    EXPECT_EQ(op.GradeTest(first), c.score);
    EXPECT_EQ(op.GradeTest(second), c.score) << "graded again";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(std::string(second), std::string(first));
  }
}

}  // namespace
