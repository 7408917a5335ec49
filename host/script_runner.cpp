// Running session scripts.
#include "host/script_runner.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "host/host_display.h"
#include "host/spreadsheet_actions.h"
#include "host/window_actions.h"
#include "platform/com/dispatch_exception.h"
#include "platform/win/clock.h"

namespace {

// Time passes in steps, so that the window timers due meanwhile run in order and a display is
// served often enough for a person to work at it.
constexpr std::uint64_t kWaitStepMs = 10;

}  // namespace

// Plays parsed actions in order, sending spreadsheet verbs to SpreadsheetActions, expectations to
// the ScriptUser and the rest to the window callback. The caller runs QueueLeadingExpects first
// and passes the index it returns to Run; starting at 0 instead would queue those expectations
// twice. The ScriptUser is held by reference and must outlive the runner.
ScriptRunner::ScriptRunner(ScriptUser& user, WindowAction window_action, bool person_in_waits)
    : user_(user), window_action_(std::move(window_action)), person_in_waits_(person_in_waits) {}

size_t ScriptRunner::QueueLeadingExpects(const std::vector<ScriptAction>& actions) {
  size_t next = 0;
  // Stops at the first other verb: expect, expect, select, expect returns 2, and RunOne queues the
  // last expectation when its turn comes.
  for (; next < actions.size() && actions[next].verb == "expect"; ++next) {
    user_.Expect(actions[next].args[0], actions[next].args[1]);
  }
  return next;
}

std::string ScriptRunner::Run(const std::vector<ScriptAction>& actions, size_t first,
                              const std::string& script) {
  for (size_t i = first; i < actions.size(); ++i) {
    std::string failure;
    try {
      RunOne(actions[i]);
    } catch (const CDispatchException& e) {
      failure = e.ToString();
    } catch (const CUnexpectedPrompt&) {
      // The text is in the user's record below.
    } catch (const std::exception& e) {
      failure = e.what();
    }
    // Looked at even when nothing was thrown, so a prompt refused inside a call that still
    // returned normally also stops the run. Its text replaces any other failure's.
    if (!user_.Unexpected().empty()) failure = "unexpected prompt: " + user_.Unexpected();
    if (!failure.empty()) return script + ":" + std::to_string(actions[i].line) + ": " + failure;
  }
  return "";
}

void ScriptRunner::RunOne(const ScriptAction& action) {
  const std::vector<std::string>& a = action.args;
  const std::string& verb = action.verb;
  if (verb == "expect") {
    user_.Expect(a[0], a[1]);
  } else if (verb == "wait") {
    Wait(a[0]);
  } else if (verb == "open") {
    SpreadsheetActions().Open(a[0]);
  } else if (verb == "select") {
    SpreadsheetActions().Select(a[0]);
  } else if (verb == "set") {
    SpreadsheetActions().Set(a[0], a[1], ParseValue(a[2]));
  } else if (verb == "call") {
    std::vector<VARIANT> args;
    // The first two words go to Call as they are; the values start at index 2.
    for (size_t i = 2; i < a.size(); ++i) args.push_back(ParseValue(a[i]));
    SpreadsheetActions().Call(a[0], a[1], args);
  } else if (verb == "print" && a[0] == "inspect") {
    // The other print forms, window and display, fall through to the window callback.
    SpreadsheetActions().PrintInspect(a[1], a[2]);
  } else {
    window_action_(action);
  }
  PumpMessages();
}

void ScriptRunner::Wait(const std::string& seconds) {
  std::optional<CScopedUser> person;
  // Held in an optional declared outside the if, so that the person stays in place until Wait
  // returns.
  if (person_in_waits_ && HostDisplayUser() != nullptr) person.emplace(*HostDisplayUser());
  IClock& clock = CurrentClock();
  const std::uint64_t until = clock.NowMs() + std::stoull(seconds) * 1000;
  for (std::uint64_t now = clock.NowMs(); now < until; now = clock.NowMs()) {
    PumpMessages();
    // The last step is cut to what is left: with 4 ms to go it sleeps 4, not 10. The loop
    // condition keeps until - now above zero.
    clock.SleepMs(std::min(kWaitStepMs, until - now));
  }
}
