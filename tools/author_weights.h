// The weights of a question's operations as `tabrix author` gives them.
#pragma once

#include <optional>
#include <vector>

// The weights of n operations: the given ones, and the rest sharing what they leave as the
// operation list shares weights (each the same whole share, the last one the remainder).
std::vector<int> ShareWeights(const std::vector<std::optional<int>>& given);
