// `tabrix grade` run as a user runs it: result bits, scores and reports of the question files
// written by another program, the JSON line format, bad items failing alone, the exit codes,
// the operation folders, and --jobs N giving what --jobs 1 gives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/tools/tool_run.h"
#include "tools/grade_workers.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string DataDir() { return ToolTestDataDir(); }
std::string Question(const std::string& name) { return DataDir() + "/questions/" + name; }
std::string Workbook(const std::string& name) { return DataDir() + "/workbooks/" + name; }

using GradeRun = ToolRun;

GradeRun Grade(const std::vector<std::string>& args) {
  std::vector<std::string> all{"grade"};
  all.insert(all.end(), args.begin(), args.end());
  return RunTabrix(all);
}

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Every question file of the other program against every submission its expected.json lists:
// codes, weights, result bits, record scores and total exactly as listed.
TEST(TabrixGrade, QuestionFilesOfAnotherProgramGradeToTheirExpectedResults) {
  const json expected = json::parse(ReadAll(Question("expected.json")));
  for (const auto& [question, facts] : expected.items()) {
    SCOPED_TRACE(question);
    std::vector<std::string> names;
    std::vector<std::string> args{Question(question), "--json"};
    for (const auto& [submission, result] : facts["submissions"].items()) {
      names.push_back(submission);
      args.push_back(DataDir() + "/questions/" + submission);
    }
    Scratch out;
    GradeRun run = Grade(With(args, {"--out", out / "runs"}));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.lines.size(), names.size()) << run.out;
    for (size_t i = 0; i < names.size(); ++i) {
      SCOPED_TRACE(names[i]);
      const json& want = facts["submissions"][names[i]];
      const json& got = run.lines[i];
      EXPECT_TRUE(got["error"].is_null()) << got["error"];
      EXPECT_EQ(got["score"], want["score"]);
      ASSERT_TRUE(got["records"].is_array());
      ASSERT_EQ(got["records"].size(), want["result"].size());
      unsigned total = 0;
      for (size_t r = 0; r < want["result"].size(); ++r) {
        const json& record = got["records"][r];
        EXPECT_EQ(record["code"], facts["codes"][r]) << "record " << r;
        EXPECT_EQ(record["weight"], facts["weights"][r]) << "record " << r;
        EXPECT_EQ(record["result"], want["result"][r]) << "record " << r;
        total += record["score"].get<unsigned>();
      }
      EXPECT_EQ(json(total), want["score"]) << "record scores add up to the score";
    }
  }
}

