// CPromptLabel. Headless the white face and the text at 2, 2 are not drawn; the text is the
// window's, which is what a display shows.
#include "OptTopic/Tabrix/PromptLabel.h"

BOOL CPromptLabel::Create(const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(AfxRegisterWndClass(0), "请选择操作类型", WS_CHILD | WS_VISIBLE, rect, parent,
                      id);
}

LRESULT CPromptLabel::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) return 0;
  return CWnd::WindowProc(msg, wParam, lParam);
}
