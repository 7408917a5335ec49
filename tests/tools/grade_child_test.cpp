// The parts of a worker process on their own: the pool's time and memory limits, and the
// collection of trace lines, which must say when it lost some.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/grade_in_process.h"
#include "tools/grade_stdout_capture.h"
#include "tools/grade_workers.h"

namespace {

// A task over one of its limits ends with the limit as its failure; the others complete.
TEST(TabrixGradeWorkers, TasksOverTheirLimitsFailWithTheLimit) {
  struct Case {
    const char* name;
    WorkerLimits limits;
    void (*overrun)();
    const char* failure;
  };
  std::vector<Case> cases = {
      {"time", {1, 0}, [] { sleep(60); }, "timed out after 1 s"},
  };
#if !defined(__SANITIZE_ADDRESS__)  // AddressSanitizer ends the process on a failed allocation
  cases.push_back({"memory",
                   {0, 64},
                   [] {
                     std::vector<char> block(512u << 20);
                     std::memset(block.data(), 1, block.size());
                   },
                   "ran out of memory (limit 64 MB)"});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<WorkerEnd> ends(4);
    RunInWorkerProcesses(
        ends.size(), 2,
        [&](size_t i) {
          if (i == 1) c.overrun();
          return "task " + std::to_string(i);
        },
        [&](size_t i, const WorkerEnd& end) { ends[i] = end; }, c.limits);
    for (size_t i = 0; i < ends.size(); ++i) {
      SCOPED_TRACE(i);
      if (i == 1) {
        EXPECT_FALSE(ends[i].completed);
        EXPECT_EQ(ends[i].failure, c.failure);
      } else {
        EXPECT_TRUE(ends[i].completed) << ends[i].failure;
        EXPECT_EQ(ends[i].output, "task " + std::to_string(i));
      }
    }
  }
}

// What the capture reports, run in a worker since it changes descriptor 1 and the limits.
std::string CaptureIn(size_t bytes, rlim_t fileSizeLimit) {
  std::string result;
  RunInWorkerProcesses(
      1, 1,
      [&](size_t) {
        StdoutCapture capture;
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{fileSizeLimit, fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::fputs(std::string(bytes, 'x').c_str(), stdout);
        std::fflush(stdout);
        const std::string text = capture.Take();
        return capture.Failure().empty() ? std::to_string(text.size()) : "lost";
      },
      [&](size_t, const WorkerEnd& end) { result = end.completed ? end.output : end.failure; });
  return result;
}

// Everything written is taken back; a write that failed makes the capture say so.
TEST(TabrixGradeStdoutCapture, AWriteThatFailedIsReported) {
  EXPECT_EQ(CaptureIn(10000, RLIM_INFINITY), "10000");
  EXPECT_EQ(CaptureIn(10000, 4096), "lost");
}

// A task run in this process that ends it early leaves the words prepared for that failure
// and exit code 1; one that completes hands back its result with its limits taken back (the
// same process can then map far more than the cap and outlive the timer). Each case runs in a
// worker of its own, since it ends the process.
TEST(TabrixGradeInProcess, AnEarlyEndLeavesItsLastWords) {
  struct Case {
    const char* name;
    WorkerLimits limits;
    void (*task)();
    const char* words;  // "" when the task completes
  };
  std::vector<Case> cases = {
      {"completes", {1, 64}, [] {}, ""},
      {"time", {1, 0}, [] { sleep(60); }, "timed out after 1 s"},
      {"abort", {0, 0}, [] { std::abort(); }, "worker process ended by signal 6 (Aborted)"},
      {"crash", {0, 0}, [] { std::raise(SIGSEGV); },
       "worker process ended by signal 11 (Segmentation fault)"},
  };
#if !defined(__SANITIZE_ADDRESS__)  // AddressSanitizer ends the process on a failed allocation
  cases.push_back({"memory",
                   {0, 64},
                   [] {
                     std::vector<char> block(512u << 20);
                     std::memset(block.data(), 1, block.size());
                   },
                   "ran out of memory (limit 64 MB)"});
#endif
  const std::string file = testing::TempDir() + "/last_words.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(file.c_str());
    WorkerEnd outer;
    RunInWorkerProcesses(
        1, 1,
        [&](size_t) {
          WorkerEnd end = RunInThisProcess(
              [&] {
                c.task();
                return std::string("result");
              },
              c.limits, [&](const std::string& failure) {
                return LastWords{file, failure, "", "", ""};
              });
          // Past the cap and the timer: both must be gone.
          std::vector<char> block(512u << 20);
          std::memset(block.data(), 1, block.size());
          sleep(2);
          return end.completed ? end.output : "not completed: " + end.failure;
        },
        [&](size_t, const WorkerEnd& end) { outer = end; });
    std::stringstream written;
    written << std::ifstream(file).rdbuf();
    if (*c.words == '\0') {
      EXPECT_TRUE(outer.completed) << outer.failure;
      EXPECT_EQ(outer.output, "result");
      EXPECT_EQ(written.str(), "");
    } else {
      EXPECT_EQ(outer.failure, "worker process exited with code 1");
      EXPECT_EQ(written.str(), c.words);
    }
  }
}

}  // namespace
