// The workbook's table of cell formats.
#include "platform/excel/model/style.h"

#include <algorithm>

namespace tabrix::excel {

const CellFormat& StyleTable::At(size_t index) const {
  return index < formats_.size() ? formats_[index] : formats_[0];
}

uint32_t StyleTable::Add(const CellFormat& format) {
  formats_.push_back(format);
  return uint32_t(formats_.size() - 1);
}

uint32_t StyleTable::Intern(const CellFormat& format) {
  auto found = std::find(formats_.begin(), formats_.end(), format);
  if (found != formats_.end()) return uint32_t(found - formats_.begin());
  return Add(format);
}

}  // namespace tabrix::excel
