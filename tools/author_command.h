// `tabrix author`: authoring question files without a window.
#pragma once

#include <string>
#include <vector>

#include "tools/author_options.h"

// Runs the command; the exit code.
int RunAuthor(const std::vector<std::string>& args);

// The weights of n operations: the given ones, and the rest sharing what they leave as the
// operation list shares weights (each 100 / n, the last one the remainder).
std::vector<int> ShareWeights(const std::vector<std::optional<int>>& given);
