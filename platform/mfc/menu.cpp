// CMenu: the wrapper of a popup menu handle.
#include "platform/mfc/menu.h"

// Owns one popup menu handle, made by CreatePopupMenu and destroyed here, and passes the other
// calls on to it.
CMenu::~CMenu() {
  if (m_hMenu != nullptr) ::DestroyMenu(m_hMenu);
}

BOOL CMenu::CreatePopupMenu() {
  // A second call fails, as overwriting the handle would leave the first menu undestroyed.
  if (m_hMenu != nullptr) return FALSE;
  m_hMenu = ::CreatePopupMenu();
  return m_hMenu != nullptr;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCSTR text) {
  return ::AppendMenuA(m_hMenu, flags, id, text);
}

UINT CMenu::EnableMenuItem(UINT item, UINT flags) { return ::EnableMenuItem(m_hMenu, item, flags); }

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, const CWnd* owner) const {
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner != nullptr ? owner->m_hWnd : nullptr,
                          nullptr);
}
