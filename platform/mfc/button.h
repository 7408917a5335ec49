// CButton: a child window of the predefined class "Button". A push button is pressed by
// BM_CLICK, which tells the parent as a click does: WM_COMMAND with the button's id and
// BN_CLICKED in wParam and the button in lParam. A disabled button ignores it.
// This header must not include anything from OptTopic or platform/excel.
#pragma once

#include "platform/mfc/wnd.h"

constexpr UINT BM_CLICK = 0x00F5;
constexpr WORD BN_CLICKED = 0;

constexpr DWORD BS_PUSHBUTTON = 0x00000000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x00000001;
constexpr DWORD BS_CHECKBOX = 0x00000002;
constexpr DWORD BS_AUTOCHECKBOX = 0x00000003;

class CButton : public CWnd {
 public:
  // Creates the button with caption as a child of parent (style should hold WS_CHILD).
  BOOL Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void Click();
};
