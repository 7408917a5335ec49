// CFlatButton: a button without a border that shows an icon or a text, raises when the mouse is
// over it (holding the capture meanwhile) and tells its parent on release, wherever the mouse
// was released. An icon button names itself in a tooltip.
#pragma once

#include "platform/mfc/tool_tip_ctrl.h"
#include "platform/mfc/wnd.h"

class CFlatButton : public CWnd {
 public:
  CFlatButton();
  // Creates the visible button with text as a child of parent.
  BOOL Create(LPCSTR text, const RECT& rect, CWnd* parent, UINT id);

  // The icon is shown instead of the text.
  void SetIcon(HICON icon) { m_hIcon = icon; }
  HICON GetIcon() const { return m_hIcon; }
  // Stores the text (also as the window text, so the button is found by it) and repaints.
  void SetText(LPCSTR text);
  const CString& GetText() const { return m_strText; }
  BOOL IsHot() const { return m_bHot; }
  BOOL IsPressed() const { return m_bPressed; }
  const CToolTipCtrl& GetToolTip() const { return m_ToolTip; }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  LRESULT OnCreate(LPARAM lParam);
  void OnMouseMove(POINT point);
  void OnLButtonUp();
  void Relay(UINT msg, WPARAM wParam, LPARAM lParam);

  CToolTipCtrl m_ToolTip;
  CString m_strText;
  HICON m_hIcon = nullptr;
  BOOL m_bHot = FALSE;  // the mouse is over the button and captured
  BOOL m_bPressed = FALSE;
  COLORREF m_crFace;
};
