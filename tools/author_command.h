// `tabrix author`: authoring question files without a window.
#pragma once

#include <string>
#include <vector>

#include "tools/author_options.h"

// Runs the command; the exit code.
int RunAuthor(const std::vector<std::string>& args);
