// The headless window manager: window classes, creating and destroying windows, the parent and
// owner relations, window text, styles and the other per-window values, FindWindow and the
// default window procedure. Geometry is in window_pos.h, focus and activation in
// window_focus.h, the message queues in message.h. Nothing is drawn; a renderer may sit on top.
// This header must not include anything from OptTopic, platform/com, platform/mfc or
// platform/excel.
#pragma once

#include "platform/win/message_ids.h"
#include "platform/win/win_types.h"
#include "platform/win/window_styles.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

struct WNDCLASSA {
  UINT style;           // CS_ flags
  WNDPROC lpfnWndProc;  // required
  int cbClsExtra;       // kept for the layout; not used
  int cbWndExtra;       // kept for the layout; not used
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;  // required, compared without regard to ASCII case
};

// lParam of WM_NCCREATE and WM_CREATE.
struct CREATESTRUCTA {
  void* lpCreateParams;  // the last argument of CreateWindowExA
  HINSTANCE hInstance;
  HMENU hMenu;  // the control id for a child window
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
};

// lParam of WM_STYLECHANGING (styleNew may be changed) and WM_STYLECHANGED.
struct STYLESTRUCT {
  DWORD styleOld;
  DWORD styleNew;
};

// Turns an atom into the class-name argument that RegisterClassA's result may be passed as.
inline LPCSTR MAKEINTATOM(ATOM atom) {
  return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(atom));
}

// Registers a window class. Returns its atom, or 0 (ERROR_CLASS_ALREADY_EXISTS when the name is
// taken by another registered class, ERROR_INVALID_PARAMETER without a name or procedure).
// A few predefined control classes ("Button", "Static", "Edit", ...) exist from the start with
// the default procedure; registering one of their names replaces it.
ATOM RegisterClassA(const WNDCLASSA* wc);
// Removes a class; fails with ERROR_CLASS_HAS_WINDOWS while windows of it exist.
BOOL UnregisterClassA(LPCSTR className, HINSTANCE hInstance);
BOOL GetClassInfoA(HINSTANCE hInstance, LPCSTR className, WNDCLASSA* wc);
// Copies the class name of hwnd (at most maxCount - 1 bytes); returns its length or 0.
int GetClassNameA(HWND hwnd, LPSTR buffer, int maxCount);

// Creates a window. Without WS_CHILD, parent is the owner (its top-level window is used; the
// desktop means no owner). Overlapped windows (neither WS_POPUP nor WS_CHILD) always get
// WS_CAPTION and WS_CLIPSIBLINGS. The procedure receives WM_NCCREATE (FALSE refuses), then
// WM_CREATE (-1 refuses; the window is then destroyed and NULL returned), then WM_SIZE and
// WM_MOVE; a WS_VISIBLE window is then shown (and a top-level one activated). The window belongs
// to the calling thread. Failures return NULL with the last error set.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE hInstance,
                     void* param);
HWND CreateWindowA(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                   int height, HWND parent, HMENU menu, HINSTANCE hInstance, void* param);
// Destroys the windows it owns, then sends WM_DESTROY to hwnd and then to its children
// (parents first), WM_NCDESTROY children first, kills its timers and drops its posted
// messages. Only the window's own thread may destroy it (ERROR_ACCESS_DENIED otherwise).
BOOL DestroyWindow(HWND hwnd);
// Whether hwnd names a window that has not finished being destroyed.
BOOL IsWindow(HWND hwnd);

// The window that holds every top-level window; its rectangle is the screen.
HWND GetDesktopWindow();
// The parent of a child window, the owner of a WS_POPUP window, NULL otherwise.
HWND GetParent(HWND hwnd);
// Makes hwnd a child of newParent (NULL: the desktop); returns the previous parent.
HWND SetParent(HWND hwnd, HWND newParent);
HWND GetAncestor(HWND hwnd, UINT flags);
// Siblings in z-order (top first), the first child, or the owner.
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam);
// The top-level window whose class and title match (either may be NULL for any), in z-order.
// Class names and titles are compared without regard to ASCII case.
HWND FindWindowA(LPCSTR className, LPCSTR windowName);
// Like FindWindowA among the children of parent (NULL: the top-level windows), after childAfter.
HWND FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName);
// The id of the thread that created hwnd; *processId gets this process's id. 0 for no window.
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId);

// Window text (GBK bytes) through WM_SETTEXT / WM_GETTEXT. GetWindowTextA copies at most
// maxCount - 1 bytes, never half a double-byte character, and returns the length copied.
BOOL SetWindowTextA(HWND hwnd, LPCSTR text);
int GetWindowTextA(HWND hwnd, LPSTR buffer, int maxCount);
int GetWindowTextLengthA(HWND hwnd);

// Styles (GWL_STYLE, GWL_EXSTYLE, with WM_STYLECHANGING / WM_STYLECHANGED), the control id
// (GWL_ID), user data, the owner (GWL_HWNDPARENT) and the procedure (GWLP_WNDPROC, pointer
// versions only). An unknown index fails with ERROR_INVALID_INDEX. WS_EX_TOPMOST cannot be
// changed this way; SetWindowPos does that.
LONG GetWindowLongA(HWND hwnd, int index);
LONG SetWindowLongA(HWND hwnd, int index, LONG value);
LONG_PTR GetWindowLongPtrA(HWND hwnd, int index);
LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value);

// Enables or disables input; sends WM_ENABLE on a change; a disabled window loses the focus.
// Returns nonzero when the window was disabled before.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

// The default processing of a message (WM_CLOSE destroys the window, WM_SETTEXT and WM_GETTEXT
// keep the text, WM_WINDOWPOSCHANGED sends WM_MOVE and WM_SIZE, WM_ACTIVATE gives the focus,
// WM_SYSCOMMAND closes, maximizes, minimizes or restores, ...).
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
