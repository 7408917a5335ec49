// The kept number format changes of a workbook.
#include "platform/excel/object_model/format_changes.h"

namespace tabrix::excel::om {

std::optional<uint32_t> FormatChanges::Find(const StyleTable& styles, uint32_t from,
                                            std::string_view code) const {
  for (size_t i = 0; i < used_; ++i) {
    const Change& change = changes_[i];
    if (change.from != from || change.code != code) continue;
    // A table that lost formats is not the one the change was made in.
    if (change.to >= styles.Size() || from >= styles.Size()) return std::nullopt;
    return change.to;
  }
  return std::nullopt;
}

void FormatChanges::Keep(const StyleTable& styles, uint32_t from, std::string_view code,
                         uint32_t to) {
  // An index past the table reads as the default format, which may gain a neighbour later.
  if (from == 0 || to == 0 || from >= styles.Size() || to >= styles.Size()) return;
  Change& change = changes_[next_];
  next_ = (next_ + 1) % changes_.size();
  if (used_ < changes_.size()) ++used_;
  change.from = from;
  change.to = to;
  change.code.assign(code);
}

}  // namespace tabrix::excel::om
