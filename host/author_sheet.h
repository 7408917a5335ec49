// The spreadsheet actions of a session script, done through the object model of the running
// spreadsheet application as a teacher's clicks would change it. TARGET is app (the
// application), book (the active workbook), sheet (the active sheet), selection, or SHEET!RANGE
// (a range of a worksheet of the active workbook). VALUEs and ARGS are integers, decimals,
// true or false, or texts ("quoted" to keep blanks). Failures throw std::runtime_error.
#pragma once

#include <string>
#include <vector>

// select SHEET!RANGE: activates the worksheet and selects the range.
void SelectRange(const std::string& address);
// set TARGET MEMBER.PATH VALUE
void SetMember(const std::string& target, const std::string& path, const std::string& value);
// call TARGET MEMBER.PATH ARGS...
void CallMember(const std::string& target, const std::string& path,
                const std::vector<std::string>& args);
// print inspect TARGET PROPS: one line "TARGET PROP = VALUE" for each comma-separated PROP.
std::string InspectMembers(const std::string& target, const std::string& props);
