// The names the reports quote: the category and sub-item names and the knowledge points of the
// operation catalogue. The question-data layer sees the catalogue only through this interface,
// which the module's catalogue (or an adapter around it) implements and hands to the workspace.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/win_types.h"

class IOptNames {
 public:
  virtual ~IOptNames() = default;
  // Name of the category dwCategory (category << 24); "" when none.
  virtual CString GetCategoryName(DWORD dwCategory) const = 0;
  // Name of the first sub-item of dwCategory whose bit is in dwBits; "" when none.
  virtual CString GetSubItemName(DWORD dwCategory, DWORD dwBits) const = 0;
  // Knowledge point of dwCode's category.
  virtual CString GetKnowledge(DWORD dwCode) const = 0;
};
