// The author and edit commands: the host window, the scripted teacher and the run of a script.
#include "host/author_command.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

#include "host/author_script.h"
#include "host/author_sheet.h"
#include "host/author_window.h"
#include "host/host_display.h"
#include "platform/win/clock.h"
#include "platform/win/message.h"
#include "platform/win/paths.h"
#include "platform/win/text.h"
#include "platform/win/user_scripted.h"
#include "platform/win/window.h"

namespace {

constexpr const char* kHostClass = "ExamHostWindow";

std::string ModulePath(const std::string& user_path) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(user_path, ec);
  return LinuxToModulePath(ec ? user_path : absolute.string());
}

std::string ModuleFolder(const std::string& user_path) {
  std::string folder = ModulePath(user_path);
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder;
}

// The data of a notification: the name of a saved question, the two paths of a test run.
std::string NotificationData(WPARAM wParam, LPARAM lParam) {
  if (lParam == 0) return "";
  const char* text = reinterpret_cast<const char*>(lParam);
  std::string data = GbkToUtf8(text);
  if ((wParam >> 24) == 254) data += " " + GbkToUtf8(text + std::strlen(text) + 1);
  return data;
}

LRESULT HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_USER + 1) return DefWindowProcA(hwnd, msg, wParam, lParam);
  std::printf("notify %u %s\n", static_cast<unsigned>(wParam >> 24),
              NotificationData(wParam, lParam).c_str());
  std::fflush(stdout);
  return 0;
}

HWND CreateHostWindow() {
  WNDCLASSA wc{};
  if (!GetClassInfoA(nullptr, kHostClass, &wc)) {
    wc.lpfnWndProc = HostProc;
    wc.lpszClassName = kHostClass;
    RegisterClassA(&wc);
  }
  return CreateWindowExA(0, kHostClass, "examhost", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                         nullptr);
}

// The scripted teacher: the script's expectations, and the first question that surprised it.
class ScriptUser : public IUser {
 public:
  void Expect(const std::string& text, const std::string& answer) {
    static const std::map<std::string, int> buttons = {
        {"OK", IDOK}, {"Cancel", IDCANCEL}, {"Yes", IDYES}, {"No", IDNO}};
    auto button = buttons.find(answer);
    if (button != buttons.end()) {
      scripted_.ExpectMessageBox(Utf8ToGbk(text), button->second);
    } else {
      scripted_.ExpectInput(Utf8ToGbk(text), Utf8ToGbk(answer));
    }
  }
  const std::optional<std::string>& Surprise() const { return surprise_; }
  size_t Pending() const { return scripted_.Pending(); }

  int AskMessageBox(HWND owner, const std::string& text, const std::string& caption,
                    UINT type) override {
    return Guard(text, [&] { return scripted_.AskMessageBox(owner, text, caption, type); });
  }
  std::optional<std::string> AskFileName(const FILEDIALOGREQUEST& request) override {
    return Guard(request.strTitle, [&] { return scripted_.AskFileName(request); });
  }
  std::optional<std::string> AskText(const INPUTREQUEST& request) override {
    return Guard(request.strPrompt, [&] { return scripted_.AskText(request); });
  }
  std::optional<FONTCHOICE> AskFont(const FONTREQUEST& request) override {
    return Guard("font dialog", [&] { return scripted_.AskFont(request); });
  }
  std::optional<OBJECTCHOICE> AskObject(const OBJECTREQUEST& request) override {
    return Guard("object dialog", [&] { return scripted_.AskObject(request); });
  }
  UINT AskMenuChoice(const POPUPMENUREQUEST& request) override {
    return Guard("popup menu", [&] { return scripted_.AskMenuChoice(request); });
  }

 private:
  template <typename Ask>
  auto Guard(const std::string& gbk_text, Ask ask) -> decltype(ask()) {
    try {
      return ask();
    } catch (const CUnexpectedPrompt&) {
      // The module may catch what it is thrown; the run fails all the same.
      if (!surprise_) surprise_ = GbkToUtf8(gbk_text);
      throw;
    }
  }

  CScriptedUser scripted_;
  std::optional<std::string> surprise_;
};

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

// Lets time pass with the windows alive on the display: what a person does meanwhile counts,
// and what the module asks meanwhile is asked of that person.
void ServeFor(DWORD ms) {
  CScopedUser person(*HostDisplayUser());
  const DWORD end = GetTickCount() + ms;
  while (static_cast<int>(end - GetTickCount()) > 0) {
    PumpMessages();
    Sleep(10);
  }
}

