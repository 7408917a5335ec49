// CSubItemList: the check list of the chosen category's sub-items, each holding its bit, with
// the help menu of the category.
#pragma once

#include "platform/mfc/check_list_box.h"

constexpr UINT MAKETOPIC_SUBITEM_HELP = 699;

class CSubItemList : public CCheckListBox {
 public:
  // Creates the bordered list with a vertical scroll bar as a child of parent.
  BOOL Create(const RECT& rect, CWnd* parent, UINT id);
  // The bits of the checked sub-items.
  DWORD GetCheckedBits() const;
  POINT GetMenuPoint() const { return m_ptMenu; }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  POINT m_ptMenu{0, 0};  // screen coordinates of the last context-menu request
};
