// CActionBar: the authoring window's command bar, five flat buttons ("添加操作", the cancel
// caption, "保存试题", "测试", "退出") and a menu of the last four. Every command reaches the
// parent as WM_COMMAND with the bar's own id plus the button's place (453 to 457 for id 453);
// the cancel command only while the authoring window has made it available.
#pragma once

#include "OptTopic/Tabrix/FlatButton.h"
#include "platform/mfc/tool_tip_ctrl.h"

constexpr UINT ACTIONBAR_FIRST_BUTTON = 154;  // "添加操作"; the others follow in order
constexpr int ACTIONBAR_BUTTONS = 5;

class CActionBar : public CWnd {
 public:
  CActionBar();
  // Creates the visible bar with caption as a child of parent.
  BOOL Create(LPCSTR caption, const RECT& rect, CWnd* parent, UINT id);

  // Stores the cancel caption and shows it on the second button.
  void SetCancelCaption(LPCSTR text);
  const CString& GetCancelCaption() const { return m_strCancelCaption; }
  // Button i (0 to 4), in the order above.
  CFlatButton& GetButton(int i) { return m_Buttons[i]; }
  int GetPressedPart() const { return m_nPressed; }

  BOOL m_bCancelAvailable = FALSE;  // set and cleared by the authoring window

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  LRESULT OnCreate(LPARAM lParam);
  void OnCommand(UINT id);
  void OnLButtonDown(POINT point);
  void OnLButtonUp(POINT point);
  void ShowMenu();
  void Relay(UINT msg, WPARAM wParam, LPARAM lParam);

  CString m_strCancelCaption;
  CFlatButton m_Buttons[ACTIONBAR_BUTTONS];
  CToolTipCtrl m_ToolTip;
  BOOL m_bHot = FALSE;
  COLORREF m_crFace;
  int m_nSplit = 58;   // the left part (the add command) ends here
  int m_nPressed = 0;  // 0 none, 1 the left part, 2 the menu part
};
