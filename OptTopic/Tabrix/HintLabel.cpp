// CHintLabel and ShowHint.
#include "OptTopic/Tabrix/HintLabel.h"

#include "platform/win/message_beep.h"

namespace {

// The beep type every hint makes.
constexpr UINT kHintBeep = 1;

CHintLabel* g_pHintLabel = nullptr;

}  // namespace

BOOL CHintLabel::Create(LPCSTR text, const RECT& rect, CWnd* parent, UINT id) {
  return CStatic::Create(text, WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP, rect, parent, id);
}

void CHintLabel::SetText(LPCSTR text) {
  // Headless there is no face to fill; the repaint mark stands for it.
  Invalidate(TRUE);
  SetWindowText(text);
}

void SetHintLabel(CHintLabel* label) { g_pHintLabel = label; }

CHintLabel* GetHintLabel() { return g_pHintLabel; }

void ShowHint(COLORREF color, LPCSTR text) {
  MessageBeep(kHintBeep);
  if (g_pHintLabel == nullptr || g_pHintLabel->m_hWnd == nullptr) return;
  g_pHintLabel->SetColor(color);
  g_pHintLabel->SetText(text);
}
