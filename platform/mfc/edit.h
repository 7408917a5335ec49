// CEdit: a one-line text field of the predefined class "Edit". Its text is the window text;
// a typed character (WM_CHAR) is added at the end, backspace takes the last character away and
// Enter does nothing, which is what a derived field's key filter lets through to.
// This header must not include anything from OptTopic or platform/excel.
#pragma once

#include "platform/mfc/wnd.h"

constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NUMBER = 0x2000;
constexpr WPARAM VK_BACK_CHAR = 0x08;
constexpr WPARAM VK_RETURN_CHAR = 0x0D;

class CEdit : public CWnd {
 public:
  // Creates the field as a child of parent (style should hold WS_CHILD).
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void TypeCharacter(WPARAM key);
};
