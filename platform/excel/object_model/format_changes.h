// FormatChanges: the format index that setting a number format code on a format gave, for the
// last few (format, code) pairs of one workbook. The content comparison sets a cell's code and
// puts the old one back, cell after cell, over the same few formats; a kept change saves
// building, hashing and interning the new format again.
//
// A kept change stays true because a format past index 0 never changes once added, formats are
// only ever appended, and the object model changes neither the default format (index 0) nor
// clears the table of an open workbook. Changes from or to index 0 are not kept.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/excel/model/style.h"

namespace tabrix::excel::om {

class FormatChanges {
 public:
  // The index that code on the format at from gave, when that change is kept and still names a
  // format of styles.
  std::optional<uint32_t> Find(const StyleTable& styles, uint32_t from,
                               std::string_view code) const;
  // Keeps the change made in styles, replacing the oldest kept one when all places are taken.
  void Keep(const StyleTable& styles, uint32_t from, std::string_view code, uint32_t to);

 private:
  struct Change {
    uint32_t from = 0;
    uint32_t to = 0;
    std::string code;
  };
  std::array<Change, 8> changes_;
  size_t used_ = 0;  // changes_[0, used_) are kept
  size_t next_ = 0;  // the place to fill next
};

}  // namespace tabrix::excel::om
