// examhost as a user runs it: its commands' output in UTF-8 and their exit codes.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/win/text.h"

namespace {

// Builds a shell command line for each check, runs examhost through Examhost, and compares the
// captured stream and exit code that come back as a CommandRun. Every run is a new process with
// newly made scratch folders, so nothing carries over from one call to the next. Expected report
// text is decoded from expected.json, and the answer files sit in the same data folder.
struct CommandRun {
  int exitCode;
  std::string out;
};

// Runs examhost with a scratch temporary folder and registry; captures standard output, or
// standard error with errors set.
CommandRun Examhost(const std::string& args, bool errors = false) {
  // With errors set, 2>&1 stands before >/dev/null: standard error takes over the pipe first and
  // only then is standard output dropped. In the other order both would be lost. The shell splits
  // args at spaces, which is how one string carries several arguments.
  std::string command = "env TMPDIR=\"$(mktemp -d)\" TABRIX_REGISTRY_ROOT=\"$(mktemp -d)\" " +
                        std::string(EXAMHOST_PATH) + " " + args +
                        (errors ? " 2>&1 >/dev/null" : " 2>/dev/null") + " </dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  int status = pclose(pipe);
  // A shell that did not exit normally gives -1, a value outside the 0 to 255 of real exit codes,
  // so it matches no expected code.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string AnswerFile(const std::string& name) {
  const char* dir = std::getenv("TABRIX_TEST_DATA");
  return std::string(dir ? dir : "tests/data") + "/questions/answer-files/" + name;
}

std::string ExpectedReportUtf8(const std::string& name) {
  std::ifstream in(AnswerFile("expected.json"));
  std::string hex = nlohmann::json::parse(in)[name]["report_gbk_hex"];
  std::string gbk;
  // Two hex digits make one byte: "B5A5" gives B5 and A5. The conversion waits for the whole
  // string because a double-byte character cannot be converted by halves.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) gbk += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return GbkToUtf8(gbk);
}

TEST(Examhost, PrintsReportsAndItemsInUtf8) {
  CommandRun report = Examhost("report " + AnswerFile("two_halves.dat"));
  EXPECT_EQ(report.exitCode, 0);
  EXPECT_EQ(report.out, ExpectedReportUtf8("two_halves") + "\n");

  CommandRun items = Examhost("enum " + AnswerFile("two_halves.dat"));
  EXPECT_EQ(items.exitCode, 0);
  EXPECT_EQ(items.out,
            "0\tkind 258\tcategory 0x06000000\t100%\t单元格对齐\n"
            "1\tkind 258\tcategory 0x09000000\t50%\t单元格图案\n");

  // 75 is the mean of the two item percentages above, 100 and 50.
  EXPECT_EQ(Examhost("score " + AnswerFile("two_halves.dat")).out, "75\n");
  EXPECT_EQ(Examhost("desc").out, "Excel 258\n");
}

TEST(Examhost, ExitCodesTellWhatWentWrong) {
  struct Case {
    const char* what;
    std::string args;
    int exitCode;
  };
  // 2 stands for a command line that cannot be understood, 1 for a well-formed command that fails,
  // and 0 for success, which includes help and an enumeration with no items.
  const Case cases[] = {
      {"help", "--help", 0},
      {"help of one command", "report --help", 0},
      {"no command", "", 2},
      {"unknown command", "grade x", 2},
      {"missing argument", "report", 2},
      {"a file every reader refuses", "report " + AnswerFile("bad_kind.dat"), 1},
      {"enum of a refused file", "enum " + AnswerFile("bad_size.dat"), 1},
      {"a valid file without operations", "enum " + AnswerFile("empty.dat"), 0},
      {"a module that is not there", "--module /nonexistent/libTabrix.so desc", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Examhost(c.args).exitCode, c.exitCode);
  }
}

TEST(Examhost, RefusesPathsTheModuleCannotBeGiven) {
  // "work😀" has no GBK form; replaced, it would have named "work?".
  const std::string path = "/tmp/work\xF0\x9F\x98\x80";
  const std::string message = "examhost: the path '" + path +
                              "' cannot be given to the module: it has characters outside GBK\n";
  // Commands that take two paths appear once with the bad path in each place, beside a usable one,
  // so the message has to name the right argument.
  const std::string cases[] = {
      "score " + path,
      "report " + path,
      "enum " + path,
      "result-file " + path,
      "clear " + path + " /tmp",
      "clear " + AnswerFile("two_halves.dat") + " " + path,
      // The interactive commands refuse before a window opens (they aborted on such a path).
      "answer " + path + " --dir /tmp --script /dev/null",
      "answer " + AnswerFile("two_halves.dat") + " --dir " + path + " --script /dev/null",
      "author --questions " + path + " --descriptions /tmp --script /dev/null",
      "edit " + path + " --descriptions /tmp --script /dev/null",
  };
  for (const std::string& args : cases) {
    SCOPED_TRACE(args);
    CommandRun run = Examhost(args, true);
    EXPECT_EQ(run.exitCode, 1);
    // The whole of standard error is compared, so one extra line of output fails the case.
    EXPECT_EQ(run.out, message);
  }
}

}  // namespace