// The reports of the mixed question, as its README gives them (in UTF-8).
TEST(TabrixGrade, ReportsAreTheModulesTextInUtf8) {
  struct Case {
    const char* submission;
    const char* report;
  };
  const Case cases[] = {
      {"font_bold.xlsx",
       "答题情况:\n"
       "    1) \"单元格字体\"操作(权重30%):\t全对\n\n"
       "    2) \"单元格字体\"操作(权重30%):\t全对\n\n"
       "    3) \"行隐藏\"操作(权重40%):\t全对\n\n\n"
       "恭喜你,本题满分！"},
      {"unhide_row.xlsx",
       "答题情况:\n"
       "    1) \"单元格字体\"操作(权重30%):  字形<错>;\t得分0%\n"
       "    单元格字体操作要求掌握知识点:\r\n\t1)知道如何设置单元格的各种属性;\n\n"
       "    2) \"单元格字体\"操作(权重30%):\t全对\n\n"
       "    3) \"行隐藏\"操作(权重40%):  隐藏<错>;\t得分0%\n"
       "    行隐藏-行隐藏操作要求掌握知识点:\r\n\t1)知道如何进行隐藏和取消隐藏行的操作;\n\n\n"
       "总分数: 30%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.submission);
    Scratch out;
    GradeRun json_run =
        Grade({Question("mixed.dat"), Workbook(c.submission), "--json", "--out", out / "j"});
    ASSERT_EQ(json_run.lines.size(), 1u) << json_run.out << json_run.err;
    // JSON text may end the report with a line break or not; the module's text is compared.
    std::string report = json_run.lines[0]["report"].get<std::string>();
    while (!report.empty() && report.back() == '\n') report.pop_back();
    EXPECT_EQ(report, c.report);

    GradeRun text_run = Grade({Question("mixed.dat"), Workbook(c.submission), "--out", out / "t"});
    EXPECT_NE(text_run.out.find(std::string("=== ") + Workbook(c.submission) + "\n"),
              std::string::npos);
    EXPECT_NE(text_run.out.find(report), std::string::npos) << text_run.out;
  }
}

// The line is one object with exactly the documented keys in order, for success and failure.
TEST(TabrixGrade, JsonLinesHaveTheDocumentedKeysInOrder) {
  Scratch out;
  GradeRun run = Grade({Question("header.dat"), Workbook("base.xlsx"), out / "missing.xlsx",
                        "--json", "--out", out / "runs"});
  ASSERT_EQ(run.lines.size(), 2u) << run.out;
  const std::vector<std::string> keys{"submission", "answer_file", "score",  "records",
                                      "report",     "error",       "version"};
  // Key order is checked on the raw text, since a parsed object sorts its keys.
  std::istringstream raw(run.out);
  for (std::string line; std::getline(raw, line);) {
    size_t at = 0;
    for (const std::string& key : keys) {
      size_t found = line.find("\"" + key + "\": ", at);
      ASSERT_NE(found, std::string::npos) << key << " in " << line;
      at = found;
    }
  }
  const json& good = run.lines[0];
  EXPECT_EQ(good["submission"], Workbook("base.xlsx"));
  EXPECT_EQ(good["answer_file"], out / "runs/1-base.xlsx/header.dat");
  EXPECT_EQ(good["score"], 50);
  EXPECT_EQ(good["records"], json::parse(R"([{"code": 268435459, "weight": 100, "result": 2,
      "score": 50, "index": 1, "code_hex": "0x10000003", "result_hex": "0x00000002",
      "category": "页面设置-页眉、页脚", "sub_items": ["页眉", "页脚"], "right": ["页脚"],
      "wrong": ["页眉"], "percent": 50}])"));
  EXPECT_TRUE(good["error"].is_null());
  EXPECT_EQ(good["version"], 1);
  EXPECT_EQ(good.size(), keys.size());
  // grade.json holds the very line printed.
  std::istringstream printed(run.out);
  std::string first;
  std::getline(printed, first);
  EXPECT_EQ(ReadAll(out / "runs/1-base.xlsx/grade.json"), first + "\n");

  const json& bad = run.lines[1];
  EXPECT_EQ(bad["submission"], out / "missing.xlsx");
  EXPECT_TRUE(bad["score"].is_null());
  EXPECT_TRUE(bad["records"].is_null());
  EXPECT_TRUE(bad["report"].is_null());
  EXPECT_TRUE(bad["answer_file"].is_null());
  ASSERT_TRUE(bad["error"].is_string());
  EXPECT_NE(bad["error"].get<std::string>().find("not found"), std::string::npos) << bad["error"];
}

// Bad items give their own error; the good ones in the same batch are still graded.
TEST(TabrixGrade, BadItemsFailAloneWithAClearError) {
  Scratch files;
  std::ofstream(files / "notes.xlsx") << "these are not the bytes of a workbook";
  struct Case {
    const char* name;
    std::string question;
    std::string submission;
    const char* error;  // a part of the error text; "" for an item that must be graded
  };
  const Case cases[] = {
      {"good submission", Question("mixed.dat"), Workbook("base.xlsx"), ""},
      {"missing submission", Question("mixed.dat"), files / "nowhere.xlsx", "not found"},
      {"not a workbook", Question("mixed.dat"), files / "notes.xlsx", "not a workbook"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch out;
    // The bad item sits between two good ones.
    GradeRun run =
        Grade({c.question, Workbook("font_bold.xlsx"), c.submission, Workbook("font_bold.xlsx"),
               "--json", "--jobs", "2", "--out", out / "runs"});
    ASSERT_EQ(run.lines.size(), 3u) << run.out << run.err;
    const json& item = run.lines[1];
    if (*c.error == '\0') {
      EXPECT_EQ(run.exitCode, 0) << run.err;
      EXPECT_TRUE(item["error"].is_null()) << item["error"];
      EXPECT_EQ(item["score"], 70);
      continue;
    }
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_TRUE(item["error"].is_string());
    EXPECT_NE(item["error"].get<std::string>().find(c.error), std::string::npos) << item["error"];
    EXPECT_NE(run.err.find("1 of 3 submissions could not be graded"), std::string::npos)
        << run.err;
    for (size_t i : {0u, 2u}) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(run.lines[i]["error"].is_null()) << run.lines[i]["error"];
      EXPECT_EQ(run.lines[i]["score"], 100);
    }
  }
}

