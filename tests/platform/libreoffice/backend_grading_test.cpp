// `tabrix grade --spreadsheet NAME`: the grading fixtures give the same result bits and scores
// with LibreOffice Calc as with the embedded application, and a spreadsheet that is not
// installed fails each submission with the module's own message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/tools/tool_run.h"

namespace {

using nlohmann::json;

std::string Questions() { return ToolTestDataDir() + "/questions"; }

// submission -> {score, [[code, result], ...]} of one run over every question's submissions.
std::map<std::string, json> GradeAll(const std::string& spreadsheet) {
  // Only the keys are used, as lists of questions and their submissions; the results recorded in
  // the file are not compared here.
  const json expected = json::parse(ReadAll(Questions() + "/expected.json"));
  std::map<std::string, json> outcomes;
  for (const auto& [question, facts] : expected.items()) {
    Scratch out;
    std::vector<std::string> args{"grade", Questions() + "/" + question, "--json", "--jobs", "2",
                                  "--out", out / "ops", "--spreadsheet", spreadsheet};
    for (const auto& [submission, result] : facts["submissions"].items()) {
      args.push_back(Questions() + "/" + submission);
    }
    ToolRun run = RunTabrix(args);
    // A failed run is reported without stopping, so the remaining questions are still graded.
    EXPECT_EQ(run.exitCode, 0) << spreadsheet << " " << question << "\n" << run.err;
    for (const json& line : run.lines) {
      json bits = json::array();
      // Each record is cut down to a [code, result] pair, in the order the tool wrote them, so a
      // change of order counts as a difference.
      for (const json& record : line["records"]) bits.push_back({record["code"], record["result"]});
      // The question is part of the key, so a submission graded under two questions keeps two
      // outcomes.
      outcomes[question + " " + line["submission"].get<std::string>()] = {line["score"], bits};
    }
  }
  return outcomes;
}

// Sets the registry root and headless mode in the environment before each test and removes them
// after it, so a test may replace either value without restoring it.
class BackendGrading : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TABRIX_REGISTRY_ROOT", TABRIX_BUILD_REGISTRY, 1);
    setenv("TABRIX_OFFICE_HEADLESS", "1", 1);
  }
  void TearDown() override {
    unsetenv("TABRIX_REGISTRY_ROOT");
    unsetenv("TABRIX_OFFICE_HEADLESS");
  }
};

TEST_F(BackendGrading, FixturesGradeAlikeWithBothSpreadsheets) {
  const std::map<std::string, json> embedded = GradeAll("embedded");
  const std::map<std::string, json> office = GradeAll("libreoffice");
  // Two empty maps would be equal and prove nothing.
  ASSERT_FALSE(embedded.empty());
  // Equal sizes, together with the lookup of each embedded key below, mean that both runs graded
  // the same submissions.
  ASSERT_EQ(office.size(), embedded.size());
  for (const auto& [submission, outcome] : embedded) {
    SCOPED_TRACE(submission);
    // Has to stop the test, because at() throws for a key that is absent.
    ASSERT_TRUE(office.count(submission));
    EXPECT_EQ(office.at(submission), outcome);
  }
}

// One question authored with `tabrix author` and graded: the starting workbook, the model
// answer, the operation and the submissions graded against it.
struct AuthoredCase {
  // The model and the submissions are file names in the test data's workbooks folder; op is handed
  // to the tool as it stands.
  const char* model;
  const char* op;
  std::vector<const char*> submissions;
};

// Cell formats on a sheet whose title cells are merged (A1:E1), and charts.
const AuthoredCase kAuthored[] = {
    {"font_bold.xlsx", "单元格字体:字形@Sheet1!A1:B2", {"font_bold.xlsx", "base.xlsx", "font_size.xlsx"}},
    {"fill_colour.xlsx", "单元格图案:背景色,图案@Sheet1!A2:E2", {"fill_colour.xlsx", "base.xlsx"}},
    {"align_h.xlsx", "单元格对齐:水平对齐@Sheet1!B3:E7", {"align_h.xlsx", "base.xlsx"}},
    {"chart_type.xlsx", "3@Data!Chart 1", {"chart_type.xlsx", "base.xlsx", "chart_plotby.xlsx", "chart_to_sheet.xlsx"}},
    {"chart_to_sheet.xlsx", "3@Data!Chart 1", {"chart_to_sheet.xlsx", "base.xlsx", "chart_type.xlsx"}},
    {"chart_plotby.xlsx", "3:0x4@Data!Chart 1", {"chart_plotby.xlsx", "base.xlsx", "chart_type.xlsx"}},
};

