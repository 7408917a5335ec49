// Parsing of session scripts.
#include "host/author_script.h"

#include <fstream>
#include <map>
#include <sstream>

namespace {

// How the words after the verb are taken: the rest of the line as one text, "TEXT -> ANSWER",
// or words split at blanks (with at least and at most so many).
enum class ArgShape { kText, kExpect, kWords };
// The word limits are read for kWords alone; ArgsOf returns before looking at them for the other
// two shapes.
struct VerbRule {
  ArgShape shape;
  size_t min_words;
  size_t max_words;
};

const std::map<std::string, VerbRule>& Verbs() {
  static const std::map<std::string, VerbRule> verbs = {
      {"choose", {ArgShape::kText, 1, 1}},   {"tick", {ArgShape::kText, 1, 1}},
      {"untick", {ArgShape::kText, 1, 1}},   {"press", {ArgShape::kText, 1, 1}},
      {"type", {ArgShape::kText, 1, 1}},     {"close", {ArgShape::kWords, 0, 0}},
      {"weight", {ArgShape::kWords, 2, 2}},  {"select", {ArgShape::kWords, 1, 1}},
      {"set", {ArgShape::kWords, 3, 3}},     {"call", {ArgShape::kWords, 2, 99}},
      {"print", {ArgShape::kWords, 1, 3}},   {"wait", {ArgShape::kWords, 1, 1}},
      {"expect", {ArgShape::kExpect, 2, 2}}, {"shot", {ArgShape::kText, 1, 1}},
  };
  return verbs;
}

std::string Trim(const std::string& text) {
  // The trimmed set holds the carriage return, so a script saved with CRLF line ends parses like
  // one with LF.
  const size_t first = text.find_first_not_of(" \t\r");
  // A text of blanks has no first character to keep; substr with npos as its start would throw
  // std::out_of_range.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

[[noreturn]] void Fail(int line, const std::string& why) {
  throw ScriptError("line " + std::to_string(line) + ": " + why);
}

std::vector<std::string> ArgsOf(const VerbRule& rule, const std::string& rest, int line) {
  if (rule.shape == ArgShape::kText) {
    if (rest.empty()) Fail(line, "a text is missing");
    return {rest};
  }
  if (rule.shape == ArgShape::kExpect) {
    // The last arrow splits the line, so a question may contain one itself: "a -> b -> OK" waits
    // for "a -> b" and answers "OK".
    const size_t arrow = rest.rfind("->");
    if (arrow == std::string::npos) Fail(line, "expect needs 'TEXT -> ANSWER'");
    return {Trim(rest.substr(0, arrow)), Trim(rest.substr(arrow + 2))};
  }
  std::vector<std::string> words = SplitWords(rest);
  if (words.size() < rule.min_words || words.size() > rule.max_words) {
    Fail(line, "wrong number of arguments");
  }
  return words;
}

// Reading args[0] relies on the print rule's minimum of one word, which ArgsOf has already
// enforced.
bool IsPrintArgs(const std::vector<std::string>& args) {
  return (args[0] == "inspect" && args.size() == 3) || (args[0] == "display" && args.size() == 1);
}

}  // namespace

std::vector<AuthorAction> ParseAuthorScript(const std::string& text) {
  std::vector<AuthorAction> actions;
  std::istringstream in(text);
  int line = 0;
  for (std::string raw; std::getline(in, raw);) {
    // Blank and comment lines are counted too, so the number in an error matches the line in the
    // script file.
    ++line;
    const std::string content = Trim(raw);
    // A "#" counts as a comment at the start of the trimmed line and nowhere else; in "press #1"
    // it belongs to the caption.
    if (content.empty() || content[0] == '#') continue;
    const size_t blank = content.find_first_of(" \t");
    AuthorAction action;
    action.line = line;
    // For a line of one word blank is npos, and substr then takes the whole line as the verb.
    // "weight 2 15" gives the verb "weight" and, through rest, the arguments "2" and "15".
    action.verb = content.substr(0, blank);
    const std::string rest = blank == std::string::npos ? "" : Trim(content.substr(blank));
    auto rule = Verbs().find(action.verb);
    if (rule == Verbs().end()) Fail(line, "unknown action '" + action.verb + "'");
    action.args = ArgsOf(rule->second, rest, line);
    if (action.verb == "print" && !IsPrintArgs(action.args)) {
      Fail(line, "print inspect TARGET PROPS or print display");
    }
    actions.push_back(std::move(action));
  }
  return actions;
}

std::vector<AuthorAction> ReadAuthorScript(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw ScriptError("cannot read " + path);
  std::ostringstream text;
  // An empty file leaves text empty and so yields an empty list of actions, not an error.
  text << in.rdbuf();
  return ParseAuthorScript(text.str());
}
