// ShowWindow and the window states: visible or hidden, restored, maximized to the work area or
// minimized out of sight, and the placement that remembers the restored rectangle.
#include <algorithm>
#include <optional>

#include "platform/win/message.h"
#include "platform/win/metrics.h"
#include "platform/win/window_errors.h"
#include "platform/win/window_focus.h"
#include "platform/win/window_manager.h"
#include "platform/win/window_pos.h"

namespace {

// Minimized windows are parked far outside the screen, as on the platform.
constexpr LONG kIconicPos = -32000;
// Counted from kIconicPos, these give a minimized window the rectangle {-32000, -32000, -31840,
// -31969}.
constexpr LONG kIconicWidth = 160;
constexpr LONG kIconicHeight = 31;

// A copy of the record's facts, taken under the lock so that ShowWindow can decide and send
// messages without holding it. The defaults describe a missing window, which therefore counts as
// hidden and Normal.
struct CShowInfo {
  bool m_bExists = false;
  bool m_bVisible = false;
  bool m_bTopLevel = false;
  EWindowState m_eState = EWindowState::Normal;
};

CShowInfo InfoOf(HWND hwnd) {
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  CShowInfo info;
  const CWindowRecord* rec = wm.Find(hwnd);
  // The desktop is reported as missing, so ShowWindow refuses it with ERROR_INVALID_WINDOW_HANDLE.
  if (!rec || hwnd == wm.DesktopHandle()) return info;
  info.m_bExists = true;
  info.m_bVisible = (rec->m_dwStyle & WS_VISIBLE) != 0;
  info.m_bTopLevel = wm.IsTopLevel(*rec);
  info.m_eState = rec->m_eState;
  return info;
}

// Requires the lock: the rectangle a maximized rec fills, its frame just outside the work area
// (or the parent's client area).
RECT MaximizedRect(CWindowManager& wm, const CWindowRecord& rec) {
  // Stays empty when a child's parent is not found; the result is then just the frame around the
  // origin.
  RECT area{};
  if (wm.IsTopLevel(rec)) {
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  } else if (const CWindowRecord* parent = wm.Find(rec.m_hParent)) {
    // A child is placed in its parent's client coordinates, so the area starts at 0, 0 and has the
    // parent's size less its insets: a 400 wide parent with insets of 4 left and right gives 392.
    const RECT insets = NonClientInsets(parent->m_dwStyle, parent->m_dwExStyle);
    area =
        RECT{0, 0, parent->m_rcWindow.right - parent->m_rcWindow.left - insets.left - insets.right,
             parent->m_rcWindow.bottom - parent->m_rcWindow.top - insets.top - insets.bottom};
  }
  // Only the border styles are passed on, and the left inset serves as the thickness for all four
  // sides. With a frame of 4, the area {0, 0, 1024, 768} becomes {-4, -4, 1028, 772}.
  const LONG frame = NonClientInsets(rec.m_dwStyle & (WS_THICKFRAME | WS_DLGFRAME | WS_BORDER),
                                     rec.m_dwExStyle & WS_EX_DLGMODALFRAME)
                         .left;
  return RECT{area.left - frame, area.top - frame, area.right + frame, area.bottom + frame};
}

// Switches the state and returns the rectangle that goes with it.
RECT EnterState(HWND hwnd, EWindowState state) {
  // Nothing is moved here: the caller hands the returned rectangle to MoveInto once the lock is
  // released. m_rcNormal stays as it is, so a later return to Normal finds the old rectangle.
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  CWindowRecord* rec = wm.Find(hwnd);
  if (!rec) return RECT{};
  const EWindowState old = rec->m_eState;
  rec->m_eState = state;
  // Both bits are cleared first, so at most one of them is set afterwards and the style agrees
  // with m_eState.
  rec->m_dwStyle &= ~(WS_MAXIMIZE | WS_MINIMIZE);
  switch (state) {
    case EWindowState::Maximized:
      rec->m_dwStyle |= WS_MAXIMIZE;
      rec->m_bRestoreToMaximized = false;
      return MaximizedRect(wm, *rec);
    case EWindowState::Minimized:
      rec->m_dwStyle |= WS_MINIMIZE;
      // Recorded only on the way in from another state. Minimizing a minimized window again would
      // otherwise compare Minimized with Maximized and forget that it was maximized.
      if (old != EWindowState::Minimized)
        rec->m_bRestoreToMaximized = old == EWindowState::Maximized;
      return RECT{kIconicPos, kIconicPos, kIconicPos + kIconicWidth, kIconicPos + kIconicHeight};
    case EWindowState::Normal:
    default:
      rec->m_bRestoreToMaximized = false;
      return rec->m_rcNormal;
  }
}

// Tells SW_RESTORE where a minimized window goes; the flag counts only while the window is still
// minimized.
bool RestoresToMaximized(HWND hwnd) {
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  const CWindowRecord* rec = wm.Find(hwnd);
  return rec && rec->m_eState == EWindowState::Minimized && rec->m_bRestoreToMaximized;
}

void MoveInto(HWND hwnd, const RECT& r, UINT extraFlags) {
  // Edges become position and size. SWP_FRAMECHANGED is needed because EnterState may have changed
  // style bits that affect the frame; z-order and activation are left to the caller.
  PositionWindow(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | extraFlags);
}

}  // namespace

