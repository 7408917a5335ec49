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
    EXPECT_EQ(run.exitCode, 0) << spreadsheet << " " << question << "\n" << run.err;
    for (const json& line : run.lines) {
      json bits = json::array();
      for (const json& record : line["records"]) bits.push_back({record["code"], record["result"]});
      outcomes[question + " " + line["submission"].get<std::string>()] = {line["score"], bits};
    }
  }
  return outcomes;
}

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
  ASSERT_FALSE(embedded.empty());
  ASSERT_EQ(office.size(), embedded.size());
  for (const auto& [submission, outcome] : embedded) {
    SCOPED_TRACE(submission);
    ASSERT_TRUE(office.count(submission));
    EXPECT_EQ(office.at(submission), outcome);
  }
}

TEST_F(BackendGrading, ASpreadsheetThatIsNotInstalledFailsEachSubmission) {
  Scratch empty;
  setenv("TABRIX_REGISTRY_ROOT", (empty / "registry").c_str(), 1);
  Scratch out;
  ToolRun run = RunTabrix({"grade", Questions() + "/font_bold.dat", "--json", "--out", out / "ops",
                           "--spreadsheet", "libreoffice",
                           ToolTestDataDir() + "/workbooks/font_bold.xlsx"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("the chosen server 'libreoffice' is not installed"), std::string::npos)
      << run.err;
  ASSERT_EQ(run.lines.size(), 1u);
  EXPECT_TRUE(run.lines[0]["score"].is_null());
}

TEST_F(BackendGrading, OnlyKnownSpreadsheetsAreChosen) {
  for (const char* name : {"calc", "", "LibreOffice", "../x"}) {
    SCOPED_TRACE(name);
    ToolRun run = RunTabrix({"grade", Questions() + "/font_bold.dat", "--spreadsheet", name,
                             ToolTestDataDir() + "/workbooks/font_bold.xlsx"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("--spreadsheet is embedded or libreoffice"), std::string::npos) << run.err;
  }
}

}  // namespace
