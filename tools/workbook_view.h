// `tabrix inspect`: opens a workbook in the embedded spreadsheet application and prints what
// its object model reports, so that a teacher sees what the grader sees.
#pragma once

#include <string>
#include <vector>

// Runs the subcommand with its arguments (after "inspect"); returns the exit code.
int RunInspect(const std::vector<std::string>& args);

extern const char* const kInspectHelp;
