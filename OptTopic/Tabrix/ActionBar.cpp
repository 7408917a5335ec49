// CActionBar: its buttons, its menu and the commands it hands on to the parent.
#include "OptTopic/Tabrix/ActionBar.h"

#include "platform/mfc/menu.h"
#include "platform/win/metrics.h"
#include "platform/win/window_focus.h"

namespace {

// Turns button clicks, menu choices and presses on the bar itself into WM_COMMAND messages for the
// parent window. Buttons and menu items share one id range, so both arrive in OnCommand, which
// translates the child id into the parent's numbering. Mouse presses on the bar are split at
// m_nSplit: the left part posts the first command on release, the rest opens the menu on press.
// The parent is looked up at the time of each command.
constexpr UINT kCancelButton = ACTIONBAR_FIRST_BUTTON + 1;

struct CButtonLayout {
  const char* text;  // null: the cancel caption
  RECT rect;
};
constexpr CButtonLayout kButtons[ACTIONBAR_BUTTONS] = {
    {"添加操作", {0, 0, 60, 20}}, {nullptr, {60, 0, 120, 20}}, {"保存试题", {120, 0, 180, 20}},
    {"测试", {180, 0, 210, 20}},  {"退出", {210, 0, 240, 20}},
};

}  // namespace

CActionBar::CActionBar() : m_strCancelCaption("取消添加"), m_crFace(GetSysColor(COLOR_BTNFACE)) {}

BOOL CActionBar::Create(LPCSTR caption, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(AfxRegisterWndClass(0), caption, WS_CHILD | WS_VISIBLE, rect, parent, id);
}

void CActionBar::SetCancelCaption(LPCSTR text) {
  m_strCancelCaption = text;
  m_Buttons[1].SetText(text);
}

LRESULT CActionBar::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (msg) {
    case WM_CREATE:
      return OnCreate(lParam);
    case WM_COMMAND:
      OnCommand(LOWORD(wParam));
      return 0;
    case WM_LBUTTONDOWN:
      Relay(msg, wParam, lParam);
      OnLButtonDown(point);
      break;
    case WM_LBUTTONUP:
      Relay(msg, wParam, lParam);
      OnLButtonUp(point);
      break;
    case WM_KILLFOCUS:
      // The base class sees the message here, before the pressed state is reset; returning below
      // keeps it from being passed on twice.
      CWnd::WindowProc(msg, wParam, lParam);
      if (m_bHot) {
        ReleaseCapture();
        m_bHot = FALSE;
        m_nPressed = 0;
        Invalidate(TRUE);
      }
      return 0;
    case WM_PAINT:
      return 0;  // the bar draws nothing of its own
    case WM_MOUSEMOVE:
      return 0;
    default:
      break;
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}

LRESULT CActionBar::OnCreate(LPARAM lParam) {
  // The base class must accept the creation first; -1 from here or from a later step makes the
  // creation of the bar fail.
  if (CWnd::WindowProc(WM_CREATE, 0, lParam) == -1) return -1;
  if (!m_ToolTip.Create(this)) return -1;
  m_ToolTip.AddTool(this, "添加关于当前选中的操作项的操作");
  m_ToolTip.Activate(TRUE);
  for (int i = 0; i < ACTIONBAR_BUTTONS; ++i) {
    // A null layout text stands for the stored caption, so one set before the window exists still
    // reaches its button.
    const char* text = kButtons[i].text != nullptr ? kButtons[i].text : m_strCancelCaption.c_str();
    if (!m_Buttons[i].Create(text, kButtons[i].rect, this, ACTIONBAR_FIRST_BUTTON + i)) return -1;
  }
  return 0;
}

void CActionBar::OnCommand(UINT id) {
  if (id < ACTIONBAR_FIRST_BUTTON || id >= ACTIONBAR_FIRST_BUTTON + ACTIONBAR_BUTTONS) return;
  // Graying the menu item does not cover the button, which sends the same id, so availability is
  // tested again here.
  if (id == kCancelButton && !m_bCancelAvailable) return;
  HWND parent = ::GetParent(m_hWnd);
  // With bar id 453, child id 156 gives 453 + (156 - 154) = 455.
  const int command = GetDlgCtrlID() + static_cast<int>(id - ACTIONBAR_FIRST_BUTTON);
  // Posting rather than sending lets this handler return before the parent acts on the command.
  if (parent != nullptr) ::PostMessageA(parent, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void CActionBar::OnLButtonDown(POINT point) {
  if (point.x < m_nSplit) {
    m_nPressed = 1;
    Invalidate(TRUE);
    return;
  }
  m_nPressed = 2;
  Invalidate(TRUE);
  // State 2 lasts while the menu is open; it is cleared once ShowMenu returns, whether or not an
  // item was chosen.
  ShowMenu();
  m_nPressed = 0;
  m_bHot = FALSE;
  Invalidate(TRUE);
}

void CActionBar::OnLButtonUp(POINT point) {
  HWND parent = ::GetParent(m_hWnd);
  // With the split at 58, a release at x = 57 posts the bar's own id, the same command as the
  // first button; at x = 58 nothing is posted.
  if (point.x < m_nSplit && parent != nullptr) {
    ::PostMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), 0);
  }
  m_nPressed = 0;
  if (GetCapture() == m_hWnd) ReleaseCapture();
  m_bHot = FALSE;
  Invalidate(TRUE);
}

void CActionBar::ShowMenu() {
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  menu.AppendMenu(MF_STRING | (m_bCancelAvailable ? MF_ENABLED : MF_GRAYED), kCancelButton,
                  m_strCancelCaption);
  menu.AppendMenu(MF_STRING, ACTIONBAR_FIRST_BUTTON + 2, "保存试题");
  menu.AppendMenu(MF_STRING, ACTIONBAR_FIRST_BUTTON + 3, "测试");
  menu.AppendMenu(MF_STRING, ACTIONBAR_FIRST_BUTTON + 4, "退出");
  RECT rect{};
  GetWindowRect(&rect);
  // The menu's right edge lines up with the bar's, at its bottom. The bar is the owner, so a
  // chosen item comes back to it as WM_COMMAND.
  menu.TrackPopupMenu(TPM_RIGHTALIGN, rect.right, rect.bottom, this);
}

void CActionBar::Relay(UINT msg, WPARAM wParam, LPARAM lParam) {
  const MSG relayed{m_hWnd, msg, wParam, lParam, 0, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}};
  m_ToolTip.RelayEvent(&relayed);
}
