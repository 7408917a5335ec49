// CCheckListBox: a list of texts, each with a datum and a check box. A person's tick
// (SetCheckByUser) tells the parent with CLBN_CHKCHANGE; SetCheck does not.
// This header must not include anything from OptTopic or platform/excel.
#pragma once

#include <vector>

#include "platform/mfc/wnd.h"

constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_HASSTRINGS = 0x0040;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
constexpr WORD CLBN_CHKCHANGE = 40;
constexpr int LB_ERR = -1;
// The messages a display or a script reaches the list with. The check box of an item has no
// message of the platform's own (it belongs to the control's drawing), so the list answers two
// of its own: CLB_GETCHECK (wParam the item) and CLB_SETCHECK (wParam the item, lParam the
// state), which acts as a person's tick does.
constexpr UINT LB_GETTEXT = 0x0189;     // wParam the item, lParam a buffer of its length + 1
constexpr UINT LB_GETTEXTLEN = 0x018A;  // wParam the item
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;  // wParam ignored (the whole list), lParam the text
constexpr UINT CLB_GETCHECK = WM_USER + 0x100;
constexpr UINT CLB_SETCHECK = WM_USER + 0x101;

class CCheckListBox : public CWnd {
 public:
  // Creates the list as a child of parent (style should hold WS_CHILD).
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Items; InsertString puts text before index (at the end for -1) unchecked.
  int AddString(LPCSTR text);
  int InsertString(int index, LPCSTR text);
  int DeleteString(int index);  // the count left, or LB_ERR
  void ResetContent() { m_items.clear(); }
  int GetCount() const { return static_cast<int>(m_items.size()); }
  CString GetText(int index) const;  // "" for an index not there
  DWORD_PTR GetItemData(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  // The item whose text is exactly text, or LB_ERR.
  int FindStringExact(LPCSTR text) const;

  // Check states: 0 unchecked, 1 checked; 0 for an index not there.
  void SetCheck(int index, int check);
  int GetCheck(int index) const;
  // What a person's click on the check box does: sets the state and sends CLBN_CHKCHANGE to
  // the parent. FALSE for an index not there or a disabled list.
  BOOL SetCheckByUser(int index, int check);

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Item {
    CString text;
    DWORD_PTR data = 0;
    int check = 0;
  };
  bool IsItem(int index) const { return index >= 0 && index < GetCount(); }
  // LB_GETTEXT: the item's text with its terminator into buffer; its length or LB_ERR.
  int CopyItemText(int index, LPSTR buffer) const;

  std::vector<Item> m_items;
};
