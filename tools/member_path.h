// Member paths as the module calls them: "Font.Bold", "Borders.Item(1).LineStyle",
// "Hyperlinks.Item(1).Address", "Sheets.Item(\"Data\").Name". Each step is a property read
// with optional arguments (integers, decimals or double-quoted strings).
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/com/unknown.h"

struct MemberStep {
  std::string name;
  std::vector<VARIANT> args;
};

class MemberPathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Splits a comma-separated list of paths ("Font.Bold,Borders.Item(1).LineStyle"); commas
// inside parentheses belong to their path, empty items are dropped.
std::vector<std::string> SplitMemberPaths(const std::string& list);

// Parses a path; throws MemberPathError naming the position of the first fault.
std::vector<MemberStep> ParseMemberPath(const std::string& path);

// Reads the path from object: every step but the last must yield an object. Throws
// CDispatchException from the calls and MemberPathError when a step yields no object.
VARIANT EvaluateMemberPath(IDispatch* object, const std::vector<MemberStep>& steps);