// A question file that cannot be graded against is reported once, before anything is graded
// or made: no result lines, no --out folder, exit code 2.
TEST(TabrixGrade, UnusableQuestionIsReportedOnceBeforeGrading) {
  Scratch files;
  const std::string question = ReadAll(Question("mixed.dat"));
  const std::string truncated = files / "truncated.dat";
  std::ofstream(truncated, std::ios::binary) << question.substr(0, 400);
  // A valid question file whose model-answer size is 0 (header offset 0x28).
  const std::string noAnswer = files / "no_answer.dat";
  std::ofstream(noAnswer, std::ios::binary) << std::string(question).replace(0x28, 4, 4, '\0');
  fs::create_directory(files / "folder.dat");
  const std::string unnamable = files / "q\xff.dat";
  fs::copy_file(Question("mixed.dat"), unnamable);
  const struct {
    std::string question;
    std::string error;
  } cases[] = {
      {truncated, "question file " + truncated + " is not a valid question file"},
      {noAnswer, "question file " + noAnswer + " carries no model answer to grade against"},
      {files / "nowhere.dat", "question file " + files / "nowhere.dat" + ": not found"},
      {files / "folder.dat", "question file " + files / "folder.dat" + ": is a folder, not a file"},
      {Workbook("base.xlsx"), "question file " + Workbook("base.xlsx") +
                                  " is not a valid question file"},
      {unnamable, "question file " + unnamable +
                      ": the path has characters the module cannot take (outside GBK)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    Scratch out;
    GradeRun run = Grade({c.question, Workbook("font_bold.xlsx"), Workbook("base.xlsx"), "--json",
                          "--out", out / "runs"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "tabrix grade: " + c.error + "\n");
    EXPECT_FALSE(fs::exists(out / "runs"));
  }
}

// Each submission's folder under --out holds what a person wants: the answer file with the
// result bits, the result workbook under the module's name for it, the report and grade.json;
// the module's working folders stay out of it. Letters beyond ASCII are kept in its name.
TEST(TabrixGrade, EachSubmissionKeepsItsResultsInAFolderOfItsOwn) {
  Scratch files;
  // A name with characters that must not shape the folder's path.
  const std::string odd = files / "a b;$(x)..xlsx";
  fs::copy_file(Workbook("font_bold.xlsx"), odd);
  const std::string chinese = files / "张三 答卷.xlsx";
  fs::copy_file(Workbook("base.xlsx"), chinese);
  Scratch out;
  GradeRun run = Grade(
      {Question("mixed.dat"), Workbook("base.xlsx"), odd, chinese, "--json", "--out", out / "runs"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.lines.size(), 3u);
  const fs::path second = out.Path() / "runs" / "2-a_b___x_..xlsx";
  EXPECT_EQ(run.lines[1]["answer_file"], (second / "mixed.dat").string());
  std::vector<std::string> kept;
  for (const auto& entry : fs::directory_iterator(second)) kept.push_back(entry.path().filename());
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"grade.json", "mixed.dat", "mixed.dat.xls",
                                             "report.txt"}));
  EXPECT_EQ(ReadAll(second / "report.txt"), run.lines[1]["report"].get<std::string>());
  EXPECT_TRUE(fs::is_regular_file(out.Path() / "runs" / "3-张三_答卷.xlsx" / "grade.json"));

  // The answer file is the question with the result bits in its record table.
  const std::string question = ReadAll(Question("mixed.dat"));
  const std::string answer = ReadAll(second / "mixed.dat");
  ASSERT_EQ(answer.size(), question.size());
  size_t differing = 0;
  for (size_t i = 0; i < answer.size(); ++i) differing += answer[i] != question[i];
  EXPECT_GT(differing, 0u);
  const json saved = json::parse(ReadAll(second / "grade.json"));
  EXPECT_EQ(saved["score"], 100);
  EXPECT_EQ(run.lines[0]["score"], 70);
  // The result workbook is the candidate's workbook: it opens and shows what was graded.
  GradeRun again = Grade({Question("mixed.dat"), (second / "mixed.dat.xls").string(), "--json",
                          "--out", out / "again"});
  ASSERT_EQ(again.lines.size(), 1u) << again.err;
  EXPECT_EQ(again.lines[0]["score"], 100);
}

