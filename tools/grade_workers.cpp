// fork, one pipe per child, poll over the pipes so that no child blocks on a full pipe, a
// deadline per child that poll wakes up for, and waitpid for the way each child ended.
#include "tools/grade_workers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tools/grade_worker_child.h"

namespace {

using Clock = std::chrono::steady_clock;

// A plain record without a destructor: the descriptor and the process are released only by Finish,
// Kill or KillAll, and each started child must go through exactly one of them.
struct Child {
  size_t task = 0;
  pid_t pid = -1;
  int fd = -1;  // read end of the child's pipe
  std::string output;
  Clock::time_point deadline = Clock::time_point::max();
};

// A pipe may take only part of the text per write, so this goes on from sent until all is written.
bool WriteAll(int fd, const std::string& text) {
  size_t sent = 0;
  while (sent < text.size()) {
    ssize_t n = write(fd, text.data() + sent, text.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// Never returns into the parent's loop, which the child has a copy of. Exit code 3 means the
// result could not be written, 4 that the task threw.
[[noreturn]] void RunChild(int fd, size_t task, const std::function<std::string(size_t)>& work) {
  int code = 0;
  try {
    code = WriteAll(fd, work(task)) ? 0 : 3;
  } catch (...) {
    code = 4;
  }
  close(fd);
  std::fflush(nullptr);
  // Skips the exit handlers and static destructors inherited from the parent, which is why the
  // streams are flushed by hand before.
  _exit(code);
}

// The memory case is tested before the general exit code. With a limit of 512, exit code 5 reads
// "ran out of memory (limit 512 MB)"; without a limit it reads "worker process exited with code
// 5".
std::string Describe(int status, const WorkerLimits& limits) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == kWorkerOutOfMemoryExit && limits.megabytes > 0)
    return "ran out of memory (limit " + std::to_string(limits.megabytes) + " MB)";
  if (WIFSIGNALED(status)) {
    return std::string("worker process ended by signal ") + std::to_string(WTERMSIG(status)) +
           " (" + strsignal(WTERMSIG(status)) + ")";
  }
  if (WIFEXITED(status))
    return "worker process exited with code " + std::to_string(WEXITSTATUS(status));
  return "worker process ended abnormally";
}

// Starts a child for task; false (with the reason in failure) when it cannot.
bool Start(size_t task, const std::function<std::string(size_t)>& work, const WorkerLimits& limits,
           Child& child, std::string& failure) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    failure = std::string("cannot create a pipe: ") + std::strerror(errno);
    return false;
  }
  // Unflushed text would be copied into the child by fork and written twice.
  std::fflush(nullptr);
  // Taken before fork, so that the child can compare it with getppid and notice a parent that is
  // already gone.
  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) {
    failure = std::string("cannot start a worker process: ") + std::strerror(errno);
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    PrepareWorkerProcess(parent, limits.megabytes);
    RunChild(fds[1], task, work);
  }
  // While the parent held a write end, read would never report the end of the pipe and Drain could
  // not tell that the child is done.
  close(fds[1]);
  // Affects the read end only; the child's writes still block when the pipe is full.
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  child = Child{task, pid, fds[0], {}, Clock::time_point::max()};
  if (limits.seconds > 0) child.deadline = Clock::now() + std::chrono::seconds(limits.seconds);
  return true;
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// Text from a child that did not exit with code 0 may be cut short, so it is dropped and only the
// reason is reported.
WorkerEnd Finish(Child& child, const WorkerLimits& limits) {
  close(child.fd);
  const int status = WaitFor(child.pid);
  WorkerEnd end;
  end.completed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (end.completed)
    end.output = std::move(child.output);
  else
    end.failure = Describe(status, limits);
  return end;
}

WorkerEnd Kill(Child& child, const WorkerLimits& limits) {
  kill(child.pid, SIGKILL);
  close(child.fd);
  // Even a killed child has to be waited for, or it stays behind as a zombie.
  WaitFor(child.pid);
  return WorkerEnd{false, "", "timed out after " + std::to_string(limits.seconds) + " s"};
}

// Milliseconds poll may wait before the nearest deadline; -1 without one.
int PollTimeout(const std::vector<Child>& running) {
  Clock::time_point nearest = Clock::time_point::max();
  for (const Child& c : running) nearest = std::min(nearest, c.deadline);
  if (nearest == Clock::time_point::max()) return -1;
  // Rounded up: 0.4 ms left becomes 1, where 0 would make the loop spin until the deadline. A
  // deadline already past gives 0, and 90 s left gives 60000, after which the caller simply
  // computes again.
  auto left = std::chrono::ceil<std::chrono::milliseconds>(nearest - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 60000));
}

// Reads what is there without waiting; true once the child closed its end.
bool Drain(Child& child) {
  char buffer[65536];
  for (;;) {
    ssize_t n = read(child.fd, buffer, sizeof buffer);
    if (n > 0) {
      child.output.append(buffer, static_cast<size_t>(n));
      // A short read has most likely emptied the pipe; if not, the next poll reports the rest at
      // once.
      if (static_cast<size_t>(n) < sizeof buffer) return false;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // EAGAIN means empty but still open. Other errors count as the end, so that the child is
    // reaped.
    return n == 0 || errno != EAGAIN;
  }
}

void KillAll(std::vector<Child>& running) {
  // All are signalled before the first wait, so they end side by side.
  for (Child& child : running) kill(child.pid, SIGKILL);
  for (Child& child : running) {
    close(child.fd);
    WaitFor(child.pid);
  }
  running.clear();
}

}  // namespace

void RunInWorkerProcesses(size_t count, int jobs, const std::function<std::string(size_t)>& work,
                          const std::function<void(size_t, const WorkerEnd&)>& done,
                          const WorkerLimits& limits, const std::function<bool()>& stop) {
  if (jobs < 1) jobs = 1;
  std::vector<Child> running;
  size_t next = 0;
  while (next < count || !running.empty()) {
    if (stop && stop()) {
      KillAll(running);
      return;
    }
    while (next < count && running.size() < static_cast<size_t>(jobs)) {
      Child child;
      std::string failure;
      if (Start(next, work, limits, child, failure))
        running.push_back(std::move(child));
      else
        done(next, WorkerEnd{false, "", failure});
      // A task whose start failed has been reported through done and is not tried again.
      ++next;
    }
    // With no child there is no deadline either, and poll would wait without end on an empty set.
    if (running.empty()) continue;
    std::vector<pollfd> fds;
    for (const Child& c : running) fds.push_back({c.fd, POLLIN, 0});
    // When poll fails, every pipe is read: the reads do not block.
    const bool readAll = poll(fds.data(), fds.size(), PollTimeout(running)) < 0;
    // Keeps a lasting poll error from turning the loop into a busy one.
    if (readAll && errno != EINTR) usleep(10000);
    const Clock::time_point now = Clock::now();
    // Backwards, because erase shifts only the entries after i, already handled; fds[i] and
    // running[i] keep matching.
    for (size_t i = running.size(); i-- > 0;) {
      const bool late = running[i].deadline <= now;
      if (fds[i].revents == 0 && !readAll && !late) continue;
      // Late children are drained too: one that closed its pipe just in time is finished normally,
      // not reported as timed out.
      const bool ended = Drain(running[i]);
      if (!ended && !late) continue;
      Child child = std::move(running[i]);
      running.erase(running.begin() + static_cast<long>(i));
      done(child.task, ended ? Finish(child, limits) : Kill(child, limits));
    }
  }
}
