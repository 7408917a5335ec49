// COptCatalog: the module's fixed vocabulary of operations. It names the 20 operation
// categories and their sub-items, holds each category's authoring hint, knowledge point and help
// text, tells which rule vets adding a category's operations, and words recorded values as
// description phrases. Read-only once built; every lookup returns a new string and none fails.
// This header must not include anything from platform/excel or the workspace (Operation.h).
#pragma once

#include <array>
#include <initializer_list>
#include <span>
#include <vector>

#include "OptTopic/ComFile/OptNames.h"
#include "OptTopic/Tabrix/PhraseValue.h"
#include "platform/mfc/cstring.h"
#include "platform/win/win_types.h"

constexpr int OPT_CATEGORY_COUNT = 20;
constexpr DWORD OPT_CATEGORY_MASK = 0xFF000000;  // the category of an operation code
constexpr DWORD OPT_SUBITEM_MASK = 0x00FFFFFF;   // its sub-item bits

// Category value (category << 24) of category number n.
constexpr DWORD OptCategoryValue(int nCategory) { return static_cast<DWORD>(nCategory) << 24; }

// How adding an operation of a category is vetted.
enum OptAddRule {
  OPTRULE_NONE,              // no checks
  OPTRULE_NEEDS_WORKBOOK,    // a workbook must be open
  OPTRULE_CATEGORY_ONCE,     // a workbook must be open; the category may be added once
  OPTRULE_ONE_SUBITEM_ONCE,  // one sub-item per add, each sub-item once; opening needs no workbook
};

// Texts of the refusals when an operation may not be added; the %s ones take the category name,
// the last one the sub-item name.
extern const char* const OPTMSG_ONE_SUBITEM_PER_ADD;      // "%s操作每次只允许添加一个子项，..."
extern const char* const OPTMSG_CLOSE_WORKBOOKS_FIRST;    // before adding the workbook-open operation
extern const char* const OPTMSG_OPEN_WORKBOOK_FIRST;      // "添加%s操作之前应先打开一工作薄!"
extern const char* const OPTMSG_ADD_ONLY_ONCE;            // "%s操作只允许添加一次，..."
// What GetKnowledge and GetHelp answer for a value beyond their tables.
extern const char* const OPTTEXT_UNKNOWN;

struct OPTCATALOGENTRY {
  DWORD dwCode;   // category << 24 for a category, the sub-item's bit (top byte 0) for a sub-item
  CString strName;
};

class COptCatalog : public IOptNames {
 public:
  COptCatalog();

  // Number of entries: one per category plus one per sub-item (72).
  int GetCount() const { return m_nCount; }

  // The name of category dwCategory (category << 24); "" for a value that names no category.
  CString GetCategoryName(DWORD dwCategory) const override;
  // The name of the first sub-item of category dwCategory whose bit is in dwBits; "" when none.
  CString GetSubItemName(DWORD dwCategory, DWORD dwBits) const override;
  // The name and code of sub-item nIndex (0-based) of category dwCategory; "" and dwCode left
  // unchanged past the category's last sub-item or for a value that names no category.
  CString GetSubItem(DWORD dwCategory, int nIndex, DWORD& dwCode) const;
  // n of 1 or 2: a fixed message of the authoring window; a category value: its authoring hint;
  // "" for anything else.
  CString GetHint(DWORD n) const;
  // The knowledge point of dwCode's category; "" for category 0, "未知" beyond the table.
  CString GetKnowledge(DWORD dwCode) const override;
  // Help text entry dwValue >> 24, which is the help of category (dwValue >> 24) + 1; "未知"
  // beyond the table.
  CString GetHelp(DWORD dwValue) const;
  // The rule that vets adding an operation of dwCategory; OPTRULE_NONE outside categories 1-20.
  OptAddRule GetAddRule(DWORD dwCategory) const;

  // The description phrase of one captured sub-item: dwCategory is the category value, dwBit
  // the sub-item's bit value, values those the sub-item's row takes, in order. "" for a
  // (category, bit) without a phrase, or when a value the row reads is missing or is a text
  // where a number belongs (or the other way round). Reads nothing but its arguments.
  static CString MakePhrase(DWORD dwCategory, DWORD dwBit, std::span<const CPhraseValue> values);
  static CString MakePhrase(DWORD dwCategory, DWORD dwBit, std::initializer_list<CPhraseValue> values) {
    return MakePhrase(dwCategory, dwBit, std::span<const CPhraseValue>(values.begin(), values.size()));
  }
  template <typename... Values>
  static CString MakePhrase(DWORD dwCategory, DWORD dwBit, const Values&... values) {
    const std::array<CPhraseValue, sizeof...(Values)> arrValues{CPhraseValue(values)...};
    return MakePhrase(dwCategory, dwBit, std::span<const CPhraseValue>(arrValues));
  }
  // The name of a spreadsheet colour (0x00BBGGRR, or 0xFF000000 for automatic);
  // "RGB(r,g,b)" for a colour without a name.
  static CString ColourName(LONG nColour);
  // The name of a spreadsheet chart-type constant; "未知类型" for an unknown one.
  static CString ChartTypeName(LONG nChartType);

 private:
  static constexpr int kTableSize = 64;

  void AddCategoryEntries();
  // Index of dwCategory's own entry, or -1.
  int FindCategory(DWORD dwCategory) const;

  int m_nCount = 0;
  std::vector<OPTCATALOGENTRY> m_arrEntries;  // m_nCount entries, then one with code 0
  std::array<CString, kTableSize> m_arrMessages;
  std::array<CString, kTableSize> m_arrKnowledge;
  std::array<CString, kTableSize> m_arrHelp;
  std::array<OptAddRule, OPT_CATEGORY_COUNT + 1> m_arrRules{};  // by category number
};
