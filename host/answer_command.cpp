// `examhost answer`: options, the host window that receives the notifications, the message
// pump and the run of the script.
#include "host/answer_command.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "host/host_display.h"
#include "host/session_script.h"
#include "host/session_window.h"
#include "platform/com/dispatch_exception.h"
#include "platform/excel/object_model/instance.h"
#include "platform/win/message.h"
#include "platform/win/paths.h"
#include "platform/win/text.h"
#include "platform/win/user.h"
#include "tools/member_path.h"

const char* const kAnswerSynopsis =
    "QUESTION.dat --dir DIR [--question-time S] [--exam-time S] [--grading] [--script FILE]";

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

constexpr UINT kHostNotify = WM_USER + 1;
constexpr WPARAM kResultEvent = 3;
constexpr size_t kResultPathOffset = 8;

struct AnswerOptions {
  std::string question;
  std::string dir;
  std::string script;
  int questionTime = 600;
  int examTime = 3600;
  bool grading = false;
};

bool ParseAnswerOptions(const std::vector<std::string>& args, AnswerOptions& options) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--grading") {
      options.grading = true;
    } else if (arg == "--dir" && hasValue) {
      options.dir = args[++i];
    } else if (arg == "--script" && hasValue) {
      options.script = args[++i];
    } else if (arg == "--question-time" && hasValue) {
      options.questionTime = std::atoi(args[++i].c_str());
    } else if (arg == "--exam-time" && hasValue) {
      options.examTime = std::atoi(args[++i].c_str());
    } else if (arg.rfind("--", 0) != 0 && options.question.empty()) {
      options.question = arg;
    } else {
      std::fprintf(stderr, "examhost answer: unexpected argument %s\n", arg.c_str());
      return false;
    }
  }
  if (options.question.empty() || options.dir.empty() ||
      (options.script.empty() && !HostHasDisplay())) {
    std::fputs("examhost answer: QUESTION.dat, --dir and --script are needed\n", stderr);
    return false;
  }
  return true;
}

std::string ModulePathOf(const std::string& user_path) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(user_path, ec);
  return LinuxToModulePath(ec ? user_path : absolute.string());
}

std::string UserPathOf(const char* module_path) {
  std::string linux_path;
  if (ModuleToLinuxPath(module_path, &linux_path)) return linux_path;
  return GbkToUtf8(module_path);
}

void PrintResultBlock(const char* block) {
  std::int32_t score = 0;
  std::memcpy(&score, block, sizeof score);
  const char* path = block + kResultPathOffset;
  const char* report = path + std::strlen(path) + 1;
  std::printf("notify 3 %d %s\n", score, UserPathOf(path).c_str());
  std::string line;
  for (const char* c = report;; ++c) {
    if (*c == '\n' || *c == '\0') {
      std::printf("  %s\n", GbkToUtf8(line).c_str());
      line.clear();
      if (*c == '\0') break;
    } else {
      line += *c;
    }
  }
}

LRESULT HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != kHostNotify) return DefWindowProcA(hwnd, msg, wParam, lParam);
  const WPARAM event = wParam >> 24;
  const char* data = reinterpret_cast<const char*>(lParam);
  if (event == kResultEvent && data != nullptr) {
    PrintResultBlock(data);
  } else {
    std::printf("notify %u %s\n", static_cast<unsigned>(event),
                data != nullptr ? GbkToUtf8(data).c_str() : "");
  }
  std::fflush(stdout);
  return 0;
}

// The host's own window, which the module reports to.
class HostWindow {
 public:
  HostWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = HostProc;
    wc.lpszClassName = "ExamHostWindow";
    RegisterClassA(&wc);
    hwnd_ = CreateWindowExA(0, "ExamHostWindow", "examhost", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                            nullptr, nullptr);
  }
  ~HostWindow() {
    DestroyWindow(hwnd_);
    UnregisterClassA("ExamHostWindow", nullptr);
  }
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;
  HWND handle() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
};

void PumpWaitingMessages() {
  MSG msg{};
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  ServeHostDisplay();
}

// Runs the script's lines; "" when all ran, else why it stopped.
std::string RunScript(const std::vector<ScriptLine>& lines, SessionRunner& runner,
                      const SessionUser& user, const std::string& script) {
  for (const ScriptLine& line : lines) {
    std::string failure;
    try {
      runner.Run(line);
    } catch (const ScriptError& e) {
      failure = e.what();
    } catch (const CDispatchException& e) {
      failure = e.ToString();
    } catch (const MemberPathError& e) {
      failure = e.what();
    } catch (const CUnexpectedPrompt&) {
      // The text is in the user's record below.
    }
    if (!user.Unexpected().empty()) failure = "unexpected prompt: " + user.Unexpected();
    if (!failure.empty()) return script + ":" + std::to_string(line.number) + ": " + failure;
  }
  return user.HasPending() ? script + ": an expected prompt never came" : "";
}

void PrintEnd() {
  std::printf("end: answering window %s, spreadsheets running %zu\n",
              FindAnsweringWindow() != nullptr ? "open" : "closed",
              tabrix::excel::om::RunningInstances().size());
  std::fflush(stdout);
}

// The candidate at the display answers until the window closes.
int AnswerAtDisplay(const ModuleExports& m, const AnswerOptions& options) {
  HostWindow host;
  const std::string question = ModulePathOf(options.question);
  std::string dir = ModulePathOf(options.dir);
  if (dir.back() != '\\') dir += '\\';
  const int rc = m.Answer(host.handle(), question.c_str(), dir.c_str(), options.questionTime,
                          options.examTime, 0, options.grading ? 1 : 0);
  std::printf("answer %d\n", rc);
  std::fflush(stdout);
  if (rc == 0) RunUntilClosed([] { return FindAnsweringWindow() != nullptr; });
  m.ClearBefExit();
  PumpWaitingMessages();
  PrintEnd();
  return rc == 0 ? 0 : 1;
}

}  // namespace

int RunAnswer(const ModuleExports& m, const std::vector<std::string>& args) {
  AnswerOptions options;
  if (!ParseAnswerOptions(args, options)) return 2;
  if (options.script.empty()) return AnswerAtDisplay(m, options);
  std::vector<ScriptLine> lines;
  try {
    lines = ReadSessionScript(options.script);
  } catch (const ScriptError& e) {
    std::fprintf(stderr, "examhost answer: %s: %s\n", options.script.c_str(), e.what());
    return 2;
  }
  ScopedVirtualClock clock;
  SessionUser user;
  CScopedUser scoped_user(user);
  HostWindow host;
  const std::string question = ModulePathOf(options.question);
  std::string dir = ModulePathOf(options.dir);
  if (dir.back() != '\\') dir += '\\';
  const int rc = m.Answer(host.handle(), question.c_str(), dir.c_str(), options.questionTime,
                          options.examTime, 0, options.grading ? 1 : 0);
  PumpWaitingMessages();
  std::printf("answer %d\n", rc);
  std::fflush(stdout);
  std::string failure;
  if (rc != 0) {
    failure = "Answer failed";
  } else {
    SessionRunner runner(user, clock.clock(), PumpWaitingMessages);
    failure = RunScript(lines, runner, user, options.script);
  }
  if (!user.Unexpected().empty() && failure.find("unexpected") == std::string::npos) {
    failure += " (unexpected prompt: " + user.Unexpected() + ")";
  }
  m.ClearBefExit();
  PumpWaitingMessages();
  PrintEnd();
  if (failure.empty()) return 0;
  std::fprintf(stderr, "examhost answer: %s\n", failure.c_str());
  return 1;
}
