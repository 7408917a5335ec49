// Session scripts: the candidate's part of an answering run, one action a line (the language
// is described in docs/session-scripts.md). Reading checks the syntax of every line before
// anything runs; running an action may raise ScriptError, the spreadsheet's CDispatchException,
// MemberPathError or, from the module's prompts, CUnexpectedPrompt.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/session_objects.h"
#include "host/session_user.h"
#include "platform/win/clock.h"

struct ScriptLine {
  int number = 0;
  std::string verb;  // select, set, call, press, wait, expect, print
  std::string rest;  // the text after the verb
};

// The actions of the UTF-8 script at path; throws ScriptError naming the line of a fault.
std::vector<ScriptLine> ReadSessionScript(const std::string& path);

class SessionRunner {
 public:
  // pump handles every message that is waiting, without waiting itself.
  SessionRunner(SessionUser& user, VirtualClock& clock, std::function<void()> pump);

  void Run(const ScriptLine& line);

 private:
  void Wait(const std::string& seconds);
  void Expect(const std::string& rest);
  void Print(const std::string& rest);
  void Shot(const std::string& path);
  void ActOnSpreadsheet(const ScriptLine& line);

  SessionUser& user_;
  VirtualClock& clock_;
  std::function<void()> pump_;
};
