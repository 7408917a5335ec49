// Window geometry: rectangles in screen and client coordinates, the frame that a window's
// styles give it, SetWindowPos with its WM_WINDOWPOSCHANGING / WM_WINDOWPOSCHANGED protocol,
// the z-order with its topmost band, ShowWindow, maximized and minimized states and placements.
#pragma once

#include "platform/win/window.h"

// lParam of WM_WINDOWPOSCHANGING (the procedure may change it) and WM_WINDOWPOSCHANGED.
struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;  // valid unless SWP_NOZORDER
  int x;                 // in the parent's client coordinates (screen for top-level windows)
  int y;
  int cx;
  int cy;
  UINT flags;  // SWP_ flags
};

struct WINDOWPLACEMENT {
  UINT length;
  UINT flags;    // WPF_ flags
  UINT showCmd;  // SW_SHOWNORMAL, SW_SHOWMINIMIZED or SW_SHOWMAXIMIZED
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;  // the restored rectangle, whatever the current state
};

// The window rectangle in screen coordinates.
BOOL GetWindowRect(HWND hwnd, RECT* rect);
// The client rectangle: {0, 0, width, height} of the area inside frame, caption and scroll bars.
BOOL GetClientRect(HWND hwnd, RECT* rect);
// Grows a client rectangle into the window rectangle that style and exStyle give it.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
// Converts count points from the client coordinates of from to those of to (NULL: the screen).
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);

// Moves, sizes, reorders, shows or hides hwnd. The procedure first gets WM_WINDOWPOSCHANGING
// (unless SWP_NOSENDCHANGING) and may change the WINDOWPOS; what it leaves is applied; then
// WM_WINDOWPOSCHANGED, whose default processing sends WM_MOVE and WM_SIZE. HWND_TOPMOST puts
// the window in the topmost band (WS_EX_TOPMOST), HWND_NOTOPMOST takes it out. A visible
// top-level window is activated unless SWP_NOACTIVATE.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
// SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE).
BOOL BringWindowToTop(HWND hwnd);

// Shows, hides, maximizes (to the work area, the frame just outside it), minimizes or restores
// hwnd. Returns nonzero when the window was visible before.
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);
// Sets the restored rectangle and applies showCmd (SW_SHOWNORMAL / SW_RESTORE restore a
// maximized or minimized window to the new rectangle).
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement);
