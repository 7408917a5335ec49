// A centre's day: the starting workbook handed out with `tabrix extract`, a folder of 200
// submissions graded with the CSV table and the HTML pages, the table checked against the JSON
// lines and a page rendered by a headless browser.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/tools/grade_table.h"
#include "tests/tools/tool_run.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Checks one large grading run against a small one. A run over the five distinct fixtures gives
// the expected scores and records, and fixtureOf leads from each copied path back to its fixture's
// index, so all 200 lines can be compared. The CSV table and the pages are then held against the
// lines of that same large run. The browser part comes last because a skip returns from the test
// at that point, when the other checks are already done.
std::string Question(const std::string& name) { return ToolTestDataDir() + "/questions/" + name; }
std::string Workbook(const std::string& name) { return ToolTestDataDir() + "/workbooks/" + name; }

// Escapes byte by byte, so a character of several UTF-8 bytes becomes one %XX for each: 报 (E6 8A
// A5) gives %E6%8A%A5. The bytes are unsigned because isalnum is undefined for negative values and
// %02X would print a negative char with more than two digits.
std::string FileUrl(const fs::path& path) {
  std::string url = "file://";
  for (unsigned char c : path.string()) {
    const bool plain = std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_';
    char escaped[4];
    std::snprintf(escaped, sizeof escaped, "%%%02X", c);
    url += plain ? std::string(1, static_cast<char>(c)) : std::string(escaped);
  }
  return url;
}

// command -v is built into the shell, so it is run through sh; its exit code is the answer.
bool OnPath(const std::string& program) {
  ToolRun found = RunCommand({"sh", "-c", "command -v " + program});
  return found.exitCode == 0;
}

TEST(TabrixGradeCentre, ADayOfGradingWithTablesAndPages) {
  Scratch day;
  // The handout: the question's starting workbook under its own name.
  ToolRun extracted = RunTabrix({"extract", Question("mixed.dat"), "--start", "-o", day / "handout"});
  ASSERT_EQ(extracted.exitCode, 0) << extracted.err;
  const fs::path start = day.Path() / "handout" / "成绩表.xlsx";
  ASSERT_TRUE(fs::is_regular_file(start)) << extracted.out;

  // 200 submissions in class folders: the untouched handout and a few worked fixtures.
  const std::vector<std::string> fixtures{start.string(), Workbook("font_bold.xlsx"), Workbook("base.xlsx"),
                                          Workbook("unhide_row.xlsx"), Workbook("fill_colour.xlsx")};
  const fs::path folder = day.Path() / "提交";
  std::map<std::string, size_t> fixtureOf;
  // Class and fixture repeat every 4 and 5 files, which share no factor, so each class gets every
  // fixture. For i = 7 the copy is 4班/学生007.xlsx, made from fixture 2.
  for (int i = 0; i < 200; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "%d班/学生%03d.xlsx", i % 4 + 1, i);
    fs::create_directories((folder / name).parent_path());
    fs::copy_file(fixtures[static_cast<size_t>(i) % fixtures.size()], folder / name);
    // The key must be spelled exactly as the tool reports the submission, since at() throws on an
    // unknown path.
    fixtureOf[(folder / name).string()] = static_cast<size_t>(i) % fixtures.size();
  }
  std::vector<std::string> reference{"grade", Question("mixed.dat"), "--json"};
  reference.insert(reference.end(), fixtures.begin(), fixtures.end());
  const ToolRun each = RunTabrix(reference);
  // Lines are used below by fixture index, so there must be one for each fixture, in argument
  // order.
  ASSERT_EQ(each.lines.size(), fixtures.size()) << each.err;

  const fs::path csv = day.Path() / "成绩.csv";
  const fs::path pages = day.Path() / "报告";
  ToolRun run = RunTabrix({"grade", Question("mixed.dat"), folder.string(), "--json", "--csv", csv.string(),
                           "--report", pages.string(), "--out", day / "结果"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.lines.size(), 200u);
  for (const json& line : run.lines) {
    const json& want = each.lines[fixtureOf.at(line["submission"].get<std::string>())];
    ASSERT_EQ(line["score"], want["score"]) << line["submission"];
    ASSERT_EQ(line["records"], want["records"]) << line["submission"];
  }
  ExpectTableMatchesLines(ParseCsv(ReadAll(csv)), run.lines);
  EXPECT_TRUE(fs::is_regular_file(pages / "index.html"));

  // The page of a candidate who unhid the row, as a browser shows it.
  if (!OnPath("chromium")) GTEST_SKIP() << "chromium is not installed (scripts/debian-packages-extra.txt)";
  // Fixture 3 is unhide_row.xlsx; k is the place of its first copy in the output.
  size_t k = 0;
  while (k < run.lines.size() && fixtureOf.at(run.lines[k]["submission"].get<std::string>()) != 3) ++k;
  ASSERT_LT(k, run.lines.size());
  const fs::path submission = run.lines[k]["submission"].get<std::string>();
  char number[8];
  // Page numbers count from 1 in output order: k = 2 gives "003-".
  std::snprintf(number, sizeof number, "%03zu-", k + 1);
  const fs::path page = pages / (number + submission.filename().string() + ".html");
  ASSERT_TRUE(fs::is_regular_file(page)) << page;
  std::vector<std::string> browser{"chromium",         "--headless",
                                   "--disable-gpu",    "--no-first-run",
                                   "--disable-background-networking", "--disable-component-update",
                                   "--disable-sync",   "--user-data-dir=" + day / "browser",
                                   "--dump-dom"};
  // Chromium refuses to start as root with its sandbox on.
  if (geteuid() == 0) browser.push_back("--no-sandbox");
  browser.push_back(FileUrl(page));
  ToolRun shown = RunCommand(browser);
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_NE(shown.out.find("<pre class=\"report\">答题情况:"), std::string::npos) << shown.out;
  // --dump-dom prints the parsed page as HTML again, so angle brackets in its text appear as &lt;
  // and &gt;.
  EXPECT_NE(shown.out.find("\"行隐藏\"操作(权重40%):  隐藏&lt;错&gt;;"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("score: 30"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find(submission.string()), std::string::npos) << "the name in UTF-8";
}

}  // namespace
