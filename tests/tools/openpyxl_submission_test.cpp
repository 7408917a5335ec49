// Workbooks written by openpyxl, whose formulas carry no cached values, grade as the same
// workbooks saved by LibreOffice Calc, which stores the values it calculated: the same result
// bits and scores, record by record. Skipped without openpyxl (/usr/bin/python3) or soffice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/tools/tool_run.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The fixtures that are saved again by openpyxl, besides the workbook it writes from nothing.
// (Not font_bold.xlsx: openpyxl drops the formats of a merged area's cells but the first, which
// Calc then gives the first cell's, so that the two files differ in more than their formulas.)
const char* const kSources[] = {"formula.xlsx", "formula_constant.xlsx", "base.xlsx", "unhide_row.xlsx",
                                "hide_row.xlsx"};

struct QuestionCase {
  const char* question;
  std::vector<std::string> submissions;
};

bool Have(const std::string& check) { return std::system((check + " >/dev/null 2>&1").c_str()) == 0; }

// One `tabrix grade --json` of a question with submissions in a folder: the result bits of each
// record and the score of each submission.
std::vector<json> Results(const std::string& question, const fs::path& folder,
                          const std::vector<std::string>& submissions) {
  Scratch out;
  std::vector<std::string> args{"grade", ToolTestDataDir() + "/questions/" + question, "--json", "--out", out / "runs"};
  for (const std::string& s : submissions) args.push_back((folder / s).string());
  ToolRun run = RunTabrix(args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<json> results;
  for (const json& line : run.lines) {
    json bits = json::array();
    for (const json& record : line["records"]) bits.push_back(record["result"]);
    results.push_back({{"submission", fs::path(line["submission"].get<std::string>()).filename().string()},
                       {"error", line["error"]},
                       {"result", bits},
                       {"score", line["score"]}});
  }
  return results;
}

TEST(OpenpyxlSubmissions, GradeAsTheSameWorkbooksSavedByCalc) {
  if (!Have("/usr/bin/python3 -c 'import openpyxl'")) GTEST_SKIP() << "python3-openpyxl is not installed";
  if (!Have("command -v soffice")) GTEST_SKIP() << "soffice (libreoffice-calc-nogui) is not installed";
  Scratch dir;
  const fs::path written = dir / "openpyxl", saved = dir / "calc";
  std::vector<std::string> script{"/usr/bin/python3", ToolTestDataDir() + "/../tools/openpyxl_workbooks.py",
                                  written.string()};
  for (const char* source : kSources) script.push_back(ToolTestDataDir() + "/workbooks/" + source);
  ToolRun made = RunCommand(script);
  ASSERT_EQ(made.exitCode, 0) << made.err;

  std::vector<std::string> convert{"timeout", "300", "soffice", "--headless", "--norestore",
                                   "-env:UserInstallation=file://" + (dir / "profile"),
                                   "--convert-to", "xlsx:Calc MS Excel 2007 XML", "--outdir", saved.string()};
  for (const auto& entry : fs::directory_iterator(written)) convert.push_back(entry.path().string());
  ToolRun calc = RunCommand(convert);
  ASSERT_EQ(calc.exitCode, 0) << calc.out << calc.err;

  const QuestionCase cases[] = {
      {"formula.dat", {"formula.xlsx", "formula_constant.xlsx", "base.xlsx", "made.xlsx"}},
      {"mixed.dat", {"base.xlsx", "unhide_row.xlsx", "hide_row.xlsx"}},
  };
  for (const QuestionCase& c : cases) {
    SCOPED_TRACE(c.question);
    std::vector<json> ours = Results(c.question, written, c.submissions);
    std::vector<json> theirs = Results(c.question, saved, c.submissions);
    ASSERT_EQ(ours.size(), c.submissions.size());
    ASSERT_EQ(theirs.size(), c.submissions.size());
    for (size_t i = 0; i < ours.size(); ++i) {
      EXPECT_TRUE(ours[i]["error"].is_null()) << ours[i].dump();
      EXPECT_EQ(ours[i], theirs[i]);
    }
  }
  // The formulas were calculated: the right answers score, written from nothing or saved again.
  std::vector<json> formula = Results("formula.dat", written, {"formula.xlsx", "made.xlsx", "formula_constant.xlsx"});
  ASSERT_EQ(formula.size(), 3u);
  EXPECT_EQ(formula[0]["score"], 100);
  EXPECT_EQ(formula[1]["score"], 100);
  EXPECT_EQ(formula[2]["score"], 0);
}

}  // namespace
