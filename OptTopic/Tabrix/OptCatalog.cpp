// COptCatalog: builds the entry, message, knowledge and help tables from the category
// definitions and answers the lookups on them.
#include "OptTopic/Tabrix/OptCatalog.h"

#include "OptTopic/Tabrix/OptCatalogData.h"

const char* const OPTMSG_ONE_SUBITEM_PER_ADD = "%s操作每次只允许添加一个子项，你可分多次添加各个子项！";
const char* const OPTMSG_CLOSE_WORKBOOKS_FIRST = "添加打开工作薄操作之前应关闭当前所有的工作薄!";
const char* const OPTMSG_OPEN_WORKBOOK_FIRST = "添加%s操作之前应先打开一工作薄!";
const char* const OPTMSG_ADD_ONLY_ONCE = "%s操作只允许添加一次，你已经添加了此操作！";
const char* const OPTTEXT_UNKNOWN = "未知";

namespace {

constexpr int kHintBase = 10;  // message table entry kHintBase + c is the hint of category c

}  // namespace

COptCatalog::COptCatalog() {
  for (int i = 0; i < OPT_FIXED_MESSAGE_COUNT; ++i) m_arrMessages[static_cast<size_t>(i + 1)] = g_pszOptFixedMessages[i];
  AddCategoryEntries();
  m_nCount = static_cast<int>(m_arrEntries.size());
  m_arrEntries.push_back({0, CString()});
}

void COptCatalog::AddCategoryEntries() {
  for (int nCategory = 1; nCategory <= OPT_CATEGORY_COUNT; ++nCategory) {
    const OPTCATEGORYDEF& def = g_optCategoryDefs[nCategory - 1];
    m_arrEntries.push_back({OptCategoryValue(nCategory), def.pszName});
    for (int nBit = 0; nBit < OPT_MAX_SUBITEMS && def.pszSubItems[nBit] != nullptr; ++nBit)
      m_arrEntries.push_back({DWORD{1} << nBit, def.pszSubItems[nBit]});
    auto nCat = static_cast<size_t>(nCategory);
    m_arrMessages[kHintBase + nCat] = def.pszHint;
    m_arrKnowledge[nCat] = def.pszKnowledge;
    m_arrHelp[nCat - 1] = def.pszHelp;
    m_arrRules[nCat] = def.nAddRule;
  }
}

// The first entry containing every bit of the value is the category's own: category entries
// come in ascending order and sub-item entries have an empty top byte. A value without a
// category byte names no category (every entry would contain its bits).
int COptCatalog::FindCategory(DWORD dwCategory) const {
  if ((dwCategory & OPT_CATEGORY_MASK) == 0) return -1;
  for (int i = 0; i < m_nCount; ++i) {
    if ((m_arrEntries[static_cast<size_t>(i)].dwCode & dwCategory) == dwCategory) return i;
  }
  return -1;
}

CString COptCatalog::GetCategoryName(DWORD dwCategory) const {
  int nIndex = FindCategory(dwCategory);
  return nIndex < 0 ? CString() : m_arrEntries[static_cast<size_t>(nIndex)].strName;
}

CString COptCatalog::GetSubItemName(DWORD dwCategory, DWORD dwBits) const {
  int nIndex = FindCategory(dwCategory);
  if (nIndex < 0) return CString();
  for (int i = nIndex + 1; i < m_nCount; ++i) {
    const OPTCATALOGENTRY& entry = m_arrEntries[static_cast<size_t>(i)];
    if (entry.dwCode & OPT_CATEGORY_MASK) break;  // the next category
    if (entry.dwCode & dwBits) return entry.strName;
  }
  return CString();
}

CString COptCatalog::GetSubItem(DWORD dwCategory, int nIndex, DWORD& dwCode) const {
  int nCategoryIndex = FindCategory(dwCategory);
  if (nCategoryIndex < 0 || nIndex < 0 || nIndex >= m_nCount - nCategoryIndex - 1) return CString();
  const OPTCATALOGENTRY& entry = m_arrEntries[static_cast<size_t>(nCategoryIndex + 1 + nIndex)];
  if ((entry.dwCode & OPT_SUBITEM_MASK) == 0) return CString();  // the next category, or the end
  dwCode = entry.dwCode;
  return entry.strName;
}

CString COptCatalog::GetHint(DWORD n) const {
  if (n <= static_cast<DWORD>(kHintBase)) return m_arrMessages[n];
  DWORD dwEntry = (n >> 24) + kHintBase;
  if ((n & OPT_CATEGORY_MASK) != 0 && dwEntry < kTableSize) return m_arrMessages[dwEntry];
  return CString();
}

CString COptCatalog::GetKnowledge(DWORD dwCode) const {
  DWORD dwEntry = dwCode >> 24;
  return dwEntry < kTableSize ? m_arrKnowledge[dwEntry] : CString(OPTTEXT_UNKNOWN);
}

CString COptCatalog::GetHelp(DWORD dwValue) const {
  DWORD dwEntry = dwValue >> 24;
  return dwEntry < kTableSize ? m_arrHelp[dwEntry] : CString(OPTTEXT_UNKNOWN);
}

OptAddRule COptCatalog::GetAddRule(DWORD dwCategory) const {
  DWORD dwCategoryNumber = dwCategory >> 24;
  return dwCategoryNumber <= OPT_CATEGORY_COUNT ? m_arrRules[dwCategoryNumber] : OPTRULE_NONE;
}
