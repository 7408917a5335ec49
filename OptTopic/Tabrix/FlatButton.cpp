// CFlatButton: the hot and pressed states, the tooltip and the command on release.
#include "OptTopic/Tabrix/FlatButton.h"

#include "platform/win/metrics.h"
#include "platform/win/window_focus.h"

// Turns mouse messages into a hover and a press state, kept in m_bHot and m_bPressed, and repaints
// when they change. Hovering and the mouse capture go together: the first move inside takes the
// capture, so moves outside still arrive and can end the hover. A release sends the command to the
// parent before it resets the state, and the parent may destroy the button meanwhile.
CFlatButton::CFlatButton() : m_crFace(GetSysColor(COLOR_BTNFACE)) {}

BOOL CFlatButton::Create(LPCSTR text, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(AfxRegisterWndClass(0), text, WS_CHILD | WS_VISIBLE, rect, parent, id);
}

void CFlatButton::SetText(LPCSTR text) {
  m_strText = text;
  if (m_hWnd == nullptr) return;
  SetWindowText(text);
  Invalidate(FALSE);
}

LRESULT CFlatButton::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      return OnCreate(lParam);
    case WM_MOUSEMOVE:
      if (m_hIcon != nullptr) Relay(msg, wParam, lParam);
      // Under capture the point can lie left of or above the client area; the signed macros keep
      // such coordinates negative.
      OnMouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      break;
    case WM_LBUTTONDOWN:
      Relay(msg, wParam, lParam);
      m_bPressed = TRUE;
      Invalidate(TRUE);
      break;
    case WM_LBUTTONUP:
      Relay(msg, wParam, lParam);
      OnLButtonUp();
      if (m_hWnd == nullptr) return 0;
      break;
    case WM_PAINT:
      // Headless there is nothing to draw: the edge or face, then the icon or the text.
      return 0;
    default:
      break;
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}

LRESULT CFlatButton::OnCreate(LPARAM lParam) {
  if (CWnd::WindowProc(WM_CREATE, 0, lParam) == -1) return -1;
  m_strText = GetWindowText();
  if (!m_ToolTip.Create(this)) return -1;
  m_ToolTip.AddTool(this, m_strText);
  m_ToolTip.Activate(TRUE);
  return 0;
}

void CFlatButton::OnMouseMove(POINT point) {
  RECT client{};
  GetClientRect(&client);
  const bool inside = point.x >= client.left && point.x < client.right && point.y >= client.top &&
                      point.y < client.bottom;
  if (inside) {
    // A button still marked hot that has lost the capture takes it back here.
    if (!(m_bHot && GetCapture() == m_hWnd)) {
      m_bHot = TRUE;
      SetCapture(m_hWnd);
      Invalidate(TRUE);
    }
  } else if (m_bHot) {
    ReleaseCapture();
    m_bHot = FALSE;
    m_bPressed = FALSE;
    Invalidate(TRUE);
  }
}

void CFlatButton::OnLButtonUp() {
  // The command goes whatever the point: the button holds the capture.
  HWND self = m_hWnd;
  HWND parent = ::GetParent(self);
  // Sent synchronously with notification code 0 and no control handle, so the parent can tell the
  // button only by its ID.
  if (parent != nullptr) ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), 0);
  // Tests the saved handle, since the parent's handler may have destroyed the window.
  if (!::IsWindow(self)) return;
  m_bPressed = FALSE;
  if (GetCapture() == m_hWnd) ReleaseCapture();
  m_bHot = FALSE;
  Invalidate(TRUE);
}

void CFlatButton::Relay(UINT msg, WPARAM wParam, LPARAM lParam) {
  const MSG relayed{m_hWnd, msg, wParam, lParam, 0, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}};
  m_ToolTip.RelayEvent(&relayed);
}
