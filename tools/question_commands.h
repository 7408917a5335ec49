// `tabrix show` and `tabrix extract`: looking into question files and taking their workbooks
// and description out.
#pragma once

#include <string>
#include <vector>

extern const char* const kShowHelp;
extern const char* const kExtractHelp;

int RunShow(const std::vector<std::string>& args);
int RunExtract(const std::vector<std::string>& args);
