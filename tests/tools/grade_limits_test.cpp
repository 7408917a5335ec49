// `tabrix grade` under what an exam centre's machines do to it: a full disk, a FIFO or a
// stalled worker among many submissions, a submission that needs too much memory, the run
// killed halfway, workbooks that cannot be opened and file names that are not UTF-8.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/tools/tool_run.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

std::string Question() { return ToolTestDataDir() + "/questions/mixed.dat"; }
std::string Workbook(const std::string& name) { return ToolTestDataDir() + "/workbooks/" + name; }

// Submissions of the mixed question with their scores; none scores 0, so a graded answer file
// always differs from the question.
const std::map<std::string, int> kScores = {{Workbook("font_bold.xlsx"), 100},
                                            {Workbook("base.xlsx"), 70},
                                            {Workbook("unhide_row.xlsx"), 30}};

// count submissions taken from kScores in turn, after the question.
std::vector<std::string> Batch(size_t count) {
  std::vector<std::string> args{"grade", Question()};
  for (size_t i = 0; i < count; ++i) {
    auto it = kScores.begin();
    std::advance(it, static_cast<long>(i % kScores.size()));
    args.push_back(it->first);
  }
  return args;
}

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

bool WaitUntil(const std::function<bool()>& done) {
  for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;
       std::this_thread::sleep_for(5ms)) {
    if (done()) return true;
  }
  return false;
}

bool Gone(pid_t pid) {
  const char state = ProcessState(pid);
  return state == '\0' || state == 'Z';
}

// Stops one worker of the running command for good; its pid, or -1 when none could be caught.
pid_t StopOneWorker(pid_t command) {
  pid_t stopped = -1;
  WaitUntil([&] {
    for (pid_t worker : ChildrenOf(command)) {
      if (kill(worker, SIGSTOP) != 0) continue;
      // A worker that had already ended does not stop; the next one is tried.
      // Once sent, the stop takes hold unless the worker ends first.
      WaitUntil([&] { return ProcessState(worker) == 'T' || Gone(worker); });
      if (ProcessState(worker) == 'T') {
        stopped = worker;
        return true;
      }
    }
    return false;
  });
  return stopped;
}

// The lines with an error, by error text.
std::map<std::string, int> Errors(const ToolRun& run) {
  std::map<std::string, int> errors;
  for (const json& line : run.lines) {
    if (!line["error"].is_null()) ++errors[line["error"].get<std::string>()];
  }
  return errors;
}

// In a batch of 200, a FIFO is refused without waiting on it and a stalled worker is killed at
// its time limit; each is reported once, in its own line, and every other submission is graded.
// A batch of a thousand with a FIFO, a stalled worker and a workbook too big for its memory
// limit: each of the three fails once with its reason, the other 997 are graded right. (Under
// AddressSanitizer, which ends a process whose allocation fails by itself, the batch is smaller
// and has no workbook over the limit.)
TEST(TabrixGradeLimits, AFifoAStalledWorkerAndAMemoryHogFailAloneInABigBatch) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr size_t kGood = 200;
  constexpr bool kWithHog = false;
#else
  constexpr size_t kGood = 998;
  constexpr bool kWithHog = true;
#endif
  Scratch files;
  const std::string fifo = files / "a000.xlsx";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::vector<std::string> args = Batch(kGood);
  std::map<std::string, int> expected = {{"submission " + fifo + ": is not a regular file", 1},
                                         {"timed out after 3 s", 1}};
  if (kWithHog) {
    const std::string hog = files / "hog.xlsx";
    ASSERT_EQ(RunCommand({"python3", ToolTestDataDir() + "/../tools/rewrite_workbook.py", Workbook("base.xlsx"), hog,
                          "--replace", "xl/sharedStrings.xml", "成绩表", "成绩表", "8000000"})
                  .exitCode,
              0);
    args.insert(args.begin() + 500, hog);
    expected["ran out of memory (limit 64 MB)"] = 1;
  }
  // Last, so that the worker stopped early in the run is not the FIFO's.
  args.push_back(fifo);
  ToolProcess process(
      With(args, {"--json", "--jobs", "4", "--timeout", "3", "--memory", "64", "--out", files / "runs"}));
  ASSERT_GT(StopOneWorker(process.Pid()), 0) << "no worker could be stopped";
  ToolRun run = process.Wait();
  EXPECT_EQ(run.exitCode, 1) << run.err;
  ASSERT_EQ(run.lines.size(), args.size() - 2) << run.err;
  EXPECT_EQ(Errors(run), expected);
  size_t graded = 0;
  for (size_t i = 0; i < run.lines.size(); ++i) {
    const json& line = run.lines[i];
    if (!line["error"].is_null()) continue;
    ++graded;
    EXPECT_EQ(line["score"], kScores.at(line["submission"].get<std::string>())) << i;
  }
  EXPECT_EQ(graded, run.lines.size() - expected.size());
  const std::string summary = std::to_string(expected.size()) + " of " + std::to_string(run.lines.size()) +
                              " submissions could not be graded";
  EXPECT_NE(run.err.find(summary), std::string::npos) << run.err;
}

