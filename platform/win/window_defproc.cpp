// The default window procedure: what a window does with a message its own procedure passes on.
#include <cstring>

#include "platform/win/message.h"
#include "platform/win/text.h"
#include "platform/win/window_focus.h"
#include "platform/win/window_manager.h"
#include "platform/win/window_pos.h"

namespace {

// The number of bytes of text that fit in room bytes, never ending inside a double-byte
// character (which would leave a dangling lead byte).
std::size_t FittingLength(const std::string& text, std::size_t room) {
  // The text fits whole, so no character can be cut.
  if (text.size() <= room) return text.size();
  std::size_t n = 0;
  // Steps over whole characters from the start, because a byte in the middle of the text does not
  // show by itself whether it begins a character or ends one. With room 3 and two double-byte
  // characters, the first step gives n = 2, then 2 + 2 > 3 stops the loop and 2 is returned.
  while (n < room) {
    // A lead byte that is the last byte of the text has no partner and counts as one byte, so n
    // never passes the end of the text.
    const std::size_t width =
        IsGbkLeadByte(static_cast<unsigned char>(text[n])) && n + 1 < text.size() ? 2 : 1;
    if (n + width > room) break;
    n += width;
  }
  return n;
}

// A NULL text is stored as an empty string; the result is FALSE only when the window is not in the
// table.
LRESULT SetText(HWND hwnd, LPARAM lParam) {
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  CWindowRecord* rec = wm.Find(hwnd);
  if (!rec) return FALSE;
  const char* text = reinterpret_cast<const char*>(lParam);
  rec->m_strText = text ? text : "";
  return TRUE;
}

// room counts the terminator, so at most room - 1 bytes of text are copied and the result leaves
// the terminator out. With room 5 and the text "abcdef", the buffer receives "abcd" and its
// terminator, and 4 is returned.
LRESULT GetText(HWND hwnd, WPARAM room, LPARAM lParam) {
  char* buffer = reinterpret_cast<char*>(lParam);
  if (!buffer || room == 0) return 0;
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  const CWindowRecord* rec = wm.Find(hwnd);
  if (!rec) {
    buffer[0] = '\0';
    return 0;
  }
  const std::size_t n = FittingLength(rec->m_strText, room - 1);
  std::memcpy(buffer, rec->m_strText.data(), n);
  buffer[n] = '\0';
  return static_cast<LRESULT>(n);
}

// Counts bytes, not characters, and leaves out the terminator, so a buffer for WM_GETTEXT needs
// one byte more than this.
LRESULT TextLength(HWND hwnd) {
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  const CWindowRecord* rec = wm.Find(hwnd);
  return rec ? static_cast<LRESULT>(rec->m_strText.size()) : 0;
}

// After a move or size, the window hears about its new client area.
void SendMoveAndSize(HWND hwnd, const WINDOWPOS* wp) {
  if (!wp) return;
  // PositionWindow sets this flag, and SWP_NOCLIENTSIZE below, when the client area kept its
  // origin or its size, so an unchanged part sends no message.
  if (!(wp->flags & SWP_NOCLIENTMOVE)) {
    POINT origin{0, 0};
    const HWND parent = GetAncestor(hwnd, GA_PARENT);
    MapWindowPoints(hwnd, parent == GetDesktopWindow() ? nullptr : parent, &origin, 1);
    SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  }
  if (!(wp->flags & SWP_NOCLIENTSIZE)) {
    RECT client{};
    GetClientRect(hwnd, &client);
    const WPARAM kind = IsIconic(hwnd)   ? SIZE_MINIMIZED
                        : IsZoomed(hwnd) ? SIZE_MAXIMIZED
                                         : SIZE_RESTORED;
    SendMessageA(hwnd, WM_SIZE, kind, MAKELPARAM(client.right, client.bottom));
  }
}

LRESULT SysCommand(HWND hwnd, WPARAM command) {
  // The platform keeps the low four bits of the command for its own use, so they are masked off
  // before the comparison: 0xF062 is handled as SC_CLOSE, 0xF060.
  switch (command & 0xFFF0) {
    case SC_CLOSE:
      SendMessageA(hwnd, WM_CLOSE, 0, 0);
      break;
    case SC_MAXIMIZE:
      ShowWindow(hwnd, SW_MAXIMIZE);
      break;
    case SC_MINIMIZE:
      ShowWindow(hwnd, SW_MINIMIZE);
      break;
    case SC_RESTORE:
      ShowWindow(hwnd, SW_RESTORE);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE:
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SETTEXT:
      return SetText(hwnd, lParam);
    case WM_GETTEXT:
      return GetText(hwnd, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return TextLength(hwnd);
    case WM_WINDOWPOSCHANGED:
      SendMoveAndSize(hwnd, reinterpret_cast<const WINDOWPOS*>(lParam));
      return 0;
    case WM_ACTIVATE:
      // SetActiveWindow records the window as active before it sends this message, so SetFocus
      // finds its root already active and does not start a second activation.
      if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hwnd)) SetFocus(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      return SysCommand(hwnd, wParam);
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_MOUSEACTIVATE:
      return 1;  // MA_ACTIVATE
    case WM_NCACTIVATE:
      return TRUE;
    case WM_ERASEBKGND:
      return 0;
    case WM_CONTEXTMENU: {
      // An unhandled context menu request goes up to the parent.
      const HWND parent = GetParent(hwnd);
      // On the platform GetParent also returns the owner of a popup; the style test keeps the
      // request from passing from a popup to its owner.
      if (parent && (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)) {
        return SendMessageA(parent, WM_CONTEXTMENU, wParam, lParam);
      }
      return 0;
    }
    default:
      return 0;
  }
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}