// Parallel grading changes nothing but the time it takes: same lines, same order.
TEST(TabrixGrade, ManyJobsGiveWhatOneJobGives) {
  std::vector<std::string> args{Question("mixed.dat")};
  for (int round = 0; round < 3; ++round) {
    for (const char* name :
         {"font_bold.xlsx", "base.xlsx", "unhide_row.xlsx", "fill_colour.xlsx"}) {
      args.push_back(Workbook(name));
    }
  }
  args.push_back("--json");
  Scratch out;
  GradeRun one = Grade(With(args, {"--jobs", "1", "--out", out / "one"}));
  GradeRun many = Grade(With(args, {"--jobs", "5", "--out", out / "many"}));
  ASSERT_EQ(one.exitCode, 0) << one.err;
  ASSERT_EQ(many.exitCode, 0) << many.err;
  ASSERT_EQ(one.lines.size(), 12u);
  ASSERT_EQ(many.lines.size(), one.lines.size());
  for (size_t i = 0; i < one.lines.size(); ++i) {
    SCOPED_TRACE(i);
    json a = one.lines[i], b = many.lines[i];
    // The answer files differ only in the run folder.
    EXPECT_EQ(fs::relative(a["answer_file"].get<std::string>(), out / "one"),
              fs::relative(b["answer_file"].get<std::string>(), out / "many"));
    a.erase("answer_file");
    b.erase("answer_file");
    EXPECT_EQ(a, b);
  }
}

TEST(TabrixGrade, UsageAndExitCodes) {
  Scratch out;
  std::ofstream(out / "occupied") << "x";
  fs::create_directory(out / "empty");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    const char* text;  // part of stdout (for 0) or stderr
  };
  const Case cases[] = {
      {"help", {"--help"}, 0, "--jobs N"},
      {"all graded",
       {Question("fill.dat"), Workbook("fill_colour.xlsx"), "--out", out / "a"},
       0,
       "score: 100"},
      {"one failed",
       {Question("fill.dat"), out / "none.xlsx", "--out", out / "b"},
       1,
       "could not be graded"},
      {"no submission", {Question("fill.dat")}, 2, "no submission given"},
      {"nothing", {}, 2, "no question file given"},
      {"bad jobs", {Question("fill.dat"), Workbook("base.xlsx"), "--jobs", "0"}, 2, "--jobs"},
      {"jobs without value",
       {Question("fill.dat"), Workbook("base.xlsx"), "--jobs"},
       2,
       "option '--jobs' requires an argument"},
      {"short option without value",
       {Question("fill.dat"), Workbook("base.xlsx"), "-j"},
       2,
       "option requires an argument -- 'j'"},
      {"unknown option",
       {Question("fill.dat"), Workbook("base.xlsx"), "--fast"},
       2,
       "unrecognized option '--fast'"},
      {"unknown short option", {Question("fill.dat"), Workbook("base.xlsx"), "-x"}, 2,
       "invalid option -- 'x'"},
      {"value glued with =", {Question("fill.dat"), Workbook("base.xlsx"), "--jobs=zero"}, 2,
       "--jobs needs a whole number of at least 1, not 'zero'"},
      {"out not empty",
       {Question("fill.dat"), Workbook("base.xlsx"), "--out", out.Path().string()},
       2,
       "must be a new or empty folder"},
      {"resume without out", {Question("fill.dat"), Workbook("base.xlsx"), "--resume"}, 2,
       "--resume needs --out"},
      {"empty folder of submissions", {Question("fill.dat"), out / "empty", "--out", out / "c"}, 2,
       "no workbook found among the submissions"},
      {"options anywhere, short and glued",
       {"-j1", Question("fill.dat"), "--out=" + out / "d", Workbook("fill_colour.xlsx"), "-t",
        "30", "--memory=1024"},
       0,
       "score: 100"},
      {"-- ends the options",
       {Question("fill.dat"), "-o", out / "e", "--", Workbook("fill_colour.xlsx")},
       0,
       "score: 100"},
      {"a submission after -- that looks like an option",
       {Question("fill.dat"), "-o", out / "f", "--", "--json"},
       1,
       "1 of 1 submissions could not be graded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GradeRun run = Grade(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    const std::string& where = c.exitCode == 0 ? run.out : run.err;
    EXPECT_NE(where.find(c.text), std::string::npos) << where;
  }
}