BOOL ShowWindow(HWND hwnd, int command) {
  const CShowInfo info = InfoOf(hwnd);
  if (!info.m_bExists) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  const BOOL wasVisible = info.m_bVisible ? TRUE : FALSE;
  if (command == SW_HIDE) {
    // Hiding a hidden window sends no message, and FALSE is also the correct previous visibility.
    if (!info.m_bVisible) return FALSE;
    SendMessageA(hwnd, WM_SHOWWINDOW, FALSE, 0);
    PositionWindow(hwnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    return wasVisible;
  }
  // Empty means that the state is kept and the window is merely shown.
  std::optional<EWindowState> state;
  bool activate = true;
  switch (command) {
    case SW_SHOWMAXIMIZED:
      state = EWindowState::Maximized;
      break;
    case SW_SHOWMINIMIZED:
      state = EWindowState::Minimized;
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
      state = EWindowState::Minimized;
      activate = false;
      break;
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
      // A window that is already Normal keeps its current position and size, as state stays empty.
      if (info.m_eState != EWindowState::Normal) state = EWindowState::Normal;
      break;
    case SW_RESTORE:
      if (info.m_eState != EWindowState::Normal) {
        // Unlike SW_SHOWNORMAL, this takes a window that was minimized from maximized back to
        // maximized.
        state = RestoresToMaximized(hwnd) ? EWindowState::Maximized : EWindowState::Normal;
      }
      break;
    case SW_SHOW:
      break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
      activate = false;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  // Sent only when visibility changes, and without the lock, because the window procedure runs
  // here and may call back into the window functions.
  if (!info.m_bVisible) SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
  // Maximized is applied again even to a maximized window, so its rectangle is recomputed from the
  // present work area or parent size.
  if (state && (*state != info.m_eState || *state == EWindowState::Maximized)) {
    MoveInto(hwnd, EnterState(hwnd, *state), SWP_SHOWWINDOW);
  } else {
    PositionWindow(hwnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
  if (state == EWindowState::Minimized && !activate && GetActiveWindow() == hwnd) {
    ReleaseInputFrom(hwnd, false);  // a window minimized without activation hands it on
  }
  // The positioning calls above carry SWP_NOACTIVATE, so activation happens here. IsWindow is
  // asked again because a message handler may have destroyed the window.
  if (activate && info.m_bTopLevel && IsOwnThreadWindow(hwnd) && IsWindow(hwnd)) {
    SetActiveWindow(hwnd);
  }
  return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  const CWindowRecord* rec = wm.Find(hwnd);
  // Goes through IsVisibleChain, whereas the return value of ShowWindow rests on the window's own
  // WS_VISIBLE bit.
  return rec && wm.IsVisibleChain(*rec) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) { return InfoOf(hwnd).m_eState == EWindowState::Maximized ? TRUE : FALSE; }

BOOL IsIconic(HWND hwnd) { return InfoOf(hwnd).m_eState == EWindowState::Minimized ? TRUE : FALSE; }

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  const CWindowRecord* rec = wm.Find(hwnd);
  if (!rec || !placement) {
    // With both arguments bad, the invalid handle is the error reported.
    SetLastError(rec ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  placement->length = sizeof(WINDOWPLACEMENT);
  placement->flags = rec->m_bRestoreToMaximized ? WPF_RESTORETOMAXIMIZED : 0;
  switch (rec->m_eState) {
    case EWindowState::Maximized:
      placement->showCmd = SW_SHOWMAXIMIZED;
      break;
    case EWindowState::Minimized:
      placement->showCmd = SW_SHOWMINIMIZED;
      break;
    default:
      placement->showCmd = SW_SHOWNORMAL;
      break;
  }
  placement->ptMinPosition =
      rec->m_eState == EWindowState::Minimized ? POINT{kIconicPos, kIconicPos} : POINT{-1, -1};
  placement->ptMaxPosition = POINT{-1, -1};
  placement->rcNormalPosition = rec->m_rcNormal;
  return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
  if (!placement) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  bool normal = false;
  {
    auto& wm = CWindowManager::Get();
    auto lock = wm.Lock();
    CWindowRecord* rec = wm.Find(hwnd);
    if (!rec || hwnd == wm.DesktopHandle()) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    // Stored before ShowWindow runs, because EnterState returns m_rcNormal when it restores the
    // window.
    rec->m_rcNormal = placement->rcNormalPosition;
    normal = rec->m_eState == EWindowState::Normal;
  }
  // ShowWindow does not move a window that is already Normal, so the new rectangle is applied
  // here, after the lock is released.
  if (normal) MoveInto(hwnd, placement->rcNormalPosition, 0);
  const int command = static_cast<int>(placement->showCmd);
  ShowWindow(hwnd, command);
  // Must follow ShowWindow, since EnterState sets the flag from the previous state. A Normal
  // window placed with SW_SHOWMINIMIZED and WPF_RESTORETOMAXIMIZED would otherwise restore to
  // Normal instead of maximized.
  if (command == SW_SHOWMINIMIZED || command == SW_MINIMIZE || command == SW_SHOWMINNOACTIVE) {
    auto& wm = CWindowManager::Get();
    auto lock = wm.Lock();
    if (CWindowRecord* rec = wm.Find(hwnd)) {
      rec->m_bRestoreToMaximized = (placement->flags & WPF_RESTORETOMAXIMIZED) != 0;
    }
  }
  return TRUE;
}
