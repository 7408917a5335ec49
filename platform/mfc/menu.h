// CMenu: a popup menu of items (id, text, greyed) put to the current user by TrackPopupMenu
// (platform/win/user_menu.h): the user's choice comes back or is posted to the owner as
// WM_COMMAND. The menu is destroyed with the object.
// This header must not include anything from OptTopic or platform/excel.
#pragma once

#include "platform/mfc/wnd.h"
#include "platform/win/user_menu.h"

class CMenu {
 public:
  CMenu() = default;
  ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  BOOL CreatePopupMenu();
  BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr);
  UINT EnableMenuItem(UINT item, UINT flags);
  // Asks the user; x, y in screen coordinates. With TPM_RETURNCMD the chosen id (0:
  // dismissed); otherwise the choice is posted to owner and the result is nonzero.
  BOOL TrackPopupMenu(UINT flags, int x, int y, const CWnd* owner) const;
  HMENU GetSafeHmenu() const { return m_hMenu; }

 private:
  HMENU m_hMenu = nullptr;
};
