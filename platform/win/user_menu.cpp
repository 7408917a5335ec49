// Menu handles and TrackPopupMenu through the current user.
#include "platform/win/user_menu.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/win/message.h"
#include "platform/win/user.h"
#include "platform/win/window_errors.h"

namespace {

// One mutex guards both the handle map and the counter. Each vector keeps its items in display
// order, so an index into it is the position that MF_BYPOSITION refers to.
struct CMenuTable {
  std::mutex m_mutex;
  std::map<HMENU, std::vector<POPUPMENUITEM>> m_mapMenus;
  // Handles are counter values and not addresses, so they must never be dereferenced. Since the
  // counter only moves forward, the handle of a destroyed menu does not come back for a new one
  // and keeps failing the lookup.
  std::uintptr_t m_nNext = 0x20010;
};

CMenuTable& Menus() {
  static CMenuTable* table = new CMenuTable;  // outlives every thread and static
  return *table;
}

// Greyed and disabled collapse into the single bGrayed flag, so the two cannot be told apart
// later. A separator drops its text but keeps its id, and a null text becomes an empty string.
POPUPMENUITEM MakeItem(UINT flags, UINT_PTR id, LPCSTR text) {
  POPUPMENUITEM item;
  item.nId = static_cast<UINT>(id);
  item.bSeparator = (flags & MF_SEPARATOR) != 0;
  item.strText = (!item.bSeparator && text) ? text : "";
  item.bGrayed = (flags & (MF_GRAYED | MF_DISABLED)) != 0;
  item.bChecked = (flags & MF_CHECKED) != 0;
  return item;
}

// Requires the table lock: the item named by position or id, or nullptr.
std::vector<POPUPMENUITEM>::iterator FindItem(std::vector<POPUPMENUITEM>& items, UINT item,
                                              UINT flags) {
  if (flags & MF_BYPOSITION) return item < items.size() ? items.begin() + item : items.end();
  // By id, the first match wins and separators are skipped, as their id (often 0) must not answer
  // for a real item. By position, separators can be found. The end iterator means no such item, so
  // callers compare with end() before using the result.
  return std::find_if(items.begin(), items.end(),
                      [&](const POPUPMENUITEM& i) { return !i.bSeparator && i.nId == item; });
}

// A greyed and checked item gives 0x0001 | 0x0008 = 0x0009, a plain one 0. An item added with
// MF_DISABLED reports MF_GRAYED, because MakeItem merged the two.
UINT StateOf(const POPUPMENUITEM& item) {
  return (item.bGrayed ? MF_GRAYED : 0) | (item.bChecked ? MF_CHECKED : 0) |
         (item.bSeparator ? MF_SEPARATOR : 0);
}

// Looks up the menu and runs f on its items while the table lock is held. The mutex is not
// recursive, so f must not call another menu function or anything that may come back here. The
// type of fail is taken from f's result, so both return statements agree. The last error is set
// only for an unknown handle, not when f itself reports a missing item.
template <typename F>
auto WithMenu(HMENU menu, F f, decltype(f(std::declval<std::vector<POPUPMENUITEM>&>())) fail) {
  CMenuTable& t = Menus();
  std::lock_guard<std::mutex> lock(t.m_mutex);
  const auto it = t.m_mapMenus.find(menu);
  if (it == t.m_mapMenus.end()) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return fail;
  }
  return f(it->second);
}

}  // namespace

HMENU CreatePopupMenu() {
  CMenuTable& t = Menus();
  std::lock_guard<std::mutex> lock(t.m_mutex);
  const HMENU menu = reinterpret_cast<HMENU>(t.m_nNext);
  t.m_nNext += 2;
  // Indexing the map is what creates the empty item list; without it the new handle would be
  // unknown to every other function.
  t.m_mapMenus[menu];
  return menu;
}

HMENU CreateMenu() { return CreatePopupMenu(); }

