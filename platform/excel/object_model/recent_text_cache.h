// RecentTextCache: the results of a function of text for the last few texts it was given,
// replaced in turn. A workbook uses a handful of number format codes, and the object model
// classifies and translates the code of a cell on every read and write of it; with the answers
// kept, a repeated question costs a comparison of the code.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace tabrix::excel::om {

template <class Value, size_t kSize = 8>
class RecentTextCache {
 public:
  // The kept result for key, else compute(), kept. The reference lasts until the next call.
  template <class Compute>
  const Value& Get(std::string_view key, Compute compute) {
    for (size_t i = 0; i < used_; ++i) {
      if (entries_[i].key == key) return entries_[i].value;
    }
    Value value = compute();  // before any entry changes, in case it throws
    Entry& entry = entries_[next_];
    next_ = (next_ + 1) % kSize;
    if (used_ < kSize) ++used_;
    entry.key.assign(key);
    entry.value = std::move(value);
    return entry.value;
  }

 private:
  struct Entry {
    std::string key;
    Value value{};
  };
  std::array<Entry, kSize> entries_;
  size_t used_ = 0;  // entries_[0, used_) hold results
  size_t next_ = 0;  // the entry to replace next
};

}  // namespace tabrix::excel::om
