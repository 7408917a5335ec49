// GNU-style parsing of a subcommand's arguments through getopt_long: `--opt=value`,
// `--opt value`, short options (`-j 4`, `-j4`, `-o DIR`), options after operands, `--` ending
// the options, and getopt's own messages for unknown options and missing values.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct OptionDef {
  const char* name;      // the long name, without "--"
  char shortName;        // 0 when the option has no short form
  bool takesValue;
};

// Called with the long name of each option met, in order, and its value ("" for a flag).
// Returns "" to go on, otherwise the usage error to report.
using OptionHandler = std::function<std::string(const std::string& name, const std::string& value)>;

// Parses args (those after the subcommand). program names the messages ("tabrix grade").
// Operands go to operands, in order. On a usage error the message has been written to
// standard error (by getopt or, for the handler's errors, here) and false is returned.
bool ParseCommandLine(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<OptionDef>& defs, const OptionHandler& handle,
                      std::vector<std::string>& operands);
