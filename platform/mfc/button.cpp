// CButton: creation and the click a script or a display hands it as BM_CLICK.
#include "platform/mfc/button.h"

BOOL CButton::Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("Button", caption, style, rect, parent, id);
}

LRESULT CButton::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != BM_CLICK) return CWnd::WindowProc(msg, wParam, lParam);
  Click();
  return 0;
}

void CButton::Click() {
  if (!::IsWindowEnabled(m_hWnd)) return;
  HWND parent = ::GetParent(m_hWnd);
  if (parent == nullptr) return;
  ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED),
                 reinterpret_cast<LPARAM>(m_hWnd));
}
