// CSubItemList: the checked bits and the help menu.
#include "OptTopic/Tabrix/SubItemList.h"

#include "platform/mfc/menu.h"

BOOL CSubItemList::Create(const RECT& rect, CWnd* parent, UINT id) {
  ResetContent();  // the object outlives its window
  return CCheckListBox::Create(
      WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT, rect,
      parent, id);
}

DWORD CSubItemList::GetCheckedBits() const {
  DWORD bits = 0;
  for (int i = 0; i < GetCount(); ++i) {
    if (GetCheck(i) != 0) bits |= static_cast<DWORD>(GetItemData(i));
  }
  return bits;
}

LRESULT CSubItemList::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_CONTEXTMENU) return CCheckListBox::WindowProc(msg, wParam, lParam);
  if (GetCount() == 0) return 0;
  m_ptMenu = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  CMenu menu;
  if (!menu.CreatePopupMenu()) return 0;
  menu.AppendMenu(MF_STRING, MAKETOPIC_SUBITEM_HELP, "关于此操作...");
  menu.TrackPopupMenu(TPM_LEFTALIGN, m_ptMenu.x, m_ptMenu.y, GetParent());
  return 0;
}
