// One task run in this process under the limits a worker process would have: a timer for its
// time, RLIMIT_AS for its memory and handlers for the fatal signals. A task that ends early
// cannot hand back a result, so its failure report is prepared before it starts and written
// by the ending process itself.
#pragma once

#include <functional>
#include <string>

#include "tools/grade_workers.h"

// What the process writes, with async-signal-safe calls only, when its task ends early.
struct LastWords {
  std::string file;  // written whole (through "file.part") when not empty
  std::string fileText;
  std::string out;  // to standard output as it was before the task
  std::string err;  // to standard error
  std::string removeFolder;  // removed with everything in it once the rest is written, when not empty
};

// Runs work() here. Should it run past limits.seconds, fail an allocation over
// limits.megabytes or take a fatal signal, the process writes report(failure), with failure
// worded as the worker pool words it, and exits with code 1. Otherwise the limits and handlers
// are taken back and work's result is returned as a completed end.
WorkerEnd RunInThisProcess(const std::function<std::string()>& work, const WorkerLimits& limits,
                           const std::function<LastWords(const std::string& failure)>& report);
