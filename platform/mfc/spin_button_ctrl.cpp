// CSpinButtonCtrl: the range, the position and the notification of a click on an arrow.
#include "platform/mfc/spin_button_ctrl.h"

#include <algorithm>

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("msctls_updown32", "", style, rect, parent, id);
}

void CSpinButtonCtrl::SetRange(int lower, int upper) {
  m_nLower = lower;
  m_nUpper = upper;
  m_nPos = Clamp(m_nPos);
}

int CSpinButtonCtrl::SetPos(int pos) {
  const int previous = m_nPos;
  m_nPos = Clamp(pos);
  return previous;
}

void CSpinButtonCtrl::Step(int delta) {
  m_nPos = Clamp(m_nPos + delta);
  HWND parent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
  if (parent == nullptr) return;
  ::SendMessageA(parent, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, m_nPos),
                 reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CSpinButtonCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_LBUTTONDOWN) return CWnd::WindowProc(msg, wParam, lParam);
  RECT client{};
  GetClientRect(&client);
  Step(GET_Y_LPARAM(lParam) < client.bottom / 2 ? 1 : -1);
  return 0;
}

int CSpinButtonCtrl::Clamp(int pos) const {
  return std::clamp(pos, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
}
