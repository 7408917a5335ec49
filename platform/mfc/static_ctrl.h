// CStatic: a child window of the predefined class "Static" that shows a text.
// This header must not include anything from OptTopic or platform/excel.
#pragma once

#include "platform/mfc/wnd.h"

constexpr DWORD SS_LEFT = 0x00000000;
constexpr DWORD SS_CENTER = 0x00000001;
constexpr DWORD SS_RIGHT = 0x00000002;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x0000000C;

class CStatic : public CWnd {
 public:
  // Creates the static with text as a child of parent; exStyle as for CreateEx.
  BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id, DWORD exStyle = 0);
};
