// `tabrix grade` over a batch as a centre runs it: folders and lists of submissions, the CSV
// table, the HTML pages and going on with an interrupted batch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/tools/grade_table.h"
#include "tests/tools/tool_run.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string Question(const std::string& name) { return ToolTestDataDir() + "/questions/" + name; }
std::string Workbook(const std::string& name) { return ToolTestDataDir() + "/workbooks/" + name; }

std::vector<std::string> Submissions(const ToolRun& run) {
  std::vector<std::string> names;
  for (const json& line : run.lines) names.push_back(line["submission"]);
  return names;
}

// Folders are searched to any depth for workbook files, in sorted order, in place of the
// folder; files given by name are taken whatever their name; a list adds its lines after them.
TEST(TabrixGradeBatch, FoldersAndListsMakeTheBatch) {
  Scratch files;
  const fs::path tree = files.Path() / "班级";
  fs::create_directories(tree / "b组" / "deeper");
  fs::create_directories(tree / "a组");
  fs::create_directories(tree / "empty");
  for (const char* name : {"b组/deeper/z.xlsx", "b组/y.XLSX", "a组/x.xlsx", "top.xlsx"})
    fs::copy_file(Workbook("fill_colour.xlsx"), tree / name);
  std::ofstream(tree / "notes.txt") << "not a submission";
  std::ofstream(tree / "a组" / "x.xlsx.bak") << "not a submission";
  fs::create_directory_symlink(tree / "a组", tree / "link组");  // not followed
  const std::string named = files / "named.data";
  fs::copy_file(Workbook("base.xlsx"), named);
  const std::vector<std::string> found{(tree / "a组/x.xlsx").string(), (tree / "b组/deeper/z.xlsx").string(),
                                       (tree / "b组/y.XLSX").string(), (tree / "top.xlsx").string()};

  ToolRun folder = RunTabrix({"grade", Question("fill.dat"), named, tree.string(), "--json"});
  EXPECT_EQ(folder.exitCode, 0) << folder.err;
  std::vector<std::string> expected{named};
  expected.insert(expected.end(), found.begin(), found.end());
  EXPECT_EQ(Submissions(folder), expected);
  EXPECT_EQ(folder.lines[0]["score"], 0);
  EXPECT_EQ(folder.lines[1]["score"], 100);

  // A list: one path a line, CRLF or LF, empty lines skipped, folders searched, read from a
  // file or from standard input.
  const std::string list = files / "list.txt";
  std::ofstream(list, std::ios::binary) << named << "\r\n\n" << (tree / "b组").string() << "\n";
  const std::vector<std::string> listed{named, (tree / "b组/deeper/z.xlsx").string(),
                                        (tree / "b组/y.XLSX").string()};
  ToolRun fromFile = RunTabrix({"grade", Question("fill.dat"), "--files-from", list, "--json"});
  EXPECT_EQ(fromFile.exitCode, 0) << fromFile.err;
  EXPECT_EQ(Submissions(fromFile), listed);
  ToolRun fromStdin = RunTabrixIn({"grade", Question("fill.dat"), "-f", "-", "--json"}, "", list);
  EXPECT_EQ(fromStdin.exitCode, 0) << fromStdin.err;
  EXPECT_EQ(Submissions(fromStdin), listed);
  ToolRun missingList = RunTabrix({"grade", Question("fill.dat"), "--files-from", files / "none.txt"});
  EXPECT_EQ(missingList.exitCode, 2);
  EXPECT_NE(missingList.err.find("cannot read the list of submissions"), std::string::npos) << missingList.err;
}

// One CSV row per submission, in batch order, saying what the JSON line says: the score, each
// record's percent, the error; names with commas, quotes and Chinese letters come through.
TEST(TabrixGradeBatch, TheCsvTableSaysWhatTheJsonLinesSay) {
  Scratch files;
  const std::string odd = files / "王, \"小\" 明.xlsx";
  fs::copy_file(Workbook("unhide_row.xlsx"), odd);
  const std::string csv = files / "results.csv";
  ToolRun run = RunTabrix({"grade", Question("mixed.dat"), Workbook("font_bold.xlsx"), odd,
                           files / "missing.xlsx", Workbook("base.xlsx"), "--json", "--csv", csv});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  ASSERT_EQ(run.lines.size(), 4u);
  const std::string text = ReadAll(csv);
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "submission,score,1 单元格字体,2 单元格字体,3 行隐藏,error");
  const std::vector<std::vector<std::string>> rows = ParseCsv(text);
  ASSERT_EQ(rows.size(), 5u) << text;
  ExpectTableMatchesLines(rows, run.lines);
  EXPECT_EQ(rows[2][0], odd);
  EXPECT_EQ(rows[2], (std::vector<std::string>{odd, "30", "0", "100", "0", ""}));
  EXPECT_EQ(rows[3][1], "");
  EXPECT_EQ(rows[3][5], "submission " + files / "missing.xlsx" + ": not found");
}

