// `examhost answer`: options, the host window that receives the notifications, the message
// pump and the run of the script.
#include "host/answer_command.h"

#include <cstdio>

#include "host/host_display.h"
#include "host/host_window.h"
#include "host/module_paths.h"
#include "host/script.h"
#include "host/script_runner.h"
#include "host/script_user.h"
#include "host/window_actions.h"
#include "platform/excel/object_model/instance.h"
#include "platform/win/clock.h"
#include "platform/win/user.h"
#include "tools/command_options.h"

// Runs one answering session and turns its outcome into an exit code. RunAnswer checks the
// options, converts the paths and then takes one of two routes: AnswerAtDisplay waits for a
// person, while the scripted route lets a ScriptRunner carry out the parsed actions. Both routes
// open the window through StartAnswer and finish with ClearBefExit, a last message pump and
// PrintEnd, in that order.
const char* const kAnswerSynopsis =
    "QUESTION.dat --dir DIR [--question-time S] [--exam-time S] [--grading] [--script FILE]";

// The exit codes and output lines promised here are produced by RunAnswer, StartAnswer and
// PrintEnd, so a change there has to be repeated in this text.
const char* const kAnswerHelp =
    "Answers QUESTION.dat (an answer file: it gets the results) in the module's answering\n"
    "window (Answer), the candidate played by a session script (docs/session-scripts.md).\n"
    "DIR is the candidate's operation folder; the time limits default to 600 and 3600\n"
    "seconds; --grading shows the grade button. Time is virtual: `wait` runs the countdowns\n"
    "at once. Every notification the host receives is printed:\n"
    "  notify 3 SCORE RESULT-WORKBOOK   then the report, each line indented by two spaces\n"
    "  notify EVENT DATA                other events (DATA: the text they point at)\n"
    "Each prompt answered prints `prompt CAPTION: TEXT -> ANSWER`. When the script ends with\n"
    "the window still open, the host closes it (ClearBefExit); the last line tells whether\n"
    "the window or a spreadsheet is left. Exit 0 when the whole script\n"
    "ran, 1 when Answer failed or an action or an unexpected prompt stopped it, 2 for bad\n"
    "arguments or a script that does not parse.\n"
    "On a display the window is shown; without --script the candidate at the display answers\n"
    "until the window closes, on the real clock. A script may then also `print display` (the\n"
    "window's children as shown, in the form of `print window`) and `shot FILE` (a PNG).\n";

namespace {

struct AnswerOptions {
  std::string question;
  std::string dir;
  std::string script;
  int questionTime = 600;
  int examTime = 3600;
  bool grading = false;
};

// Whole seconds, 0 or more, into seconds; false for anything else.
bool ParseSeconds(const std::string& text, int& seconds) {
  // Nine digits at most keep the value, up to 999999999, within an int, so std::stoi cannot go out
  // of range. Signs and blanks are refused too, because only digits pass.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  seconds = std::stoi(text);
  return true;
}

bool ParseAnswerOptions(const std::vector<std::string>& args, AnswerOptions& options) {
  static const std::vector<OptionDef> defs = {{"dir", 'd', true},
                                              {"script", 's', true},
                                              {"question-time", 0, true},
                                              {"exam-time", 0, true},
                                              {"grading", 'g', false}};
  // Returns the error text for an option, "" when it is accepted. The last branch serves both time
  // options, so a new option in defs needs a branch of its own above it.
  auto take = [&](const std::string& name, const std::string& value) -> std::string {
    if (name == "grading") {
      options.grading = true;
    } else if (name == "dir") {
      options.dir = value;
    } else if (name == "script") {
      options.script = value;
    } else if (!ParseSeconds(value,
                             name == "question-time" ? options.questionTime : options.examTime)) {
      return "--" + name + " needs whole seconds, not '" + value + "'";
    }
    return "";
  };
  std::vector<std::string> operands;
  if (!ParseCommandLine("examhost answer", args, defs, take, operands)) return false;
  if (operands.size() > 1) {
    std::fprintf(stderr, "examhost answer: unexpected argument %s\n", operands[1].c_str());
    return false;
  }
  if (!operands.empty()) options.question = operands[0];
  // A script may be left out only when there is a display, since otherwise nobody could answer.
  if (options.question.empty() || options.dir.empty() ||
      (options.script.empty() && !HostHasDisplay())) {
    std::fputs("examhost answer: QUESTION.dat, --dir and --script are needed\n", stderr);
    return false;
  }
  return true;
}

// The answering window's own actions: press CAPTION, shot FILE, print window, print display.
void AnsweringWindowAction(const ScriptAction& action) {
  // Looked up afresh for each action, because an earlier action may have closed the window.
  HWND window = FindAnsweringWindow();
  if (action.verb == "press") return PressButton(window, action.args[0]);
  if (action.verb == "shot") return WriteScreenshot(window, action.args[0]);
  // What is left is `print`: "display" shows the children as displayed, any other argument falls
  // through to the plain window listing.
  if (action.args[0] == "display") return PrintDisplay(window);
  PrintWindow(window);
}

void PrintEnd() {
  // Both routes call this after ClearBefExit and the pump, so it shows what survived the closing.
  std::printf("end: answering window %s, spreadsheets running %zu\n",
              FindAnsweringWindow() != nullptr ? "open" : "closed",
              tabrix::excel::om::RunningInstances().size());
  std::fflush(stdout);
}

// The question and the folder in the module's form.
struct ModuleArguments {
  // These strings own the text whose pointers go to Answer. RunAnswer holds them until after
  // ClearBefExit, so they outlive the session.
  std::string question;
  std::string dir;
};

// Answer with a host window of its own; what it returned is printed.
int StartAnswer(const ModuleExports& m, const AnswerOptions& options, const ModuleArguments& paths,
                HWND host) {
  const std::string& question = paths.question;
  const std::string& dir = paths.dir;
  const int rc = m.Answer(host, question.c_str(), dir.c_str(), options.questionTime,
                          options.examTime, 0, options.grading ? 1 : 0);
  // Messages already waiting are handled before the result is printed, so output they cause comes
  // ahead of the "answer" line.
  PumpMessages();
  std::printf("answer %d\n", rc);
  std::fflush(stdout);
  return rc;
}

// The candidate at the display answers until the window closes.
int AnswerAtDisplay(const ModuleExports& m, const AnswerOptions& options,
                    const ModuleArguments& paths) {
  HostWindow host;
  const int rc = StartAnswer(m, options, paths, host.handle());
  // Only an Answer result of 0 counts as success; after any other the wait is skipped, but the
  // closing steps below still run.
  if (rc == 0) RunUntilClosed([] { return FindAnsweringWindow() != nullptr; });
  m.ClearBefExit();
  PumpMessages();
  PrintEnd();
  return rc == 0 ? 0 : 1;
}

}  // namespace

