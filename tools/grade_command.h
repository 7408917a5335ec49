// `tabrix grade`: grades submissions against a question unattended, in parallel worker
// processes, and prints each submission's report and score as text or JSON lines.
#pragma once

#include <string>
#include <vector>

// Runs the subcommand with its arguments (after "grade"); returns the exit code: 0 when every
// submission was graded, 1 when any failed, 2 for a usage error.
int RunGrade(const std::vector<std::string>& args);