// Every subcommand answers --help and --version and refuses a malformed option as getopt does.
TEST(TabrixCommands, EveryCommandHasHelpVersionAndGnuOptionErrors) {
  for (const char* command : {"inspect", "grade", "show", "extract", "author"}) {
    SCOPED_TRACE(command);
    GradeRun help = RunTabrix({command, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind(std::string("usage: tabrix ") + command, 0), 0u) << help.out;
    GradeRun version = RunTabrix({command, "--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("tabrix ", 0), 0u) << version.out;
    GradeRun bad = RunTabrix({command, "--no-such-option"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.err.rfind(std::string("tabrix ") + command + ": unrecognized option '--no-such-option'\n", 0),
              0u)
        << bad.err;
  }
  GradeRun flagWithValue = RunTabrix({"show", Question("fill.dat"), "--json=yes"});
  EXPECT_EQ(flagWithValue.exitCode, 2);
  EXPECT_NE(flagWithValue.err.find("option '--json' doesn't allow an argument"), std::string::npos)
      << flagWithValue.err;
  Scratch out;
  GradeRun glued = RunTabrix({"extract", "--start", "-o" + out / "x", Question("fill.dat")});
  EXPECT_EQ(glued.exitCode, 0) << glued.err;
  EXPECT_TRUE(fs::is_regular_file(out / "x/成绩表.xlsx"));
}

// Without --out the results are printed and nothing of the run is left in TMPDIR, whether
// the submissions were graded or not.
TEST(TabrixGrade, WithoutOutNothingIsLeftInTmpdir) {
  Scratch tmp;
  GradeRun run = RunTabrixIn({"grade", Question("fill.dat"), Workbook("fill_colour.xlsx"),
                              tmp / "missing.xlsx", "--json", "-j", "2"},
                             tmp.Path().string(), "");
  EXPECT_EQ(run.exitCode, 1) << run.err;
  ASSERT_EQ(run.lines.size(), 2u) << run.out;
  EXPECT_EQ(run.lines[0]["score"], 100);
  EXPECT_TRUE(run.lines[0]["answer_file"].is_null()) << "no answer file is kept";
  EXPECT_TRUE(run.lines[1]["error"].is_string());
  EXPECT_TRUE(fs::is_empty(tmp.Path()));
}

// A lone submission is graded in the run's own folder, beside the module's folders, whatever
// the question file is called; it keeps its name, and nothing is left in TMPDIR.
TEST(TabrixGrade, ALoneSubmissionGradesUnderAnyQuestionName) {
  for (const char* name : {"mixed.dat", "work", "@#$%&"}) {
    SCOPED_TRACE(name);
    Scratch tmp;
    Scratch files;
    fs::copy_file(Question("mixed.dat"), files / name);
    GradeRun run = RunTabrixIn({"grade", files / name, Workbook("base.xlsx"), "--json", "--out", files / "runs"},
                               tmp.Path().string(), "");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u) << run.out;
    EXPECT_EQ(run.lines[0]["score"], 70);
    const fs::path kept = files.Path() / "runs" / "1-base.xlsx";
    EXPECT_EQ(run.lines[0]["answer_file"], (kept / name).string());
    EXPECT_TRUE(fs::is_regular_file(kept / (std::string(name) + ".xls")));
    EXPECT_TRUE(fs::is_empty(tmp.Path()));
  }
}

// The worker pool on its own: a task that is killed or exits early fails alone, a result larger
// than a pipe's buffer arrives whole, and no more than the given number of tasks run at once.
TEST(TabrixGradeWorkers, EachTaskEndsOnItsOwn) {
  Scratch marks;
  const std::string big(300000, 'x');
  auto work = [&](size_t i) -> std::string {
    // Each running task holds a file; the count of held files is the parallelism.
    const std::string mine = marks / ("running-" + std::to_string(i));
    std::ofstream(mine) << i;
    size_t running = 0;
    for (const auto& entry : fs::directory_iterator(marks.Path()))
      running += entry.path().filename().string().rfind("running-", 0) == 0;
    std::ofstream(marks / ("seen-" + std::to_string(i))) << running;
    usleep(20000);
    fs::remove(mine);
    if (i == 1) kill(getpid(), SIGKILL);
    if (i == 2) _exit(7);
    return i == 3 ? big : "task " + std::to_string(i);
  };
  std::vector<WorkerEnd> ends(6);
  std::vector<int> calls(6, 0);
  RunInWorkerProcesses(6, 2, work, [&](size_t i, const WorkerEnd& end) {
    ends[i] = end;
    ++calls[i];
  });
  for (size_t i = 0; i < ends.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i], 1);
    size_t seen = 0;
    std::ifstream(marks / ("seen-" + std::to_string(i))) >> seen;
    EXPECT_GE(seen, 1u);
    EXPECT_LE(seen, 2u) << "at most two tasks at once";
  }
  EXPECT_FALSE(ends[1].completed);
  EXPECT_NE(ends[1].failure.find("signal 9"), std::string::npos) << ends[1].failure;
  EXPECT_FALSE(ends[2].completed);
  EXPECT_NE(ends[2].failure.find("exited with code 7"), std::string::npos) << ends[2].failure;
  EXPECT_TRUE(ends[3].completed);
  EXPECT_EQ(ends[3].output.size(), big.size());
  for (size_t i : {0u, 4u, 5u}) {
    EXPECT_TRUE(ends[i].completed) << i;
    EXPECT_EQ(ends[i].output, "task " + std::to_string(i));
  }
}

// Many small results, some empty and some larger than a pipe's buffer, ending out of order:
// each arrives whole, once, for its own task, and done runs in this process.
TEST(TabrixGradeWorkers, ResultsArriveWholeInTheOrderTheyEnd) {
  const size_t count = 40;
  auto expected = [](size_t i) -> std::string {
    if (i % 9 == 0) return "";
    if (i % 6 == 0) return std::string(200000 + i, static_cast<char>('a' + i % 26));
    return "result " + std::to_string(i);
  };
  auto work = [&](size_t i) {
    // The first task ends well after the others; the others end in a shuffled order.
    usleep(i == 0 ? 100000 : static_cast<useconds_t>((i * 7) % 5) * 2000);
    return expected(i);
  };
  const pid_t me = getpid();
  std::vector<WorkerEnd> ends(count);
  std::vector<int> calls(count, 0);
  std::vector<size_t> order;
  RunInWorkerProcesses(count, 4, work, [&](size_t i, const WorkerEnd& end) {
    EXPECT_EQ(getpid(), me);
    ends[i] = end;
    ++calls[i];
    order.push_back(i);
  });
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i], 1);
    EXPECT_TRUE(ends[i].completed) << ends[i].failure;
    EXPECT_EQ(ends[i].output.size(), expected(i).size());
    EXPECT_TRUE(ends[i].output == expected(i));
  }
  EXPECT_FALSE(std::is_sorted(order.begin(), order.end())) << "the tasks' ends were not reordered";
}

