// Sharing the weights of a question's operations.
#include "tools/author_weights.h"

#include <algorithm>

// Takes the given weights off 100 and splits the rest; open ones get 0 once nothing is left.
std::vector<int> ShareWeights(const std::vector<std::optional<int>>& given) {
  int left = 100;
  int open = 0;
  for (const auto& w : given) {
    if (w) left -= *w;
    else ++open;
  }
  const int each = open > 0 && left > 0 ? left / open : 0;
  std::vector<int> weights;
  int seen = 0;
  for (const auto& w : given) {
    if (w) {
      weights.push_back(*w);
    } else {
      ++seen;
      // Given 50 and three open, the shares are 16, 16 and 18.
      weights.push_back(seen == open ? std::max(left - each * (open - 1), 0) : each);
    }
  }
  return weights;
}