int RunAnswer(const ModuleExports& m, const std::vector<std::string>& args) {
  AnswerOptions options;
  if (!ParseAnswerOptions(args, options)) return 2;
  ModuleArguments paths;
  // The folder is not converted when the question path has already failed.
  if (!ToModulePath(options.question, &paths.question) || !ToModuleFolder(options.dir, &paths.dir)) {
    return 1;
  }
  // Branches off before the virtual clock exists, so a person at the display works in real time.
  if (options.script.empty()) return AnswerAtDisplay(m, options, paths);
  std::vector<ScriptAction> actions;
  try {
    // The whole script is parsed before Answer is called, so a syntax error opens no window.
    actions = ReadScript(options.script, ScriptWindow::kAnswering);
  } catch (const ScriptError& e) {
    std::fprintf(stderr, "examhost answer: %s: %s\n", options.script.c_str(), e.what());
    return 2;
  }
  // The clock and the scripted user must be in place before Answer runs. Locals are destroyed in
  // reverse order, so the host window goes first and the clock last.
  ScopedVirtualClock clock;
  ScriptUser user;
  CScopedUser scoped_user(user);
  ScriptRunner runner(user, AnsweringWindowAction);
  // Answer itself may raise prompts, so the expectations at the head of the script are queued
  // before it starts. The runner later resumes at index first.
  const size_t first = runner.QueueLeadingExpects(actions);
  HostWindow host;
  const int rc = StartAnswer(m, options, paths, host.handle());
  // After a failed Answer no action of the script is run.
  std::string failure = rc != 0 ? "Answer failed" : runner.Run(actions, first, options.script);
  // Leftover expectations count only when nothing else went wrong; after an early stop they would
  // merely hide the real cause.
  if (failure.empty() && user.HasPending()) {
    failure = options.script + ": an expected prompt never came";
  }
  std::string reported = failure;
  // Adds the prompt unless the failure already speaks of an unexpected one. With an empty failure
  // the addition alone makes reported non-empty, so a script that ran to its end still exits with
  // 1.
  if (!user.Unexpected().empty() && failure.find("unexpected") == std::string::npos) {
    reported += " (unexpected prompt: " + user.Unexpected() + ")";
  }
  // Runs after failures as well, and scoped_user is still alive at this point.
  m.ClearBefExit();
  PumpMessages();
  PrintEnd();
  if (reported.empty()) return 0;
  std::fprintf(stderr, "examhost answer: %s\n", reported.c_str());
  return 1;
}
