// An answering run end to end through the exports only: examhost answers a copy of the sample
// question with a session script (grade, redo, finish), and what the host reads back
// afterwards (report, items, score, result workbook, clean-up) agrees with what `tabrix grade`
// says of the same workbook. Scripts that go wrong fail with the reason.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;

struct CommandRun {
  int exitCode;
  std::string out;
};

// One scratch machine: its temporary folder and registry stay the same over several commands.
class AnswerSession : public ::testing::Test {
 protected:
  AnswerSession()
      : root_(fs::temp_directory_path() /
              ("tabrix-answer-" + std::to_string(getpid()) + "-" + std::to_string(counter_++))) {
    fs::create_directories(root_ / "tmp");
    fs::create_directories(root_ / "registry");
    fs::copy_file(Sample("question.dat"), root_ / "q.dat");
  }
  ~AnswerSession() override { fs::remove_all(root_); }

  static std::string Sample(const std::string& name) {
    const char* data = std::getenv("TABRIX_TEST_DATA");
    return (fs::path(data ? data : "tests/data") / ".." / ".." / "samples" / name).string();
  }
  // Runs a program with the scratch machine's settings; standard error joins the output.
  CommandRun Run(const std::string& program, const std::string& args) {
    const std::string command = "env TMPDIR=" + (root_ / "tmp").string() +
                                " TABRIX_REGISTRY_ROOT=" + (root_ / "registry").string() + " " +
                                program + " " + args + " 2>&1 </dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
  }
  CommandRun Examhost(const std::string& args) { return Run(EXAMHOST_PATH, args); }
  std::string Script(const std::string& text) {
    const fs::path path = root_ / "session.script";
    std::ofstream(path) << text;
    return path.string();
  }
  CommandRun Answer(const std::string& script, const std::string& options = "--grading") {
    return Examhost("answer " + (root_ / "q.dat").string() + " --dir " + (root_ / "dir").string() +
                    " " + options + " --script " + script);
  }
  fs::path ResultWorkbook() const { return root_ / "tmp" / "@#$%&" / "q.dat.xls"; }

  static int counter_;
  fs::path root_;
};

int AnswerSession::counter_ = 0;

// A path as one shell word (the temporary work folder's name holds $ and &).
std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines of the notify 3 block: its head line, then the report's lines.
std::string ResultBlock(const std::string& out, std::string& head) {
  const size_t start = out.find("notify 3 ");
  if (start == std::string::npos) return "";
  const size_t headEnd = out.find('\n', start);
  head = out.substr(start, headEnd - start);
  std::string report;
  size_t line = headEnd + 1;
  while (out.compare(line, 2, "  ") == 0) {
    const size_t end = out.find('\n', line);
    report += out.substr(line + 2, end - line - 2) + "\n";
    line = end + 1;
  }
  return report;
}

TEST_F(AnswerSession, TheHostReadsBackWhatTheRunReportedAndWhatTabrixGradeSays) {
  const CommandRun run = Answer(Sample("answer-partial.script"));
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("prompt 评分: 分数统计:"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("prompt 提示: 重考操作将还原你关于本题所有的操作，是否重考本题? -> Yes"),
            std::string::npos);
  EXPECT_NE(run.out.find("Sheet1!A1:B2 Font.Bold VT_BOOL false"), std::string::npos)
      << "redo laid the starting workbook out again";
  EXPECT_NE(run.out.find("本题剩余时间: 00:00"), std::string::npos) << "grading freezes it";
  EXPECT_NE(run.out.find("end: answering window closed, spreadsheets running 0"),
            std::string::npos);
  std::string head;
  const std::string report = ResultBlock(run.out, head);
  EXPECT_EQ(head, "notify 3 46 " + ResultWorkbook().string());
  ASSERT_TRUE(fs::exists(ResultWorkbook()));

  const std::string answerFile = (root_ / "q.dat").string();
  EXPECT_EQ(Examhost("score " + answerFile).out, "46\n");
  EXPECT_EQ(Examhost("report " + answerFile).out, report);
  EXPECT_EQ(Examhost("result-file " + answerFile).out, ResultWorkbook().string() + "\n");
  const CommandRun items = Examhost("enum " + answerFile);
  const char* percents[] = {"100%", "0%", "100%", "0%", "0%", "100%", "0%"};
  size_t at = 0;
  for (const char* percent : percents) {
    at = items.out.find('\t' + std::string(percent) + '\t', at);
    ASSERT_NE(at, std::string::npos) << items.out;
    at = items.out.find('\n', at);
  }

  const CommandRun graded =
      Run(TABRIX_PATH, "grade " + Sample("question.dat") + " " + Quoted(ResultWorkbook()) +
                           " --json --out " + (root_ / "graded").string());
  ASSERT_EQ(graded.exitCode, 0) << graded.out;
  const nlohmann::json outcome = nlohmann::json::parse(graded.out.substr(graded.out.find('{')));
  EXPECT_EQ(outcome["score"].get<int>(), 46);
  EXPECT_EQ(outcome["report"].get<std::string>() + "\n", report);

  Examhost("clear " + answerFile + " " + (root_ / "dir").string());
  EXPECT_FALSE(fs::exists(ResultWorkbook()));
}

