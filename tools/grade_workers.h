// A pool of worker processes: each task runs in a child process of its own (fork), at most a
// given number at once, and hands its result text back through a pipe. A task that crashes,
// exits early, runs past its time or out of its memory fails alone; the parent goes on with
// the others. Children die with the parent.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

struct WorkerEnd {
  bool completed = false;  // the child ran the task to its end and exited normally
  std::string output;      // what the task returned; valid when completed
  std::string failure;     // why the child did not complete (signal, exit code, fork error)
};

// What one child may use; 0 = no limit.
struct WorkerLimits {
  int seconds = 0;     // wall-clock time from its start; then the child is killed
  long megabytes = 0;  // address space the child may add to what it starts with
};

// Runs work(i) for every i below count, each in a forked child, at most jobs at once.
// done(i, end) is called in this process as each child ends, in the order they end. The
// children start from this process's state; it must not hold anything a child may not share
// (a spreadsheet instance, threads). When stop (checked before each start and after each
// wait) returns true, the running children are killed and the call returns at once, without
// done for them or the tasks not started.
void RunInWorkerProcesses(size_t count, int jobs, const std::function<std::string(size_t)>& work,
                          const std::function<void(size_t, const WorkerEnd&)>& done,
                          const WorkerLimits& limits = {},
                          const std::function<bool()>& stop = {});
