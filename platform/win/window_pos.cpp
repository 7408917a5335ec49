// Window geometry: rectangles and coordinate mapping, the non-client frame, and SetWindowPos
// with its WM_WINDOWPOSCHANGING / WM_WINDOWPOSCHANGED protocol and the z-order bands.
#include "platform/win/window_pos.h"

#include <algorithm>

#include "platform/win/message.h"
#include "platform/win/metrics.h"
#include "platform/win/window_errors.h"
#include "platform/win/window_focus.h"
#include "platform/win/window_manager.h"

namespace {

RECT ScreenRect() {
  return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

// Requires the lock: the client origin of from (NULL: the screen) on the screen.
bool OriginOf(CWindowManager& wm, HWND hwnd, POINT* origin) {
  // NULL stands for the screen, whose origin is (0, 0); false is returned only for a handle that
  // is not in the table.
  if (!hwnd) {
    *origin = POINT{0, 0};
    return true;
  }
  const CWindowRecord* rec = wm.Find(hwnd);
  if (!rec) return false;
  *origin = wm.ClientOriginOnScreen(*rec);
  return true;
}

// Requires the lock: applies the z-order part of a WINDOWPOS.
void Reorder(CWindowManager& wm, CWindowRecord& rec, HWND insertAfter) {
  // The desktop has no parent and therefore no place in a z-order.
  CWindowRecord* parent = wm.Find(rec.m_hParent);
  if (!parent) return;
  // Settles the band before InsertChild reads it. HWND_TOP is NULL and matches none of these
  // branches, so the window keeps the band it is in.
  if (insertAfter == HWND_TOPMOST) {
    rec.m_dwExStyle |= WS_EX_TOPMOST;
  } else if (insertAfter == HWND_NOTOPMOST || insertAfter == HWND_BOTTOM) {
    rec.m_dwExStyle &= ~WS_EX_TOPMOST;
  } else if (const CWindowRecord* after = wm.Find(insertAfter)) {
    // Placed behind another window, a window joins that window's band.
    rec.m_dwExStyle = (rec.m_dwExStyle & ~WS_EX_TOPMOST) | (after->m_dwExStyle & WS_EX_TOPMOST);
  }
  if (!wm.IsTopLevel(rec)) rec.m_dwExStyle &= ~WS_EX_TOPMOST;  // only top-level windows float
  wm.InsertChild(*parent, rec.m_hWnd, insertAfter);
}

}  // namespace

// Unlike GetWindowRect, this copies the stored rectangle without converting it to the screen and
// leaves the last error alone.
bool ParentRelativeRect(HWND hwnd, RECT* rect) {
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  const CWindowRecord* rec = wm.Find(hwnd);
  if (!rec) return false;
  *rect = rec->m_rcWindow;
  return true;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  const CWindowRecord* rec = wm.Find(hwnd);
  if (!rec || !rect) {
    // The handle is judged first: an unknown window reports an invalid handle even if rect is NULL
    // as well.
    SetLastError(rec ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (hwnd == wm.DesktopHandle()) {
    *rect = ScreenRect();
    return TRUE;
  }
  POINT origin{0, 0};
  // The stored rectangle is relative to the parent's client area, so the parent's client origin is
  // added: with an origin of (100, 50), a child with left 10 and top 5 starts at (110, 55).
  OriginOf(wm, rec->m_hParent == wm.DesktopHandle() ? nullptr : rec->m_hParent, &origin);
  *rect = RECT{origin.x + rec->m_rcWindow.left, origin.y + rec->m_rcWindow.top,
               origin.x + rec->m_rcWindow.right, origin.y + rec->m_rcWindow.bottom};
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  const CWindowRecord* rec = wm.Find(hwnd);
  if (!rec || !rect) {
    SetLastError(rec ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (hwnd == wm.DesktopHandle()) {
    *rect = ScreenRect();
    return TRUE;
  }
  // Takes the frame and the scroll bars off the window's size. A window smaller than its own frame
  // gets an empty client area instead of a negative one.
  const RECT insets = NonClientInsets(rec->m_dwStyle, rec->m_dwExStyle);
  const LONG w = Width(rec->m_rcWindow) - insets.left - insets.right;
  const LONG h = Height(rec->m_rcWindow) - insets.top - insets.bottom;
  *rect = RECT{0, 0, std::max<LONG>(w, 0), std::max<LONG>(h, 0)};
  return TRUE;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return FALSE;
  // The platform's function does not make room for scroll bars, so their styles are removed before
  // the frame is computed.
  const RECT insets = NonClientInsets(style & ~(WS_VSCROLL | WS_HSCROLL), exStyle);
  rect->left -= insets.left;
  // A menu bar adds height above the client area only. With a frame of 4, a caption of 23 and no
  // menu, a client area of 0, 0, 100, 100 becomes -4, -27, 104, 104.
  rect->top -= insets.top + (menu ? GetSystemMetrics(SM_CYMENU) : 0);
  rect->right += insets.right;
  rect->bottom += insets.bottom;
  return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) {
  return AdjustWindowRectEx(rect, style, menu, 0);
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  POINT a{0, 0};
  POINT b{0, 0};
  if (!OriginOf(wm, from == wm.DesktopHandle() ? nullptr : from, &a) ||
      !OriginOf(wm, to == wm.DesktopHandle() ? nullptr : to, &b)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // The shift is the distance between the two client origins: from (100, 50) to (30, 20) it is
  // (70, 30), so the point (5, 5) becomes (75, 35).
  const LONG dx = a.x - b.x;
  const LONG dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // The shift is packed as two 16-bit halves, x in the low one. Two windows with the same origin
  // also give 0, so 0 alone does not prove a failure.
  return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
  // Tested here because the result of MapWindowPoints cannot tell a failure from a shift of zero.
  if (!point || !IsWindow(hwnd)) return FALSE;
  MapWindowPoints(hwnd, nullptr, point, 1);
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
  if (!point || !IsWindow(hwnd)) return FALSE;
  MapWindowPoints(nullptr, hwnd, point, 1);
  return TRUE;
}

// Runs in three stages: fill in the proposed position under the lock, let the window's procedure
// see it without the lock, then look the window up again and apply the result. No record pointer
// is carried from one stage to the next.
BOOL PositionWindow(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  // The procedure receives a pointer to this copy and may edit it in WM_WINDOWPOSCHANGING, which
  // is why the code after that message reads wp and wp.flags instead of the arguments.
  WINDOWPOS wp{hwnd, insertAfter, x, y, cx, cy, flags};
  {
    auto& wm = CWindowManager::Get();
    auto lock = wm.Lock();
    const CWindowRecord* rec = wm.Find(hwnd);
    if (!rec || hwnd == wm.DesktopHandle()) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    // The procedure sees the complete new position, whatever the flags leave unchanged.
    if (flags & SWP_NOMOVE) {
      wp.x = rec->m_rcWindow.left;
      wp.y = rec->m_rcWindow.top;
    }
    if (flags & SWP_NOSIZE) {
      wp.cx = Width(rec->m_rcWindow);
      wp.cy = Height(rec->m_rcWindow);
    }
  }
  if (!(flags & SWP_NOSENDCHANGING)) {
    SendMessageA(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  }
  bool hidden = false;
  {
    auto& wm = CWindowManager::Get();
    auto lock = wm.Lock();
    CWindowRecord* rec = wm.Find(hwnd);
    // The handler may have destroyed the window while the lock was free.
    if (!rec) return FALSE;
    const RECT oldRect = rec->m_rcWindow;
    const RECT oldInsets = NonClientInsets(rec->m_dwStyle, rec->m_dwExStyle);
    RECT r = oldRect;
    // A move keeps the size, and a new size then counts from the new corner: a 100 by 50 window
    // moved to (30, 40) becomes 30, 40, 130, 90, and with a size of 80 by 20 as well it ends as
    // 30, 40, 110, 60. Negative sizes become 0.
    if (!(wp.flags & SWP_NOMOVE)) r = RECT{wp.x, wp.y, wp.x + Width(r), wp.y + Height(r)};
    if (!(wp.flags & SWP_NOSIZE)) {
      r.right = r.left + std::max(wp.cx, 0);
      r.bottom = r.top + std::max(wp.cy, 0);
    }
    rec->m_rcWindow = r;
    if (!(wp.flags & SWP_NOZORDER)) Reorder(wm, *rec, wp.hwndInsertAfter);
    if (wp.flags & SWP_SHOWWINDOW) rec->m_dwStyle |= WS_VISIBLE;
    // Runs after the show test, so hiding wins if both flags are set. hidden is set only when the
    // window was visible until now, so hiding a hidden window does not release its input again.
    if (wp.flags & SWP_HIDEWINDOW) {
      hidden = (rec->m_dwStyle & WS_VISIBLE) != 0;
      rec->m_dwStyle &= ~WS_VISIBLE;
    }
    // While the window is minimized or maximized the restored rectangle stays as it was, so the
    // window can return to it.
    if (rec->m_eState == EWindowState::Normal) rec->m_rcNormal = r;
    const RECT insets = NonClientInsets(rec->m_dwStyle, rec->m_dwExStyle);
    // Compares client origins, not window corners, because WM_MOVE reports the client area. The
    // flag travels in wp to the default procedure, which then leaves that message out; the size
    // test below does the same for WM_SIZE.
    if (r.left + insets.left == oldRect.left + oldInsets.left &&
        r.top + insets.top == oldRect.top + oldInsets.top) {
      wp.flags |= SWP_NOCLIENTMOVE;
    }
    if (Width(r) - insets.left - insets.right ==
            Width(oldRect) - oldInsets.left - oldInsets.right &&
        Height(r) - insets.top - insets.bottom ==
            Height(oldRect) - oldInsets.top - oldInsets.bottom) {
      wp.flags |= SWP_NOCLIENTSIZE;
    }
  }
  // Waits until the lock is released, since it takes the lock itself and sends messages.
  if (hidden) ReleaseInputFrom(hwnd, false);
  SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  if (!PositionWindow(hwnd, insertAfter, x, y, cx, cy, flags)) return FALSE;
  // Only a visible top-level window of the calling thread that is not already active is activated,
  // because SetActiveWindow refuses windows of other threads. The flags tested are the caller's,
  // not those a WM_WINDOWPOSCHANGING handler may have changed.
  if (!(flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) &&
      GetAncestor(hwnd, GA_PARENT) == GetDesktopWindow() && IsWindowVisible(hwnd) &&
      GetActiveWindow() != hwnd && IsOwnThreadWindow(hwnd)) {
    SetActiveWindow(hwnd);
  }
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  // NULL would mean HWND_TOP, but SWP_NOZORDER makes PositionWindow ignore it.
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
  // The zeros are ignored because of the two flags. SWP_NOACTIVATE is not among them, so a visible
  // top-level window of the calling thread is activated too.
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}