TEST_F(AnswerSession, AScriptThatGoesWrongStopsWithTheReason) {
  struct Case {
    const char* what;
    const char* script;
    const char* options;
    const char* message;
  };
  const Case cases[] = {
      {"a prompt nobody expected", "press 评分\n", "--grading",
       "session.script:1: unexpected prompt: 分数统计:"},
      {"no grade button without the host's leave", "press 评分\n", "", "no visible button 评分"},
      {"an expected prompt that never came", "expect 提示 -> OK\nwait 2\n", "",
       "an expected prompt never came"},
      {"a member the spreadsheet does not have", "set Sheet1!A1 Font.Shiny true\n", "",
       "session.script:1:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CommandRun run = Answer(Script(c.script), c.options);
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("end: answering window closed, spreadsheets running 0"),
              std::string::npos);
  }
}

TEST_F(AnswerSession, AScriptThatDoesNotParseRunsNothing) {
  const CommandRun run = Answer(Script("# comment\njump 3\n"));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.out.find("line 2: unknown action jump"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("answer "), std::string::npos);
}

TEST_F(AnswerSession, AMissingQuestionGetsTheModulesMessageAndLeavesNothingBehind) {
  fs::remove(root_ / "q.dat");
  const CommandRun run = Answer(Script("press 完成\n"));
  EXPECT_EQ(run.exitCode, 1);
  // The module's trace line (GBK text) names the file with its number.
  EXPECT_NE(run.out.find("(00000318 : Z:"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("answer -1"), std::string::npos);
  EXPECT_NE(run.out.find("end: answering window closed, spreadsheets running 0"),
            std::string::npos);
}

// Options are taken as GNU programs take them: --opt=value, short forms, anywhere; mistakes
// are refused with exit code 2 before anything runs.
TEST_F(AnswerSession, OptionsAreTakenAsGnuProgramsTakeThem) {
  const std::string script = Script("expect 分数统计:* -> OK\npress 评分\npress 完成\n");
  const std::string dir = (root_ / "dir").string();
  const CommandRun run =
      Examhost("answer -g --dir=" + dir + " " + Quoted(root_ / "q.dat") + " -s " + script);
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("prompt 评分: 分数统计:"), std::string::npos) << run.out;

  const struct {
    const char* args;
    const char* message;
  } refused[] = {
      {" --question-time=soon", "--question-time needs whole seconds, not 'soon'"},
      {" extra", "unexpected argument extra"},
      {" --bogus", "unrecognized option '--bogus'"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.args);
    const CommandRun bad = Examhost("answer " + Quoted(root_ / "q.dat") + " --dir " + dir +
                                    " --script " + script + c.args);
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.out.find(c.message), std::string::npos) << bad.out;
    EXPECT_EQ(bad.out.find("answer "), std::string::npos) << "nothing ran";
  }
}

// A run that cannot start gets the module's message and -1, and leaves nothing behind: no
// grade or results reach the host or the answer file, no candidate's folder, no spreadsheet.
// A candidate's folder whose parent is a file cannot be made; without a registered spreadsheet
// the module says so.
TEST_F(AnswerSession, ARunThatCannotStartReportsNoGradeAndLeavesNothingBehind) {
  std::ofstream(root_ / "not-a-folder") << "a file";
  const struct {
    const char* what;
    std::string options;
    fs::path dir;
    const char* message;
  } cases[] = {
      {"a folder that cannot be written", "", root_ / "not-a-folder" / "exam",
       "(00000272 : OptTopic/Tabrix/Operation)"},
      {"no spreadsheet registered", "--no-spreadsheet ", root_ / "exam",
       "unexpected prompt: 系统没有检测到Excel，请确认本机已正确安装Excel组件!"},
  };
  const std::string before = ReadFile(root_ / "q.dat");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CommandRun run = Examhost(c.options + "answer " + Quoted(root_ / "q.dat") + " --dir " +
                                    Quoted(c.dir) + " --script " + Script("press 完成\n"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("answer -1"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("notify 3"), std::string::npos) << run.out;
    EXPECT_EQ(ReadFile(root_ / "q.dat"), before) << "no results written";
    EXPECT_FALSE(fs::exists(c.dir));
    EXPECT_NE(run.out.find("end: answering window closed, spreadsheets running 0"),
              std::string::npos);
  }
}

}  // namespace
