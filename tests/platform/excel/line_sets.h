// Comparing two long texts (model dumps, fact lists) as sets of lines, so that a difference
// shows as the few lines only one side has rather than as both texts.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tabrix::excel::testing {

inline void ExpectSameLines(const std::string& seen, const std::string& expected) {
  auto lines = [](const std::string& text) {
    std::multiset<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.insert(line);
    return out;
  };
  std::multiset<std::string> a = lines(seen), b = lines(expected);
  std::vector<std::string> onlySeen, onlyExpected;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlySeen));
  std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyExpected));
  for (size_t i = 0; i < std::min<size_t>(onlySeen.size(), 8); ++i) ADD_FAILURE() << "only seen: " << onlySeen[i];
  for (size_t i = 0; i < std::min<size_t>(onlyExpected.size(), 8); ++i)
    ADD_FAILURE() << "only expected: " << onlyExpected[i];
}

}  // namespace tabrix::excel::testing