BOOL DestroyMenu(HMENU menu) {
  CMenuTable& t = Menus();
  std::lock_guard<std::mutex> lock(t.m_mutex);
  if (!t.m_mapMenus.erase(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  CMenuTable& t = Menus();
  std::lock_guard<std::mutex> lock(t.m_mutex);
  return t.m_mapMenus.count(menu) ? TRUE : FALSE;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
  // The position 0xFFFFFFFF lies beyond the end of the list, so the insertion goes last.
  // MF_BYPOSITION is forced on so that the number is not looked up as an item id.
  return InsertMenuA(menu, static_cast<UINT>(-1), flags | MF_BYPOSITION, id, text);
}

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
  // Checked before the handle, so a submenu request reports ERROR_NOT_SUPPORTED even for an
  // invalid menu.
  if (flags & MF_POPUP) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  return WithMenu(
      menu,
      [&](std::vector<POPUPMENUITEM>& items) -> BOOL {
        // The new item goes in front of the one named. A position past the end or an unknown id
        // yields end(), so the item is appended and the call still succeeds.
        auto where = (flags & MF_BYPOSITION)
                         ? (position < items.size() ? items.begin() + position : items.end())
                         : FindItem(items, position, flags);
        items.insert(where, MakeItem(flags, id, text));
        return TRUE;
      },
      FALSE);
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  return WithMenu(
      menu,
      [&](std::vector<POPUPMENUITEM>& items) -> BOOL {
        const auto it = FindItem(items, position, flags);
        if (it == items.end()) return FALSE;
        items.erase(it);
        return TRUE;
      },
      FALSE);
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return RemoveMenu(menu, position, flags); }

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  return WithMenu(
      menu,
      [&](std::vector<POPUPMENUITEM>& items) -> UINT {
        const auto it = FindItem(items, item, flags);
        if (it == items.end()) return static_cast<UINT>(-1);
        // The old state must be read before the next line overwrites it. Flags with neither
        // MF_GRAYED nor MF_DISABLED enable the item, since MF_ENABLED is 0.
        const UINT old = it->bGrayed ? MF_GRAYED : MF_ENABLED;
        it->bGrayed = (flags & (MF_GRAYED | MF_DISABLED)) != 0;
        return old;
      },
      static_cast<UINT>(-1));
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  return WithMenu(
      menu,
      [&](std::vector<POPUPMENUITEM>& items) -> DWORD {
        const auto it = FindItem(items, item, flags);
        if (it == items.end()) return static_cast<DWORD>(-1);
        // MF_UNCHECKED is 0, so a previously unchecked item returns 0, while all bits set means
        // that the menu or item was not found.
        const DWORD old = it->bChecked ? MF_CHECKED : MF_UNCHECKED;
        it->bChecked = (flags & MF_CHECKED) != 0;
        return old;
      },
      static_cast<DWORD>(-1));
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  return WithMenu(
      menu,
      [&](std::vector<POPUPMENUITEM>& items) -> UINT {
        const auto it = FindItem(items, item, flags);
        return it == items.end() ? static_cast<UINT>(-1) : StateOf(*it);
      },
      static_cast<UINT>(-1));
}

int GetMenuItemCount(HMENU menu) {
  return WithMenu(
      menu, [](std::vector<POPUPMENUITEM>& items) { return static_cast<int>(items.size()); }, -1);
}

UINT GetMenuItemID(HMENU menu, int position) {
  return WithMenu(
      menu,
      [&](std::vector<POPUPMENUITEM>& items) -> UINT {
        // The sign is tested first, because a negative position would turn into a huge value in
        // the cast.
        if (position < 0 || static_cast<std::size_t>(position) >= items.size())
          return static_cast<UINT>(-1);
        return items[static_cast<std::size_t>(position)].bSeparator
                   ? 0
                   : items[static_cast<std::size_t>(position)].nId;
      },
      static_cast<UINT>(-1));
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int maxCount, UINT flags) {
  return WithMenu(
      menu,
      [&](std::vector<POPUPMENUITEM>& items) -> int {
        const auto it = FindItem(items, item, flags);
        if (it == items.end()) return 0;
        // Without a usable buffer the call reports the full length, not counting the terminator,
        // so a caller can size its buffer as this value plus one.
        if (!buffer || maxCount <= 0) return static_cast<int>(it->strText.size());
        // One byte is reserved for the terminator. With maxCount 5 and the text "Delete", min(6,
        // 4) copies "Dele" and returns 4.
        const std::size_t n = std::min(it->strText.size(), static_cast<std::size_t>(maxCount - 1));
        std::memcpy(buffer, it->strText.data(), n);
        buffer[n] = '\0';
        return static_cast<int>(n);
      },
      0);
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  if (!IsMenu(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  if (!IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Sent without holding the table lock, so the owner's handler can call the menu functions. It
  // has to come before the items are copied, or its changes would not appear in the request.
  if (!(flags & TPM_NONOTIFY))
    SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  POPUPMENUREQUEST request;
  request.hwndOwner = owner;
  request.pt = POINT{x, y};
  request.nFlags = flags;
  // Copying the items lets the lock go before the user is asked, which may take long. Later
  // changes to the menu affect neither what is shown nor the check of the answer.
  if (!WithMenu(
          menu,
          [&](std::vector<POPUPMENUITEM>& items) {
            request.items = items;
            return true;
          },
          false)) {
    return FALSE;  // the owner destroyed the menu while it was being prepared
  }
  UINT chosen = CurrentUser().AskMenuChoice(request);
  // Only an item that can be chosen counts; anything else is a dismissal.
  const bool valid = std::any_of(
      request.items.begin(), request.items.end(),
      [&](const POPUPMENUITEM& i) { return !i.bSeparator && !i.bGrayed && i.nId == chosen; });
  if (!valid) chosen = 0;
  // Returning the id takes precedence over notifying, so no WM_COMMAND is posted in this case and
  // a dismissal looks like FALSE.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  // Posted rather than sent, so the owner handles the command from its message queue and not
  // inside this call.
  if (chosen && !(flags & TPM_NONOTIFY)) PostMessageA(owner, WM_COMMAND, chosen, 0);
  return TRUE;
}