void RunAction(const AuthorAction& action, ScriptUser& user) {
  const std::vector<std::string>& a = action.args;
  const std::string& verb = action.verb;
  if (verb == "expect") return user.Expect(a[0], a[1]);
  if (verb == "select") return SelectRange(a[0]);
  if (verb == "set") return SetMember(a[0], a[1], a[2]);
  if (verb == "call") return CallMember(a[0], a[1], {a.begin() + 2, a.end()});
  if (verb == "print" && a[0] == "display") return PrintDisplay(AuthoringWindow::Find().handle());
  if (verb == "print") {
    std::fputs(InspectMembers(a[1], a[2]).c_str(), stdout);
    return;
  }
  if (verb == "shot") return WriteScreenshot(AuthoringWindow::Find().handle(), a[0]);
  if (verb == "wait") {
    const auto ms = static_cast<DWORD>(std::stod(a[0]) * 1000);
    if (HostHasDisplay()) return ServeFor(ms);
    Sleep(ms);
    return;
  }
  const AuthoringWindow window = AuthoringWindow::Find();
  if (verb == "choose") return window.Choose(a[0]);
  if (verb == "tick" || verb == "untick") return window.Tick(a[0], verb == "tick");
  if (verb == "press") return window.Press(a[0]);
  if (verb == "weight") return window.Weight(std::stoi(a[0]), a[1]);
  if (verb == "type") return window.Type(a[0]);
  if (verb == "close") return window.Close();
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
  std::vector<AuthorAction> actions;
  try {
    actions = ReadAuthorScript(script_path);
  } catch (const ScriptError& e) {
    std::fprintf(stderr, "examhost: %s: %s\n", script_path.c_str(), e.what());
    return 2;
  }
  ScriptUser user;
  CScopedUser scoped(user);
  size_t next = 0;
  for (; next < actions.size() && actions[next].verb == "expect"; ++next) {
    RunAction(actions[next], user);
  }
  HWND host = CreateHostWindow();
  std::string failure;
  try {
    if (start(host) == 0) failure = std::string(name) + " returned 0";
    PumpMessages();
    for (; failure.empty() && next < actions.size(); ++next) {
      RunAction(actions[next], user);
      PumpMessages();
      if (user.Surprise()) break;
    }
  } catch (const CUnexpectedPrompt&) {
  } catch (const std::exception& e) {
    failure = "line " + std::to_string(actions[next].line) + ": " + e.what();
  }
  if (user.Surprise()) failure = "unexpected prompt: " + *user.Surprise();
  LetGo(module, !failure.empty());
  if (failure.empty() && user.Surprise()) failure = "unexpected prompt: " + *user.Surprise();
  if (failure.empty() && user.Pending() != 0) failure = "an expected prompt never came";
  DestroyWindow(host);
  std::fflush(stdout);
  if (failure.empty()) return 0;
  std::fprintf(stderr, "examhost %s: %s\n", name, failure.c_str());
  return 1;
}

// The teacher at the display works until the authoring window closes.
int RunAtDisplay(const ModuleExports& module, const char* name,
                 const std::function<int(HWND)>& start) {
  HWND host = CreateHostWindow();
  const bool opened = start(host) != 0;
  if (opened) RunUntilClosed(AuthoringWindow::IsOpen);
  module.ClearBefExit();
  PumpMessages();
  DestroyWindow(host);
  std::fflush(stdout);
  if (opened) return 0;
  std::fprintf(stderr, "examhost %s: %s returned 0\n", name, name);
  return 1;
}

// Runs the script, or without one lets the person at the display work.
int RunSessionOrDisplay(const ModuleExports& module, const std::map<std::string, std::string>& options,
                        const char* command, const char* name,
                        const std::function<int(HWND)>& start) {
  const auto script = options.find("script");
  if (script != options.end()) return RunSession(module, script->second, name, start);
  if (HostHasDisplay()) return RunAtDisplay(module, name, start);
  std::fprintf(stderr, "examhost %s: --script FILE is required\n", command);
  return 2;
}

// The value of each --name option of args; throws std::invalid_argument for anything else.
std::map<std::string, std::string> Options(const std::vector<std::string>& args, size_t first) {
  std::map<std::string, std::string> options;
  for (size_t i = first; i < args.size(); i += 2) {
    if (args[i].rfind("--", 0) != 0 || i + 1 >= args.size()) {
      throw std::invalid_argument("unexpected argument " + args[i]);
    }
    options[args[i].substr(2)] = args[i + 1];
  }
  return options;
}

}  // namespace

int RunAuthor(const ModuleExports& module, const std::vector<std::string>& args) {
  std::map<std::string, std::string> options;
  try {
    options = Options(args, 0);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "examhost author: %s\n", e.what());
    return 2;
  }
  const std::string questions =
      options.count("questions") ? ModuleFolder(options["questions"]) : "";
  const std::string descriptions =
      options.count("descriptions") ? ModuleFolder(options["descriptions"]) : "";
  return RunSessionOrDisplay(module, options, "author", "SetTQ", [&](HWND host) {
    return module.SetTQ(host, questions.c_str(), descriptions.c_str(), "");
  });
}

int RunEdit(const ModuleExports& module, const std::vector<std::string>& args) {
  std::map<std::string, std::string> options;
  try {
    if (args.empty()) throw std::invalid_argument("QUESTION.dat is required");
    options = Options(args, 1);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "examhost edit: %s\n", e.what());
    return 2;
  }
  const std::string question = ModulePath(args[0]);
  const std::string descriptions =
      options.count("descriptions") ? ModuleFolder(options["descriptions"]) : "";
  return RunSessionOrDisplay(module, options, "edit", "EditDatFile", [&](HWND host) {
    return module.EditDatFile(host, question.c_str(),
                              descriptions.empty() ? nullptr : descriptions.c_str());
  });
}
