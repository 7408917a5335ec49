// The author and edit commands: the host window, the scripted teacher and the run of a script.
#include "host/author_command.h"

#include <cstdio>
#include <functional>
#include <map>
#include <optional>

#include "host/author_window.h"
#include "host/host_display.h"
#include "host/host_window.h"
#include "host/module_paths.h"
#include "host/script.h"
#include "host/script_runner.h"
#include "host/script_user.h"
#include "host/window_actions.h"
#include "platform/win/user.h"
#include "tools/command_options.h"

namespace {

// Answers everything as closing without more ado: No where offered, else the default button;
// dialogs and menus cancelled. Used to let go after a failed run.
class DismissingUser : public IUser {
 public:
  int AskMessageBox(HWND, const std::string&, const std::string&, UINT type) override {
    for (int button : MessageBoxButtons(type)) {
      if (button == IDNO) return IDNO;
    }
    return MessageBoxDefaultButton(type);
  }
  std::optional<std::string> AskFileName(const FILEDIALOGREQUEST&) override { return {}; }
  std::optional<std::string> AskText(const INPUTREQUEST&) override { return {}; }
  std::optional<FONTCHOICE> AskFont(const FONTREQUEST&) override { return {}; }
  std::optional<OBJECTCHOICE> AskObject(const OBJECTREQUEST&) override { return {}; }
  UINT AskMenuChoice(const POPUPMENUREQUEST&) override { return 0; }
};

// The authoring window's own actions.
void AuthoringWindowAction(const ScriptAction& action) {
  const std::vector<std::string>& a = action.args;
  const std::string& verb = action.verb;
  const AuthoringWindow window = AuthoringWindow::Find();
  if (verb == "choose") return window.Choose(a[0]);
  if (verb == "tick" || verb == "untick") return window.Tick(a[0], verb == "tick");
  if (verb == "press") return window.Press(a[0]);
  if (verb == "drop") return window.Drop(a[0]);
  if (verb == "weight") return window.Weight(std::stoi(a[0]), a[1]);
  if (verb == "type") return window.Type(a[0]);
  if (verb == "close") return window.Close();
  if (verb == "shot") return WriteScreenshot(window.handle(), a[0]);
  if (a[0] == "display") return PrintDisplay(window.handle());
  window.Print();
}

// Ends the run as the host does before it exits; after a failure the rest is dismissed.
void LetGo(const ModuleExports& module, bool failed) {
  DismissingUser dismissing;
  std::optional<CScopedUser> scoped;
  if (failed) scoped.emplace(dismissing);
  module.ClearBefExit();
  PumpMessages();
}

// Runs the script around start (the export that opens the window): the expectations before
// the first action are queued first, so that what the export itself asks can be answered.
int RunSession(const ModuleExports& module, const std::string& script_path, const char* name,
               const std::function<int(HWND)>& start) {
  std::vector<ScriptAction> actions;
  try {
    actions = ReadScript(script_path, ScriptWindow::kAuthoring);
  } catch (const ScriptError& e) {
    std::fprintf(stderr, "examhost: %s: %s\n", script_path.c_str(), e.what());
    return 2;
  }
  ScriptUser user;
  CScopedUser scoped(user);
  ScriptRunner runner(user, AuthoringWindowAction, true);
  const size_t first = runner.QueueLeadingExpects(actions);
  std::string failure;
  {
    HostWindow host;
    if (start(host.handle()) == 0) failure = std::string(name) + " returned 0";
    PumpMessages();
    if (!user.Unexpected().empty()) failure = "unexpected prompt: " + user.Unexpected();
    if (failure.empty()) failure = runner.Run(actions, first, script_path);
    LetGo(module, !failure.empty());
    if (failure.empty() && !user.Unexpected().empty()) {
      failure = "unexpected prompt: " + user.Unexpected();
    }
    if (failure.empty() && user.HasPending()) failure = "an expected prompt never came";
  }
  std::fflush(stdout);
  if (failure.empty()) return 0;
  std::fprintf(stderr, "examhost %s: %s\n", name, failure.c_str());
  return 1;
}

// The teacher at the display works until the authoring window closes.
int RunAtDisplay(const ModuleExports& module, const char* name,
                 const std::function<int(HWND)>& start) {
  bool opened = false;
  {
    HostWindow host;
    opened = start(host.handle()) != 0;
    if (opened) RunUntilClosed(AuthoringWindow::IsOpen);
    module.ClearBefExit();
    PumpMessages();
  }
  std::fflush(stdout);
  if (opened) return 0;
  std::fprintf(stderr, "examhost %s: %s returned 0\n", name, name);
  return 1;
}

// Runs the script, or without one lets the person at the display work.
int RunSessionOrDisplay(const ModuleExports& module,
                        const std::map<std::string, std::string>& options, const char* command,
                        const char* name, const std::function<int(HWND)>& start) {
  const auto script = options.find("script");
  if (script != options.end()) return RunSession(module, script->second, name, start);
  if (HostHasDisplay()) return RunAtDisplay(module, name, start);
  std::fprintf(stderr, "examhost %s: --script FILE is required\n", command);
  return 2;
}

// The options of args by their long names, and the operands; false (with the message written)
// for a usage mistake or when the operands are not operand_count.
bool Options(const char* program, const std::vector<std::string>& args, size_t operand_count,
             std::map<std::string, std::string>& options, std::vector<std::string>& operands) {
  static const std::vector<OptionDef> defs = {
      {"questions", 'q', true}, {"descriptions", 'd', true}, {"script", 's', true}};
  auto take = [&](const std::string& name, const std::string& value) -> std::string {
    if (operand_count != 0 && name == "questions") return "--questions is for a new question";
    options[name] = value;
    return "";
  };
  if (!ParseCommandLine(program, args, defs, take, operands)) return false;
  if (operands.size() == operand_count) return true;
  if (operands.size() < operand_count) {
    std::fprintf(stderr, "%s: QUESTION.dat is required\n", program);
  } else {
    std::fprintf(stderr, "%s: unexpected argument %s\n", program,
                 operands[operand_count].c_str());
  }
  return false;
}

// The module form of the folder option name names, "" when it is not given; false (the reason
// on standard error) for a path the module cannot be given.
bool OptionalFolder(const std::map<std::string, std::string>& options, const char* name,
                    std::string& folder) {
  const auto given = options.find(name);
  return given == options.end() || ToModuleFolder(given->second, &folder);
}

}  // namespace

int RunAuthor(const ModuleExports& module, const std::vector<std::string>& args) {
  std::map<std::string, std::string> options;
  std::vector<std::string> operands;
  if (!Options("examhost author", args, 0, options, operands)) return 2;
  std::string questions;
  std::string descriptions;
  if (!OptionalFolder(options, "questions", questions) ||
      !OptionalFolder(options, "descriptions", descriptions)) {
    return 1;
  }
  return RunSessionOrDisplay(module, options, "author", "SetTQ", [&](HWND host) {
    return module.SetTQ(host, questions.c_str(), descriptions.c_str(), "");
  });
}

int RunEdit(const ModuleExports& module, const std::vector<std::string>& args) {
  std::map<std::string, std::string> options;
  std::vector<std::string> operands;
  if (!Options("examhost edit", args, 1, options, operands)) return 2;
  std::string question;
  std::string descriptions;
  if (!ToModulePath(operands[0], &question) ||
      !OptionalFolder(options, "descriptions", descriptions)) {
    return 1;
  }
  return RunSessionOrDisplay(module, options, "edit", "EditDatFile", [&](HWND host) {
    return module.EditDatFile(host, question.c_str(),
                              descriptions.empty() ? nullptr : descriptions.c_str());
  });
}
