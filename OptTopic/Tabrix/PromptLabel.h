// CPromptLabel: the white overlay of the category combo that asks for a choice while none is
// made ("请选择操作类型").
#pragma once

#include "platform/mfc/wnd.h"

class CPromptLabel : public CWnd {
 public:
  // Creates the visible overlay as a child of parent.
  BOOL Create(const RECT& rect, CWnd* parent, UINT id);

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};