// A worker may add only --memory MB to what it starts with. A legal workbook with a 72 MB
// text fails with the limit, alone (graded in the command's own process) and among
// others, which are graded; either way nothing of the run is left in TMPDIR.
TEST(TabrixGradeLimits, ASubmissionOverItsMemoryLimitFailsWithTheLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer ends a process whose allocation fails by itself";
#endif
  Scratch files;
  const std::string big = files / "big.xlsx";
  ASSERT_EQ(RunCommand({"python3", ToolTestDataDir() + "/../tools/rewrite_workbook.py",
                        Workbook("base.xlsx"), big, "--replace", "xl/sharedStrings.xml", "成绩表",
                        "成绩表", "8000000"})
                .exitCode,
            0);
  const std::vector<std::vector<std::string>> batches = {
      {big}, {Workbook("font_bold.xlsx"), big, Workbook("base.xlsx")}};
  for (const std::vector<std::string>& batch : batches) {
    SCOPED_TRACE(batch.size());
    Scratch out;
    Scratch tmp;
    std::vector<std::string> args{"grade", Question()};
    args.insert(args.end(), batch.begin(), batch.end());
    ToolRun run = RunTabrixIn(With(args, {"--json", "--memory", "64", "--out", out / "runs"}),
                              tmp.Path().string(), "");
    EXPECT_TRUE(fs::is_empty(tmp.Path())) << "the run's work folder is left in TMPDIR";
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.lines.size(), batch.size()) << run.err;
    for (const json& line : run.lines) {
      if (line["submission"] == big) {
        EXPECT_EQ(line["error"], "ran out of memory (limit 64 MB)");
        EXPECT_TRUE(line["score"].is_null());
      } else {
        EXPECT_EQ(line["score"], kScores.at(line["submission"].get<std::string>()));
      }
    }
  }
}

// After kill -9 of the command, its workers end too, and the out folder holds nothing that
// looks graded but is not: an answer file under its final name is graded, every grade.json is
// whole and names a score.
TEST(TabrixGradeLimits, AKilledRunLeavesNoWorkersAndNothingHalfDone) {
  Scratch files;
  const fs::path runs = files.Path() / "runs";
  ToolProcess process(With(Batch(2000), {"--json", "--jobs", "8", "--out", runs.string()}));
  auto someGraded = [&] {
    std::error_code ec;
    for (const auto& folder : fs::directory_iterator(runs, ec)) {
      if (fs::exists(folder.path() / "grade.json")) return true;
    }
    return false;
  };
  ASSERT_TRUE(WaitUntil(someGraded));
  // One worker is caught in the middle of its grading, as a kill may catch any of them.
  const pid_t stopped = StopOneWorker(process.Pid());
  ASSERT_GT(stopped, 0) << "no worker could be stopped";
  std::vector<pid_t> workers = ChildrenOf(process.Pid());
  kill(process.Pid(), SIGKILL);
  process.Wait();
  // A worker stopped so early that it had not yet asked to die with its parent must be let run
  // to see that its parent is gone; a later one is killed while stopped.
  kill(stopped, SIGCONT);
  for (pid_t worker : workers) EXPECT_TRUE(WaitUntil([&] { return Gone(worker); })) << worker;
  kill(stopped, SIGKILL);

  const std::string question = ReadAll(Question());
  for (const auto& folder : fs::directory_iterator(runs)) {
    SCOPED_TRACE(folder.path().string());
    const fs::path answer = folder.path() / "mixed.dat";
    if (fs::exists(answer)) {
      EXPECT_TRUE(ReadAll(answer) != question) << "an ungraded answer file";
    }
    if (!fs::exists(folder.path() / "grade.json")) continue;
    const json saved = json::parse(ReadAll(folder.path() / "grade.json"), nullptr, false);
    ASSERT_FALSE(saved.is_discarded());
    EXPECT_TRUE(saved["error"].is_null()) << saved["error"];
    EXPECT_EQ(saved["score"], kScores.at(saved["submission"].get<std::string>()));
    EXPECT_TRUE(fs::exists(answer));
  }
}

