// fork, one pipe per child, poll over the pipes so that no child blocks on a full pipe, and
// waitpid for the way each child ended.
#include "tools/grade_workers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Runs tasks in forked children and collects the text they return. RunInWorkerProcesses keeps up
// to jobs children alive through Start, polls their pipes, lets Drain append arriving text to the
// child's output, and at end of file calls Finish, which reaps the process and turns its exit
// status into a WorkerEnd for done. On the child's side RunChild writes the result and exits
// without returning. A Child holds its pipe end and process until Finish has closed and reaped
// them.
struct Child {
  size_t task = 0;
  pid_t pid = -1;
  int fd = -1;  // read end of the child's pipe
  std::string output;
};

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

[[noreturn]] void RunChild(int fd, size_t task, const std::function<std::string(size_t)>& work) {
  int code = 0;
  try {
    code = WriteAll(fd, work(task)) ? 0 : 3;
  } catch (...) {
    // Stopped here, since the exception would otherwise unwind into the child's copy of the
    // parent's loop; the parent sees only exit code 4, against 3 for a failed write.
    code = 4;
  }
  close(fd);
  std::fflush(nullptr);
  _exit(code);
}

std::string Describe(int status) {
  if (WIFSIGNALED(status)) {
    return std::string("worker process ended by signal ") + std::to_string(WTERMSIG(status)) +
           " (" + strsignal(WTERMSIG(status)) + ")";
  }
  if (WIFEXITED(status))
    return "worker process exited with code " + std::to_string(WEXITSTATUS(status));
  return "worker process ended abnormally";
}

// Starts a child for task; false (with the reason in failure) when it cannot.
bool Start(size_t task, const std::function<std::string(size_t)>& work, Child& child,
           std::string& failure) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    failure = std::string("cannot create a pipe: ") + std::strerror(errno);
    return false;
  }
  // Text still in stdio buffers would be copied by fork and written twice, since the child flushes
  // before it exits.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) {
    failure = std::string("cannot start a worker process: ") + std::strerror(errno);
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    RunChild(fds[1], task, work);
  }
  // End of file comes only when every copy of the write end is closed, so the parent drops its
  // own, and does so before the next fork can hand it to another child.
  close(fds[1]);
  child = Child{task, pid, fds[0], {}};
  return true;
}

WorkerEnd Finish(Child& child) {
  close(child.fd);
  int status = 0;
  while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
  }
  WorkerEnd end;
  end.completed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (end.completed)
    end.output = std::move(child.output);
  else
    end.failure = Describe(status);
  return end;
}

// Reads what is there; true once the child closed its end.
bool Drain(Child& child) {
  char buffer[65536];
  for (;;) {
    ssize_t n = read(child.fd, buffer, sizeof buffer);
    if (n > 0) {
      child.output.append(buffer, static_cast<size_t>(n));
      // A short read means the pipe was emptied for now; the descriptor blocks, so another read
      // could stall the parent while other children wait.
      if (static_cast<size_t>(n) < sizeof buffer) return false;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n == 0 || errno != EAGAIN;
  }
}

}  // namespace

void RunInWorkerProcesses(size_t count, int jobs, const std::function<std::string(size_t)>& work,
                          const std::function<void(size_t, const WorkerEnd&)>& done) {
  if (jobs < 1) jobs = 1;
  std::vector<Child> running;
  size_t next = 0;
  while (next < count || !running.empty()) {
    while (next < count && running.size() < static_cast<size_t>(jobs)) {
      Child child;
      std::string failure;
      if (Start(next, work, child, failure))
        running.push_back(std::move(child));
      else
        done(next, WorkerEnd{false, "", failure});
      ++next;
    }
    if (running.empty()) continue;
    std::vector<pollfd> fds;
    for (const Child& c : running) fds.push_back({c.fd, POLLIN, 0});
    // Without poll, wait for each child in turn: blocking reads still empty every pipe.
    bool waitEach = false;
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      waitEach = true;
    }
    // Backwards, because erasing entry i shifts only later ones, already handled, and running[i]
    // keeps matching fds[i].
    for (size_t i = running.size(); i-- > 0;) {
      // revents also carries POLLHUP, so a child that ended without writing is noticed although
      // only POLLIN was asked for.
      if (fds[i].revents == 0 && !waitEach) continue;
      bool ended = Drain(running[i]);
      while (!ended && waitEach) ended = Drain(running[i]);
      if (!ended) continue;
      Child child = std::move(running[i]);
      running.erase(running.begin() + static_cast<long>(i));
      done(child.task, Finish(child));
    }
  }
}
