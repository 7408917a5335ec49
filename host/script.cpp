// Parsing of session scripts.
#include "host/script.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// How the words after the verb are taken: the rest of the line as one text, "TEXT -> ANSWER",
// or words split at blanks (with at least and at most so many).
enum class ArgShape { kText, kExpect, kWords };
// Turns script text into a list of checked actions. ParseScript trims and counts the lines,
// ParseLine finds the verb's rule, ArgsOf cuts up the rest of the line by the rule's shape and
// CheckArgs tests the values. A ScriptError from any of these steps gets its line number in
// ParseScript. Values are parsed here only as a check: the actions keep them as text, and
// ScriptRunner parses them again when it runs them.
struct VerbRule {
  ArgShape shape;
  size_t min_words;
  size_t max_words;
  bool authoring_only;
};

// The word limits are read for kWords alone; the other two shapes have fixed checks of their own
// in ArgsOf. A verb that is not listed here is refused before ScriptRunner can see it.
const std::map<std::string, VerbRule>& Verbs() {
  static const std::map<std::string, VerbRule> verbs = {
      {"select", {ArgShape::kWords, 1, 1, false}},  {"set", {ArgShape::kWords, 3, 3, false}},
      {"call", {ArgShape::kWords, 2, 99, false}},   {"print", {ArgShape::kWords, 1, 3, false}},
      {"wait", {ArgShape::kWords, 1, 1, false}},    {"expect", {ArgShape::kExpect, 2, 2, false}},
      {"press", {ArgShape::kText, 1, 1, false}},    {"choose", {ArgShape::kText, 1, 1, true}},
      {"tick", {ArgShape::kText, 1, 1, true}},      {"untick", {ArgShape::kText, 1, 1, true}},
      {"type", {ArgShape::kText, 1, 1, true}},      {"weight", {ArgShape::kWords, 2, 2, true}},
      {"close", {ArgShape::kWords, 0, 0, true}},    {"drop", {ArgShape::kText, 1, 1, true}},
      {"open", {ArgShape::kText, 1, 1, false}},     {"shot", {ArgShape::kText, 1, 1, false}},
  };
  return verbs;
}

std::string Trim(const std::string& text) {
  // "\r" counts as a blank, so a script with CRLF line ends reads the same.
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string Unquoted(const std::string& text) {
  // The size test keeps a single quote mark from serving as both ends.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    return text.substr(1, text.size() - 2);
  }
  return text;
}

std::vector<std::string> ArgsOf(const VerbRule& rule, const std::string& rest) {
  if (rule.shape == ArgShape::kText) {
    if (rest.empty()) throw ScriptError("a text is missing");
    return {rest};
  }
  if (rule.shape == ArgShape::kExpect) {
    // The last arrow splits, so the text may hold one itself: "a -> b -> OK" gives "a -> b" and
    // "OK". As rest is already trimmed, a line ending in "->" has no " -> " there and is refused
    // if it holds no other.
    const size_t arrow = rest.rfind(" -> ");
    if (arrow == std::string::npos) throw ScriptError("expect TEXT -> ANSWER");
    return {Unquoted(Trim(rest.substr(0, arrow))), Trim(rest.substr(arrow + 4))};
  }
  std::vector<std::string> words = SplitWords(rest);
  // CheckArgs and ScriptRunner index args without testing the size, relying on this check.
  if (words.size() < rule.min_words || words.size() > rule.max_words) {
    throw ScriptError("wrong number of arguments");
  }
  return words;
}

// The checks a verb's arguments need beyond their number.
void CheckArgs(const ScriptAction& action) {
  const std::vector<std::string>& args = action.args;
  if (action.verb == "print") {
    const bool window = args.size() == 1 && (args[0] == "window" || args[0] == "display");
    const bool inspect = args.size() == 3 && args[0] == "inspect";
    if (!window && !inspect) {
      throw ScriptError("print window | print display | print inspect TARGET PROPS");
    }
  } else if (action.verb == "wait" || action.verb == "weight") {
    // Digits only, so "1.5" and "-1" are both refused. For weight this covers the first word, not
    // the second.
    if (args[0].find_first_not_of("0123456789") != std::string::npos) {
      throw ScriptError(action.verb + " takes a whole number");
    }
  } else if (action.verb == "set") {
    // Called for its exception; the value itself is dropped.
    ParseValue(args[2]);
  } else if (action.verb == "call") {
    for (size_t i = 2; i < args.size(); ++i) ParseValue(args[i]);
  }
}

ScriptAction ParseLine(int number, const std::string& content, ScriptWindow window) {
  const size_t blank = content.find_first_of(" \t");
  ScriptAction action;
  action.line = number;
  action.verb = content.substr(0, blank);
  const std::string rest = blank == std::string::npos ? "" : Trim(content.substr(blank));
  auto rule = Verbs().find(action.verb);
  // An authoring verb in an answering script gets the same error as a misspelt one.
  if (rule == Verbs().end() ||
      (rule->second.authoring_only && window != ScriptWindow::kAuthoring)) {
    throw ScriptError("unknown action " + action.verb);
  }
  action.args = ArgsOf(rule->second, rest);
  CheckArgs(action);
  return action;
}

}  // namespace

std::vector<ScriptAction> ParseScript(const std::string& text, ScriptWindow window) {
  std::vector<ScriptAction> actions;
  std::istringstream in(text);
  int number = 0;
  for (std::string raw; std::getline(in, raw);) {
    // Counted before blank lines and "#" comments are skipped, so the numbers agree with the
    // script file.
    ++number;
    const std::string content = Trim(raw);
    if (content.empty() || content[0] == '#') continue;
    try {
      actions.push_back(ParseLine(number, content, window));
    } catch (const ScriptError& e) {
      throw ScriptError("line " + std::to_string(number) + ": " + e.what());
    }
  }
  return actions;
}

std::vector<ScriptAction> ReadScript(const std::string& path, ScriptWindow window) {
  std::ifstream in(path);
  if (!in) throw ScriptError("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return ParseScript(text.str(), window);
}

// Each quote mark flips the quoted state and stays in the word: a "b c" d gives three words, the
// second still in its quotes. ParseValue needs them to tell the text "12" from the number 12. A
// run of blanks makes no empty word, while "" survives as a word of two characters.
std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if ((c == ' ' || c == '\t') && !quoted) {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  // An odd number of quote marks leaves the last one open.
  if (quoted) throw ScriptError("unterminated string");
  if (!word.empty()) words.push_back(word);
  return words;
}

VARIANT ParseValue(const std::string& word) {
  if (word == "true" || word == "false") return VARIANT::Bool(word == "true");
  if (word == "null") return VARIANT::Null();
  if (word.size() >= 2 && word.front() == '"' && word.back() == '"') {
    return VARIANT::BstrUtf8(word.substr(1, word.size() - 2));
  }
  char* end = nullptr;
  // A ".", "e" or "E" selects the floating-point form: 12 becomes an I4, 12.0 and 1e3 become R8. A
  // plain word such as hello also lands there, but strtod stops at its first letter and the word
  // is refused.
  if (word.find_first_of(".eE") == std::string::npos) {
    const long number = std::strtol(word.c_str(), &end, 10);
    // strtol accepts an empty word with end at its terminator, so emptiness is tested separately.
    if (!word.empty() && *end == '\0') return VARIANT::I4(static_cast<LONG>(number));
  } else {
    const double number = std::strtod(word.c_str(), &end);
    if (*end == '\0') return VARIANT::R8(number);
  }
  throw ScriptError("bad value " + word + " (a number, true, false, \"text\" or null)");
}