// More tasks than jobs, one of them failing in the middle: it fails alone with the way its
// process ended, and every other task still completes.
TEST(TabrixGradeWorkers, OneFailingTaskAmongManyFailsAlone) {
  struct Case {
    const char* name;
    std::function<void()> fail;
    const char* failure;
  };
  const std::vector<Case> cases = {
      {"abort", [] { std::abort(); }, "signal 6"},
      {"early exit", [] { _exit(9); }, "exited with code 9"},
      {"exception", [] { throw std::runtime_error("no result"); }, "exited with code 4"},
  };
  const size_t count = 12;
  const size_t failing = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto work = [&](size_t i) {
      usleep(3000);
      if (i == failing) c.fail();
      return "task " + std::to_string(i);
    };
    std::vector<WorkerEnd> ends(count);
    std::vector<int> calls(count, 0);
    RunInWorkerProcesses(count, 3, work, [&](size_t i, const WorkerEnd& end) {
      ends[i] = end;
      ++calls[i];
    });
    for (size_t i = 0; i < count; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(calls[i], 1);
      if (i == failing) {
        EXPECT_FALSE(ends[i].completed);
        EXPECT_NE(ends[i].failure.find(c.failure), std::string::npos) << ends[i].failure;
      } else {
        EXPECT_TRUE(ends[i].completed) << ends[i].failure;
        EXPECT_EQ(ends[i].output, "task " + std::to_string(i));
      }
    }
  }
}

}  // namespace