ToolRun Author(const AuthoredCase& c, const std::string& spreadsheet, const std::string& out) {
  // Authoring takes its spreadsheet from this variable, while grading gets it from --spreadsheet.
  // It is unset again after the run so that it cannot reach the grading runs that follow.
  setenv("TABRIX_SPREADSHEET", spreadsheet.c_str(), 1);
  const std::string workbooks = ToolTestDataDir() + "/workbooks/";
  // Each case starts from base.xlsx, so grading base.xlsx itself stands for a submission in which
  // nothing was done.
  ToolRun run = RunTabrix({"author", "--start", workbooks + "base.xlsx", "--model", workbooks + c.model,
                           "--out", out, "--op", c.op, "--description-text", "q", "--json"});
  unsetenv("TABRIX_SPREADSHEET");
  return run;
}

// submission -> {score, [[code, result], ...]} of the submissions graded against question.
std::map<std::string, json> Grade(const AuthoredCase& c, const std::string& question,
                                  const std::string& spreadsheet) {
  Scratch out;
  std::vector<std::string> args{"grade", question, "--json", "--out", out / "ops", "--spreadsheet", spreadsheet};
  for (const char* submission : c.submissions) args.push_back(ToolTestDataDir() + "/workbooks/" + submission);
  ToolRun run = RunTabrix(args);
  EXPECT_EQ(run.exitCode, 0) << spreadsheet << "\n" << run.err;
  std::map<std::string, json> outcomes;
  for (const json& line : run.lines) {
    json bits = json::array();
    for (const json& record : line["records"]) bits.push_back({record["code"], record["result"]});
    // One question is graded per call, so the submission alone is enough as a key. A file listed
    // twice in a case would overwrite its own outcome and fail the caller's size check.
    outcomes[line["submission"].get<std::string>()] = {line["score"], bits};
  }
  return outcomes;
}

// A teacher authoring in Calc records what one authoring in the embedded spreadsheet records,
// and the question grades alike in both.
TEST_F(BackendGrading, QuestionsAuthoredInEitherSpreadsheetRecordAndGradeAlike) {
  for (const AuthoredCase& c : kAuthored) {
    SCOPED_TRACE(std::string(c.model) + " " + c.op);
    Scratch folder;
    ToolRun embedded = Author(c, "embedded", folder / "embedded.dat");
    ToolRun office = Author(c, "libreoffice", folder / "office.dat");
    ASSERT_EQ(embedded.exitCode, 0) << embedded.out << embedded.err;
    ASSERT_EQ(office.exitCode, 0) << office.out << office.err;
    ASSERT_EQ(office.lines.size(), 1u) << office.out;
    EXPECT_EQ(office.lines[0]["operations"], embedded.lines[0]["operations"]);
    // The baseline is authored and graded in the embedded application. Each of the two comparisons
    // below changes one side only, first the grading spreadsheet and then the authoring one, so a
    // mismatch shows which side caused it.
    const std::map<std::string, json> expected = Grade(c, folder / "embedded.dat", "embedded");
    ASSERT_EQ(expected.size(), c.submissions.size());
    EXPECT_EQ(Grade(c, folder / "embedded.dat", "libreoffice"), expected);
    EXPECT_EQ(Grade(c, folder / "office.dat", "embedded"), expected);
  }
}

TEST_F(BackendGrading, ASpreadsheetThatIsNotInstalledFailsEachSubmission) {
  Scratch empty;
  // Replaces the root that SetUp gave with a path in a new, empty folder, where no LibreOffice
  // server is registered. TearDown unsets the variable as usual.
  setenv("TABRIX_REGISTRY_ROOT", (empty / "registry").c_str(), 1);
  Scratch out;
  ToolRun run = RunTabrix({"grade", Questions() + "/font_bold.dat", "--json", "--out", out / "ops",
                           "--spreadsheet", "libreoffice",
                           ToolTestDataDir() + "/workbooks/font_bold.xlsx"});
  // Exit code 1 means that the run took place and a submission failed, unlike the 2 for a refused
  // option in the next test. The submission still gets its output line, with a null score.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("the chosen server 'libreoffice' is not installed"), std::string::npos)
      << run.err;
  ASSERT_EQ(run.lines.size(), 1u);
  EXPECT_TRUE(run.lines[0]["score"].is_null());
}

TEST_F(BackendGrading, OnlyKnownSpreadsheetsAreChosen) {
  // Names are matched exactly: "LibreOffice" is refused for its capitals, just as the unknown
  // "calc" is.
  for (const char* name : {"calc", "", "LibreOffice", "../x"}) {
    SCOPED_TRACE(name);
    ToolRun run = RunTabrix({"grade", Questions() + "/font_bold.dat", "--spreadsheet", name,
                             ToolTestDataDir() + "/workbooks/font_bold.xlsx"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("--spreadsheet is embedded or libreoffice"), std::string::npos) << run.err;
  }
}

}  // namespace
