// Reading and running session scripts.
#include "host/session_script.h"

#include <fstream>

#include "host/host_display.h"
#include "host/session_window.h"
#include "platform/win/message.h"

namespace {

// Reads a script into ScriptLines and runs them one at a time. ReadSessionScript passes each line
// through CheckLine before it returns the list, so a syntax fault found there stops the script
// before its first action. SessionRunner::Run picks the action by verb and then pumps, so that
// messages left waiting are handled before the next line. The runner's methods index words and
// search for the arrow without testing again, so a new verb needs its rule in CheckLine as well as
// its branch in Run. An expect line has to come before the action that raises its prompt.
const char* const kVerbs[] = {"select", "set",   "call",  "press", "wait",
                              "expect", "print", "shot"};

// The number of arguments a verb needs at least, and whether their syntax is wrong.
void CheckLine(const ScriptLine& line) {
  bool known = false;
  for (const char* verb : kVerbs) known = known || line.verb == verb;
  if (!known) throw ScriptError("unknown action " + line.verb);
  // Throws on an unclosed quote, whatever the verb, so an expect text with an odd number of quotes
  // is refused too.
  const std::vector<std::string> words = SplitWords(line.rest);
  const size_t needed = line.verb == "set"                            ? 3
                        : line.verb == "call" || line.verb == "print" ? 2
                                                                      : 1;
  // These two forms have one word, fewer than the two asked of other print lines, so they leave
  // before the count.
  if (line.verb == "print" && !words.empty() && (words[0] == "window" || words[0] == "display")) {
    return;
  }
  if (words.size() < needed) throw ScriptError(line.verb + " needs more arguments");
  if (line.verb == "expect" && line.rest.find(" -> ") == std::string::npos) {
    throw ScriptError("expect TEXT -> ANSWER");
  }
  // Digits alone are let through, so std::stoull in Wait meets no sign, fraction or unit.
  if (line.verb == "wait" && line.rest.find_first_not_of("0123456789") != std::string::npos) {
    throw ScriptError("wait takes whole seconds");
  }
  // Called for its exception alone; the value is parsed again when the line runs.
  if (line.verb == "set") ParseValue(words[2]);
}

std::string Trimmed(const std::string& text) {
  // Dropping \r lets files with CRLF line ends read the same. For two spaces, press OK and a \r,
  // first is 2 and the last kept index 9, so 8 characters remain.
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::vector<ScriptLine> ReadSessionScript(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw ScriptError("cannot read " + path);
  std::vector<ScriptLine> lines;
  std::string text;
  // The counter also advances on skipped blank and comment lines, so the number in an error is the
  // line's place in the file.
  for (int number = 1; std::getline(in, text); ++number) {
    text = Trimmed(text);
    if (text.empty() || text[0] == '#') continue;
    ScriptLine line;
    line.number = number;
    const size_t space = text.find(' ');
    line.verb = text.substr(0, space);
    line.rest = space == std::string::npos ? "" : Trimmed(text.substr(space + 1));
    try {
      CheckLine(line);
    } catch (const ScriptError& e) {
      throw ScriptError("line " + std::to_string(number) + ": " + e.what());
    }
    lines.push_back(line);
  }
  return lines;
}

// The user and the clock are held by reference and must outlive the runner.
SessionRunner::SessionRunner(SessionUser& user, VirtualClock& clock, std::function<void()> pump)
    : user_(user), clock_(clock), pump_(std::move(pump)) {}

void SessionRunner::Run(const ScriptLine& line) {
  if (line.verb == "press") {
    PressButton(FindAnsweringWindow(), line.rest);
  } else if (line.verb == "wait") {
    Wait(line.rest);
  } else if (line.verb == "expect") {
    Expect(line.rest);
  } else if (line.verb == "print") {
    Print(line.rest);
  } else if (line.verb == "shot") {
    Shot(line.rest);
  } else {
    // Reached by select, set and call; any verb without a branch above would land here and be run
    // as call.
    ActOnSpreadsheet(line);
  }
  pump_();
}

void SessionRunner::Wait(const std::string& seconds) {
  const std::uint64_t until = clock_.NowMs() + std::stoull(seconds) * 1000;
  while (clock_.NowMs() < until) {
    // Pumping comes before the window is looked up, since a handled message may open or close it.
    pump_();
    if (FindAnsweringWindow() == nullptr) {
      clock_.Advance(until - clock_.NowMs());  // no window, no timer: time just passes
      break;
    }
    // With the virtual clock the wait for the next tick of the window's timer is instant.
    MSG msg{};
    // GetMessageA gives 0 for WM_QUIT and -1 for an error; either ends the wait early.
    if (GetMessageA(&msg, nullptr, 0, 0) <= 0) break;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void SessionRunner::Expect(const std::string& rest) {
  // The last arrow splits the line, so the text may contain one but the answer may not: "A -> B"
  // -> OK expects A -> B and answers OK. An empty answer cannot occur, because trimming takes the
  // arrow's final space and CheckLine then finds no arrow.
  const size_t arrow = rest.rfind(" -> ");
  std::string text = rest.substr(0, arrow);
  // Quotes come off only when they enclose the whole text, so a final '*' has to stand inside
  // them.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    text = text.substr(1, text.size() - 2);
  }
  user_.Expect(text, rest.substr(arrow + 4));
}

void SessionRunner::Print(const std::string& rest) {
  const std::vector<std::string> words = SplitWords(rest);
  if (words[0] == "window") {
    PrintWindow(FindAnsweringWindow());
  } else if (words[0] == "display") {
    try {
      PrintDisplay(FindAnsweringWindow());
    } catch (const std::runtime_error& e) {
      throw ScriptError(e.what());
    }
  } else if (words[0] == "inspect" && words.size() == 3) {
    SpreadsheetActions().PrintInspect(words[1], words[2]);
  } else {
    throw ScriptError("print window | print display | print inspect TARGET PROPS");
  }
}

void SessionRunner::Shot(const std::string& path) {
  try {
    // The whole rest of the line is the path, so spaces need no quotes, and quotes would become
    // part of the name.
    WriteScreenshot(FindAnsweringWindow(), path);
  } catch (const std::runtime_error& e) {
    throw ScriptError(e.what());
  }
}

void SessionRunner::ActOnSpreadsheet(const ScriptLine& line) {
  const std::vector<std::string> words = SplitWords(line.rest);
  // Built anew for each action, so the running spreadsheet is looked up each time.
  SpreadsheetActions spreadsheet;
  if (line.verb == "select") {
    spreadsheet.Select(words[0]);
  } else if (line.verb == "set") {
    spreadsheet.Set(words[0], words[1], ParseValue(words[2]));
  } else {
    std::vector<VARIANT> args;
    // Words 0 and 1 are target and member path; values start at 2.
    for (size_t i = 2; i < words.size(); ++i) args.push_back(ParseValue(words[i]));
    spreadsheet.Call(words[0], words[1], args);
  }
}