// A table or report folder that could not be written is refused before anything is graded.
TEST(TabrixGradeBatch, AnUnwritableTableOrReportIsRefusedFirst) {
  Scratch files;
  fs::create_directories(files / "a folder");
  std::ofstream(files / "a file") << "x";
  const struct {
    std::vector<std::string> option;
    std::string message;
  } cases[] = {
      {{"--csv", files / "missing/results.csv"}, "does not exist"},
      {{"--csv", files / "a folder"}, "is a folder, not a file"},
      {{"--report", files / "a file/pages"}, "the folder cannot be created"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option[1]);
    std::vector<std::string> args{"grade", Question("mixed.dat"), Workbook("base.xlsx"), "--json"};
    args.insert(args.end(), c.option.begin(), c.option.end());
    ToolRun run = RunTabrix(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.lines.empty()) << run.out;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

// One page per submission named after it (Chinese letters kept), and an index linking them;
// whatever came from a file is escaped.
TEST(TabrixGradeBatch, ReportPagesKeepNamesAndEscapeWhatCameFromFiles) {
  Scratch files;
  const std::string odd = files / "<b>李&四\"'.xlsx";
  fs::copy_file(Workbook("unhide_row.xlsx"), odd);
  const fs::path pages = files.Path() / "报告";
  ToolRun run = RunTabrix({"grade", Question("mixed.dat"), Workbook("font_bold.xlsx"), odd,
                           files / "gone.xlsx", "--report", pages.string()});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(pages)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"1-font_bold.xlsx.html", "2-_b_李_四__.xlsx.html",
                                             "3-gone.xlsx.html", "index.html"}));
  const std::string page = ReadAll(pages / "2-_b_李_四__.xlsx.html");
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(page.find("&lt;b&gt;李&amp;四&quot;&#39;.xlsx"), std::string::npos) << page;
  EXPECT_EQ(page.find("<b>李"), std::string::npos) << "a name is not markup";
  EXPECT_NE(page.find("score: 30"), std::string::npos);
  EXPECT_NE(page.find("&quot;行隐藏&quot;操作(权重40%):  隐藏&lt;错&gt;;"), std::string::npos)
      << "the report text, escaped";
  EXPECT_NE(page.find("<td class=\"right\"></td><td class=\"wrong\">隐藏</td>"), std::string::npos);
  const std::string failed = ReadAll(pages / "3-gone.xlsx.html");
  EXPECT_NE(failed.find("error: submission " + files / "gone.xlsx" + ": not found"), std::string::npos);
  const std::string index = ReadAll(pages / "index.html");
  EXPECT_NE(index.find("href=\"1-font_bold.xlsx.html\""), std::string::npos) << index;
  // The link to the page with the odd name, percent-encoded.
  EXPECT_NE(index.find("href=\"2-_b_%E6%9D%8E_%E5%9B%9B__.xlsx.html\""), std::string::npos) << index;
}

// --resume grades only what has no complete result in --out: a kept result is taken as it is,
// a submission whose grade.json is missing or that failed is graded again.
TEST(TabrixGradeBatch, ResumeGradesOnlyWhatHasNoCompleteResult) {
  Scratch files;
  const std::string late = files / "late.xlsx";
  const std::string out = files / "out";
  const std::vector<std::string> args{"grade", Question("mixed.dat"), Workbook("font_bold.xlsx"),
                                      Workbook("base.xlsx"), late, "--json", "--out", out};
  ToolRun first = RunTabrix(args);
  ASSERT_EQ(first.lines.size(), 3u) << first.err;
  EXPECT_TRUE(first.lines[2]["error"].is_string());

  // The first result is marked so that taking it over shows; the second one looks
  // interrupted: no grade.json, a half-written file; the third submission is there now.
  const fs::path one = fs::path(out) / "1-font_bold.xlsx" / "grade.json";
  json marked = first.lines[0];
  marked["score"] = 42;
  std::ofstream(one) << marked.dump() << "\n";
  fs::remove(fs::path(out) / "2-base.xlsx" / "grade.json");
  std::ofstream(fs::path(out) / "2-base.xlsx" / "grade.json.part") << "{\"subm";
  fs::copy_file(Workbook("unhide_row.xlsx"), late);

  ToolRun refused = RunTabrix(args);
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("--resume"), std::string::npos) << refused.err;

  std::vector<std::string> resume = args;
  resume.push_back("--resume");
  ToolRun second = RunTabrix(resume);
  EXPECT_EQ(second.exitCode, 0) << second.err;
  ASSERT_EQ(second.lines.size(), 3u);
  EXPECT_EQ(second.lines[0]["score"], 42) << "a complete result is not graded again";
  EXPECT_EQ(second.lines[1]["score"], 70);
  EXPECT_EQ(second.lines[2]["score"], 30);
  EXPECT_FALSE(fs::exists(fs::path(out) / "2-base.xlsx" / "grade.json.part"));
  EXPECT_EQ(json::parse(ReadAll(fs::path(out) / "3-late.xlsx" / "grade.json"))["score"], 30);
}

}  // namespace
