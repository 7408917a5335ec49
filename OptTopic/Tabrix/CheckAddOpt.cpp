// CheckAddOpt: whether the teacher may add an operation now. The rule comes from the
// catalogue: opening needs an empty spreadsheet, most categories need an open workbook, and
// workbook, hiding, worksheet and chart sub-items may be added once per question.
#include <bit>

#include "OptTopic/Tabrix/ExcelConnection.h"
#include "OptTopic/Tabrix/OptCatalog.h"
#include "OptTopic/Tabrix/Operation.h"
#include "platform/com/dispatch_exception.h"

namespace {

// What the spreadsheet says about open workbooks.
enum class OpenBooks { kUnknown, kNone, kSome };

OpenBooks CountOpenBooks(const Application& app) {
  try {
    Workbooks books = app.GetWorkbooks();
    if (books.IsEmpty()) return OpenBooks::kUnknown;
    return books.GetCount() == 0 ? OpenBooks::kNone : OpenBooks::kSome;
  } catch (const CDispatchException&) {
    return OpenBooks::kUnknown;
  }
}

}  // namespace

int COperation::CheckAddOpt(DWORD code) {
  const DWORD category = code & OPT_CATEGORY_MASK;
  const DWORD subItems = code & OPT_SUBITEM_MASK;
  const COptCatalog& catalog = Catalog();
  const OptAddRule rule = catalog.GetAddRule(category);
  if (rule == OPTRULE_NONE) return 1;

  CString message;
  if (rule == OPTRULE_ONE_SUBITEM_ONCE && std::popcount(subItems) > 1) {
    message.Format(OPTMSG_ONE_SUBITEM_PER_ADD, static_cast<const char*>(catalog.GetCategoryName(category)));
    Refuse(message);
    return 0;
  }
  const OpenBooks open = CountOpenBooks(App());
  if (rule == OPTRULE_ONE_SUBITEM_ONCE && code == 0x01000001) {
    if (open != OpenBooks::kNone) {
      Refuse(OPTMSG_CLOSE_WORKBOOKS_FIRST);
      return 0;
    }
  } else if (open == OpenBooks::kNone) {
    message.Format(OPTMSG_OPEN_WORKBOOK_FIRST, static_cast<const char*>(catalog.GetCategoryName(category)));
    Refuse(message);
    return 0;
  }
  if (rule == OPTRULE_NEEDS_WORKBOOK) return 1;

  for (int i = 0; i < m_nCount; ++i) {
    const DWORD stored = m_Records[i].dwCode;
    if ((stored & OPT_CATEGORY_MASK) != category) continue;
    if (rule == OPTRULE_CATEGORY_ONCE || (stored & subItems) != 0) {
      message.Format(OPTMSG_ADD_ONLY_ONCE,
                     static_cast<const char*>(catalog.GetSubItemName(category, subItems)));
      Refuse(message);
      return 0;
    }
  }
  return 1;
}
