// CComboBox: a drop-down list of texts, each with a datum, and one selection. A person's choice
// (SelectByUser) tells the parent with CBN_SELCHANGE; SetCurSel, as on the platform, does not.
// This header must not include anything from OptTopic or platform/excel.
#pragma once

#include <vector>

#include "platform/mfc/wnd.h"

constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr WORD CBN_SELCHANGE = 1;
constexpr int CB_ERR = -1;
// The messages a display or a script reaches the box with; the answers are the calls' below.
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;     // wParam the item, lParam a buffer of its length + 1
constexpr UINT CB_GETLBTEXTLEN = 0x0149;  // wParam the item
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_FINDSTRINGEXACT = 0x0158;  // wParam ignored (the whole list), lParam the text

class CComboBox : public CWnd {
 public:
  // Creates the combo box as a child of parent (style should hold WS_CHILD).
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Items. AddString appends; InsertString puts text before index (at the end for -1).
  int AddString(LPCSTR text);
  int InsertString(int index, LPCSTR text);
  int DeleteString(int index);  // the count left, or CB_ERR
  void ResetContent();
  int GetCount() const { return static_cast<int>(m_items.size()); }
  CString GetLBText(int index) const;  // "" for an index not there
  DWORD_PTR GetItemData(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  // The item whose text is exactly text, or CB_ERR.
  int FindStringExact(LPCSTR text) const;

  // Selection: CB_ERR for none. SetCurSel(-1) clears it; an index not there clears it too
  // and returns CB_ERR.
  int GetCurSel() const { return m_nCurSel; }
  int SetCurSel(int index);
  // What a person's choice does: selects index and sends CBN_SELCHANGE to the parent.
  // FALSE, changing nothing, for an index not there or a disabled box.
  BOOL SelectByUser(int index);

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Item {
    CString text;
    DWORD_PTR data = 0;
  };
  bool IsItem(int index) const { return index >= 0 && index < GetCount(); }
  // CB_GETLBTEXT: the item's text with its terminator into buffer; its length or CB_ERR.
  int CopyItemText(int index, LPSTR buffer) const;

  std::vector<Item> m_items;
  int m_nCurSel = CB_ERR;
};
