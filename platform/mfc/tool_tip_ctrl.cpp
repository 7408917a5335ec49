// CToolTipCtrl: tools and their texts, activation and the relayed mouse.
#include "platform/mfc/tool_tip_ctrl.h"

BOOL CToolTipCtrl::Create(CWnd* parent) {
  return CreateEx(0, "tooltips_class32", "", WS_POPUP, RECT{0, 0, 0, 0},
                  parent != nullptr ? parent->m_hWnd : nullptr, 0);
}

BOOL CToolTipCtrl::AddTool(const CWnd* tool, LPCSTR text) {
  if (tool == nullptr || tool->m_hWnd == nullptr) return FALSE;
  m_tools[tool->m_hWnd] = text;
  return TRUE;
}

CString CToolTipCtrl::GetToolText(const CWnd* tool) const {
  if (tool == nullptr) return CString();
  auto found = m_tools.find(tool->m_hWnd);
  return found == m_tools.end() ? CString() : found->second;
}

void CToolTipCtrl::Activate(BOOL active) {
  m_bActive = active != FALSE;
  if (!m_bActive) ShowTool(nullptr);
}

void CToolTipCtrl::RelayEvent(const MSG* msg) {
  if (msg == nullptr) return;
  if (msg->message == WM_LBUTTONDOWN || msg->message == WM_RBUTTONDOWN) {
    ShowTool(nullptr);
    return;
  }
  if (msg->message != WM_MOUSEMOVE || !m_bActive) return;
  if (m_tools.count(msg->hwnd) != 0) ShowTool(msg->hwnd);
}

void CToolTipCtrl::ShowTool(HWND tool) {
  m_hShownTool = tool;
  if (m_hWnd != nullptr && GetWindowText() != GetShownText()) SetWindowText(GetShownText());
}

CString CToolTipCtrl::GetShownText() const {
  if (m_hShownTool == nullptr) return CString();
  auto found = m_tools.find(m_hShownTool);
  return found == m_tools.end() ? CString() : found->second;
}