// A run stopped by SIGTERM or SIGINT kills its workers, leaves nothing in TMPDIR and ends by
// the signal; --resume then finishes the batch in the same --out folder.
TEST(TabrixGradeLimits, AStoppedRunCleansUpAndResumes) {
  for (int signo : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signo);
    Scratch files;
    const fs::path runs = files.Path() / "runs";
    const std::vector<std::string> args = With(Batch(400), {"--json", "-j", "1", "-o", runs.string()});
    ToolProcess process(args);
    ASSERT_TRUE(WaitUntil([&] {
      std::error_code ec;
      return fs::exists(runs / "002-font_bold.xlsx" / "grade.json", ec);
    }));
    std::vector<pid_t> workers = ChildrenOf(process.Pid());
    kill(process.Pid(), signo);
    const fs::path tmp = process.Streams();
    ToolRun stopped = process.Wait();
    EXPECT_EQ(stopped.exitCode, -1) << "ended by the signal: " << stopped.err;
    EXPECT_NE(stopped.err.find("--resume goes on with the batch"), std::string::npos) << stopped.err;
    ASSERT_LT(stopped.lines.size(), 400u) << "the run was over before the signal";
    for (pid_t worker : workers) EXPECT_TRUE(WaitUntil([&] { return Gone(worker); })) << worker;
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(tmp)) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"err", "out"})) << "nothing of the run in TMPDIR";

    ToolRun resumed = RunTabrix(With(args, {"--resume", "-j", "4"}));
    EXPECT_EQ(resumed.exitCode, 0) << resumed.err;
    ASSERT_EQ(resumed.lines.size(), 400u);
    for (const json& line : resumed.lines)
      EXPECT_EQ(line["score"], kScores.at(line["submission"].get<std::string>()));
  }
}

// Runs in the child before the command: a private mount of a 96 KiB tmpfs on folder (in a user
// namespace of its own when not root). false when the system allows neither.
bool MountSmallDisk(const std::string& folder) {
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  const int flags = CLONE_NEWNS | (uid == 0 ? 0 : CLONE_NEWUSER);
  if (unshare(flags) != 0) return false;
  if (uid != 0) {
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
  }
  if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  return mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=96k") == 0;
}

// On a disk too small for the operation folders no submission is given a score it did not
// earn: a grading whose files could not be written, or whose grade.json could not be, fails.
// Which of the two runs out of room depends on how the workers interleave; the disk holds the
// files of one grading at most, so at least one fails, and one that passes has its true score.
TEST(TabrixGradeLimits, AFullDiskNeverPassesForAGrade) {
  Scratch files;
  const std::string disk = files / "disk";
  fs::create_directory(disk);
  const std::vector<std::string> args{"grade",
                                      Question(),
                                      Workbook("font_bold.xlsx"),
                                      Workbook("base.xlsx"),
                                      "--json",
                                      "--jobs",
                                      "2",
                                      "--out",
                                      disk + "/runs"};
  ToolProcess process(args, [&] { return MountSmallDisk(disk); });
  ToolRun run = process.Wait();
  if (run.exitCode == ToolProcess::kNotPrepared) GTEST_SKIP() << "no tmpfs can be mounted here";
  EXPECT_EQ(run.exitCode, 1) << run.err;
  ASSERT_EQ(run.lines.size(), 2u) << run.out << run.err;
  size_t failed = 0;
  for (const json& line : run.lines) {
    SCOPED_TRACE(line.dump());
    if (line["error"].is_string()) {
      ++failed;
      EXPECT_TRUE(line["score"].is_null());
    } else {
      ASSERT_TRUE(line["error"].is_null());
      EXPECT_EQ(line["score"], kScores.at(line["submission"].get<std::string>()));
    }
  }
  EXPECT_GE(failed, 1u);
}

