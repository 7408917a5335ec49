// CWnd: a C++ object bound to one window of the window manager. Windows of classes registered
// with AfxRegisterWndClass reach the object from their first message; windows of the predefined
// control classes ("Button", "Static", ...) are subclassed right after creation. Messages go to
// the virtual WindowProc: a class handles the messages it knows in its override and hands the
// rest to its base class, which ends in Default (the class's own procedure). Controls, dialogs,
// menus and tooltips derive from it the same way.
// This header must not include anything from OptTopic or platform/excel.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/gdi_stock.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "platform/win/window_pos.h"

// The head of every WM_NOTIFY: the control that sends it, its id and the notification code.
struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};

class CWnd {
 public:
  CWnd() = default;
  // Destroys a window that still exists (without WM_CLOSE).
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  // The object bound to hwnd, or null.
  static CWnd* FromHandlePermanent(HWND hwnd);

  // Binds the object to a window that has no object yet; FALSE otherwise.
  BOOL Attach(HWND hwnd);
  // Unbinds the object and returns its window (which lives on).
  HWND Detach();
  HWND GetSafeHwnd() const { return m_hWnd; }

  // Creates the window and binds it to this object. rect is in the parent's client coordinates
  // (the screen for a top-level window); parent is the owner of a window without WS_CHILD. FALSE
  // when the window manager refuses or the object's WM_CREATE returns -1.
  BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                HWND parent, UINT id);
  BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id);
  BOOL DestroyWindow();

  LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;

  // Geometry and visibility, through the window manager.
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) const;
  void MoveWindow(const RECT& rect, BOOL repaint = TRUE) const;
  BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) const;
  BOOL ShowWindow(int command) const;
  BOOL IsWindowVisible() const;
  void GetClientRect(RECT* rect) const;
  void GetWindowRect(RECT* rect) const;
  BOOL SetForegroundWindow() const;
  HWND SetActiveWindow() const;
  BOOL BringWindowToTop() const;
  BOOL EnableWindow(BOOL enable = TRUE) const;

  // Text and ids.
  void SetWindowText(LPCSTR text) const;
  CString GetWindowText() const;
  int GetDlgCtrlID() const;
  CWnd* GetParent() const;

  // Repainting. Nothing is drawn headless: Invalidate marks the window, UpdateWindow sends
  // WM_PAINT to a marked window at once and clears the mark.
  void Invalidate(BOOL erase = TRUE);
  void UpdateWindow();
  // Invalidate and UpdateWindow in one call (invalidate, erase, update now).
  void RedrawNow();
  BOOL IsInvalid() const { return m_bInvalid; }

  // The font the window shows its text in: a stored value (WM_SETFONT reaches the object too).
  void SetFont(HFONT font, BOOL redraw = TRUE);
  HFONT GetFont() const { return m_hFont; }

  // Timers of the window, on the platform clock.
  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs);
  BOOL KillTimer(UINT_PTR id);

  HWND m_hWnd = nullptr;

 protected:
  // The object's message handling; the base hands every message to Default.
  virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
  // The processing of the window's class (or the procedure a control had before subclassing).
  LRESULT Default(UINT msg, WPARAM wParam, LPARAM lParam);
  // After the window's last message (WM_NCDESTROY) and the unbinding; objects that delete
  // themselves with their window do it here.
  virtual void PostNcDestroy() {}
  // A notification this control sent its parent (WM_COMMAND from a control, WM_NOTIFY), handed
  // back to the control first. TRUE, with *result, when the control handled it: the parent
  // then never sees it.
  virtual BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

 private:
  static LRESULT StandardWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // Offers a notification arriving at a parent to the control that sent it.
  static BOOL ReflectToSender(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
  friend LPCSTR AfxRegisterWndClass(UINT classStyle);

  WNDPROC m_pfnSuper = DefWindowProcA;
  bool m_bSubclassed = false;  // m_pfnSuper was the window's procedure before binding
  HFONT m_hFont = nullptr;
  bool m_bInvalid = false;
};

// The name of a window class with classStyle whose windows are served by their CWnd objects;
// registered on first use.
LPCSTR AfxRegisterWndClass(UINT classStyle);
