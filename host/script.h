// Session scripts: the part a person plays in a run of examhost, one action a line (the language
// is described in docs/session-scripts.md). The answering and the authoring window share the
// language; each has window actions of its own. Parsing checks every line before anything runs.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/com/variant.h"

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The window a script plays at: it decides which window actions the script may use.
enum class ScriptWindow { kAnswering, kAuthoring };

struct ScriptAction {
  int line = 0;
  std::string verb;               // the first word
  std::vector<std::string> args;  // one text for choose, tick, untick, press and type; TEXT and
                                  // ANSWER for expect; the words after the verb otherwise
};

// Parses a UTF-8 script; throws ScriptError naming the line of the first fault.
std::vector<ScriptAction> ParseScript(const std::string& text, ScriptWindow window);
// Reads and parses the script file at path.
std::vector<ScriptAction> ReadScript(const std::string& path, ScriptWindow window);

// Splits arguments at blanks; "double-quoted words" keep their blanks (and their quotes).
std::vector<std::string> SplitWords(const std::string& text);
// A script value: a number, true/false, "text" or null; throws ScriptError.
VARIANT ParseValue(const std::string& word);