// Why a workbook cannot be opened is the object model's reason, as `tabrix inspect` gives it.
TEST(TabrixGradeLimits, AnUnopenableWorkbookIsReportedWithItsReason) {
  Scratch files;
  std::ofstream(files / "legacy.xls", std::ios::binary)
      << std::string("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8) << "the rest of a legacy workbook";
  const std::string rewrite = ToolTestDataDir() + "/../tools/rewrite_workbook.py";
  ASSERT_EQ(RunCommand({"python3", rewrite, Workbook("base.xlsx"), files / "missing.xlsx", "--drop",
                        "xl/workbook.xml"})
                .exitCode,
            0);
  ASSERT_EQ(RunCommand({"python3", rewrite, Workbook("base.xlsx"), files / "bad_cell.xlsx",
                        "--replace", "xl/worksheets/sheet1.xml", "<c r=\"A1\"", "<c r=\"A0\""})
                .exitCode,
            0);
  struct Case {
    const char* file;
    const char* reason;
  };
  const Case cases[] = {
      {"legacy.xls", "compound file: the file is shorter than its header"},
      {"missing.xlsx", "missing part xl/workbook.xml"},
      {"bad_cell.xlsx", "cell reference \"A0\" lies outside the sheet"},
  };
  std::vector<std::string> args{"grade", Question()};
  for (const Case& c : cases) args.push_back(files / c.file);
  ToolRun run = RunTabrix(With(args, {"--json", "--out", files / "runs"}));
  ASSERT_EQ(run.lines.size(), std::size(cases)) << run.err;
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].file);
    ASSERT_TRUE(run.lines[i]["error"].is_string());
    const std::string error = run.lines[i]["error"];
    EXPECT_NE(error.find("is not a workbook the spreadsheet can open: "), std::string::npos);
    EXPECT_NE(error.find(cases[i].reason), std::string::npos) << error;
  }
}

// A path that is not UTF-8 comes back as given, its stray bytes as \xHH, in valid JSON lines.
TEST(TabrixGradeLimits, APathThatIsNotUtf8IsReportedWithItsBytesEscaped) {
  Scratch files;
  const std::string graded = files / "caf\xe9.xlsx";
  fs::copy_file(Workbook("font_bold.xlsx"), graded);
  const std::string missing = files / "\xe4\xb8\xad\xff.xlsx";
  ToolRun run =
      RunTabrix({"grade", Question(), graded, missing, "--json", "--out", files / "runs"});
  ASSERT_EQ(run.lines.size(), 2u) << "each line parses as UTF-8 JSON: " << run.out;
  EXPECT_EQ(run.lines[0]["submission"], files / "caf\\xe9.xlsx");
  EXPECT_EQ(run.lines[0]["score"], 100);
  EXPECT_EQ(run.lines[1]["submission"], files / "中\\xff.xlsx");
  EXPECT_EQ(run.lines[1]["error"], "submission " + files / "中\\xff.xlsx" + ": not found");
}

// A lone submission, graded in the command's own process, is reported as one of a batch is.
TEST(TabrixGradeLimits, ALoneSubmissionNotInUtf8IsReportedWithItsBytesEscaped) {
  Scratch files;
  const std::string graded = files / "caf\xe9.xlsx";
  fs::copy_file(Workbook("font_bold.xlsx"), graded);
  ToolRun asJson = RunTabrix({"grade", Question(), graded, "--json"});
  ASSERT_EQ(asJson.lines.size(), 1u) << asJson.out;
  EXPECT_EQ(asJson.lines[0]["submission"], files / "caf\\xe9.xlsx");
  EXPECT_EQ(asJson.lines[0]["score"], 100);
  ToolRun text = RunTabrix({"grade", Question(), graded});
  EXPECT_EQ(text.out.rfind("=== " + files / "caf\\xe9.xlsx" + "\n", 0), 0u) << text.out;
  EXPECT_NE(text.out.find("score: 100\n"), std::string::npos) << text.out;
}

}  // namespace
