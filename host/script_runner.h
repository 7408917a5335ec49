// Runs a session script: the spreadsheet actions (select, set, call, print inspect), the
// prompts it expects (expect) and the passing of time (wait) here, the window actions of the
// window it plays at through a callback. After every action the waiting messages are handled.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/script.h"
#include "host/script_user.h"

class ScriptRunner {
 public:
  using WindowAction = std::function<void(const ScriptAction&)>;
  // With person_in_waits, a wait on a display lets the person there work, and what the module
  // asks meanwhile is asked of that person (the authoring window's waits run on the real clock).
  ScriptRunner(ScriptUser& user, WindowAction window_action, bool person_in_waits = false);

  // Queues the expectations the script starts with, so that what the export that opens the
  // window asks can be answered; returns the index of the first action left to run.
  size_t QueueLeadingExpects(const std::vector<ScriptAction>& actions);
  // Runs actions from first on: "" when all ran, else why not, as "SCRIPT:LINE: why" (script
  // names the file in messages). Whether every expected prompt came is the caller's to ask
  // (ScriptUser::HasPending), once the run has ended as its host ends it.
  std::string Run(const std::vector<ScriptAction>& actions, size_t first,
                  const std::string& script);

 private:
  void RunOne(const ScriptAction& action);
  void Wait(const std::string& seconds);

  ScriptUser& user_;
  WindowAction window_action_;
  bool person_in_waits_;
};
