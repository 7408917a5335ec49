// The session script of examhost author and examhost edit: one action a line, "#" starts a
// comment. Window actions: choose CATEGORY, tick SUBITEM, untick SUBITEM, press CAPTION,
// weight ROW N, type TEXT, close. Spreadsheet actions: select SHEET!RANGE, set TARGET
// MEMBER.PATH VALUE, call TARGET MEMBER.PATH ARGS..., print inspect TARGET PROPS, wait SECONDS.
// expect TEXT -> ANSWER queues the answer to the next question the module asks.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

struct AuthorAction {
  int line = 0;
  std::string verb;               // the first word
  std::vector<std::string> args;  // the words after it; one word for the texts of choose,
                                  // tick, untick, press and type; two for expect
};

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses a script (UTF-8); throws ScriptError naming the line of the first fault.
std::vector<AuthorAction> ParseAuthorScript(const std::string& text);
// Reads and parses the script file at path.
std::vector<AuthorAction> ReadAuthorScript(const std::string& path);
