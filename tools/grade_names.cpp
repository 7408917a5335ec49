// Catalogue names for the grading results.
#include "tools/grade_names.h"

#include <cstdio>

#include "OptTopic/Tabrix/OptCatalog.h"
#include "platform/win/text.h"

namespace {

const COptCatalog& Catalog() {
  // Built on the first call and shared by all later lookups in the process.
  static const COptCatalog catalog;
  return catalog;
}

}  // namespace

std::string CategoryName(uint32_t code) {
  return GbkToUtf8(static_cast<const char*>(Catalog().GetCategoryName(code & OPT_CATEGORY_MASK)));
}

std::vector<std::string> SubItemNames(uint32_t code, uint32_t bits) {
  std::vector<std::string> names;
  // The catalogue gives no count, so the loop runs until the first empty name; GetSubItem fills
  // bit for each index.
  for (int i = 0;; ++i) {
    DWORD bit = 0;
    CString name = Catalog().GetSubItem(code & OPT_CATEGORY_MASK, i, bit);
    if (name.IsEmpty()) break;
    // The mask keeps category bits in bits from counting as a match.
    if ((bits & bit & OPT_SUBITEM_MASK) != 0) names.push_back(GbkToUtf8(static_cast<const char*>(name)));
  }
  return names;
}

std::string CodeHex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
  return text;
}

std::string RecordTitle(size_t index, uint32_t code) {
  const std::string name = CategoryName(code);
  // Index 0 with the unnamed code 0x07000002 gives "1 0x07000002".
  return std::to_string(index + 1) + " " + (name.empty() ? CodeHex(code) : name);
}
