// The task's last words are laid out before it starts; the handlers only write them out with
// open, write, rename and _exit, and remove a folder through a child running rm (_Fork,
// execv, waitpid). An alternate stack lets the handler run after a stack overflow.
#include "tools/grade_in_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <vector>

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// What the handlers write; filled before the task starts, read only by them.
struct Ending {
  LastWords timeout;
  LastWords memory;
  LastWords bySignal[std::size(kFatalSignals)];
  int out = -1;  // a copy of standard output as it was before the task
};
Ending* ending = nullptr;

void WriteAll(int fd, const std::string& text) {
  size_t sent = 0;
  while (sent < text.size()) {
    ssize_t n = write(fd, text.data() + sent, text.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

// Removing a tree takes allocations and many calls: a child does it with rm, which a process
// in any state can start (_Fork runs no fork handlers).
void RemoveFolder(const std::string& folder) {
  if (folder.empty()) return;
  char rm[] = "rm", recursive[] = "-rf", endOfOptions[] = "--";
  char* const argv[] = {rm, recursive, endOfOptions, const_cast<char*>(folder.c_str()), nullptr};
  const pid_t child = _Fork();
  if (child == 0) {
    execv("/bin/rm", argv);
    _exit(127);
  }
  if (child < 0) return;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

[[noreturn]] void Say(const LastWords& words) {
  if (!words.file.empty()) {
    const std::string temporary = words.file + ".part";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
      WriteAll(fd, words.fileText);
      if (close(fd) == 0) rename(temporary.c_str(), words.file.c_str());
    }
  }
  WriteAll(ending->out, words.out);
  WriteAll(STDERR_FILENO, words.err);
  RemoveFolder(words.removeFolder);
  _exit(1);
}

void OnTimeout(int) { Say(ending->timeout); }

[[noreturn]] void OnOutOfMemory() { Say(ending->memory); }

void OnFatalSignal(int signal) {
  for (size_t i = 0; i < std::size(kFatalSignals); ++i) {
    if (kFatalSignals[i] == signal) Say(ending->bySignal[i]);
  }
  _exit(1);
}

// The same words as a worker's end (grade_workers.cpp).
std::string SignalFailure(int signal) {
  return "worker process ended by signal " + std::to_string(signal) + " (" + strsignal(signal) +
         ")";
}

unsigned long long AddressSpaceNow() {
  unsigned long long pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  return pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
}

// Installs the limits and handlers on construction and takes them back on destruction.
class Guard {
 public:
  Guard(const WorkerLimits& limits, Ending& words) : stack_(SIGSTKSZ + 65536) {
    std::fflush(nullptr);
    words.out = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    ending = &words;
    stack_t alternate{};
    alternate.ss_sp = stack_.data();
    alternate.ss_size = stack_.size();
    sigaltstack(&alternate, &oldStack_);
    for (size_t i = 0; i < std::size(kFatalSignals); ++i)
      Install(kFatalSignals[i], OnFatalSignal, SA_ONSTACK | SA_RESETHAND, oldFatal_[i]);
    if (limits.megabytes > 0) {
      getrlimit(RLIMIT_AS, &oldMemory_);
      rlimit cap = oldMemory_;
      cap.rlim_cur = AddressSpaceNow() + static_cast<rlim_t>(limits.megabytes) * 1024 * 1024;
      if (oldMemory_.rlim_max != RLIM_INFINITY && cap.rlim_cur > oldMemory_.rlim_max)
        cap.rlim_cur = oldMemory_.rlim_max;
      memoryLimited_ = setrlimit(RLIMIT_AS, &cap) == 0;
      oldNewHandler_ = std::set_new_handler(OnOutOfMemory);
      newHandlerSet_ = true;
    }
    if (limits.seconds > 0) {
      Install(SIGALRM, OnTimeout, SA_ONSTACK, oldTimer_);
      alarm(static_cast<unsigned>(limits.seconds));
      timed_ = true;
    }
  }
  ~Guard() {
    if (timed_) {
      alarm(0);
      sigaction(SIGALRM, &oldTimer_, nullptr);
    }
    if (memoryLimited_) setrlimit(RLIMIT_AS, &oldMemory_);
    if (newHandlerSet_) std::set_new_handler(oldNewHandler_);
    for (size_t i = 0; i < std::size(kFatalSignals); ++i)
      sigaction(kFatalSignals[i], &oldFatal_[i], nullptr);
    sigaltstack(&oldStack_, nullptr);
    if (ending && ending->out >= 0) close(ending->out);
    ending = nullptr;
  }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;

 private:
  static void Install(int signal, void (*handler)(int), int flags, struct sigaction& old) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, &old);
  }

  std::vector<char> stack_;
  stack_t oldStack_{};
  struct sigaction oldFatal_[std::size(kFatalSignals)]{};
  struct sigaction oldTimer_ {};
  rlimit oldMemory_{};
  std::new_handler oldNewHandler_ = nullptr;
  bool memoryLimited_ = false;
  bool newHandlerSet_ = false;
  bool timed_ = false;
};

}  // namespace

WorkerEnd RunInThisProcess(const std::function<std::string()>& work, const WorkerLimits& limits,
                           const std::function<LastWords(const std::string& failure)>& report) {
  Ending words;
  words.timeout = report("timed out after " + std::to_string(limits.seconds) + " s");
  words.memory = report("ran out of memory (limit " + std::to_string(limits.megabytes) + " MB)");
  for (size_t i = 0; i < std::size(kFatalSignals); ++i)
    words.bySignal[i] = report(SignalFailure(kFatalSignals[i]));
  WorkerEnd end;
  Guard guard(limits, words);
  try {
    end.output = work();
    end.completed = true;
  } catch (const std::exception& e) {
    end.failure = std::string("the task failed: ") + e.what();
  } catch (...) {
    end.failure = "the task failed";
  }
  return end;
}
