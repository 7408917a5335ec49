// CHintLabel: the authoring window's message line, a one-line text in a colour of its own;
// and ShowHint, the module-wide way to it for the window, the capture and the workspace.
#pragma once

#include "platform/mfc/static_ctrl.h"

class CHintLabel : public CStatic {
 public:
  // Creates the label, left-aligned without word wrap, as a child of parent.
  BOOL Create(LPCSTR text, const RECT& rect, CWnd* parent, UINT id);
  void SetColor(COLORREF color) { m_crText = color; }
  COLORREF GetColor() const { return m_crText; }
  // Fills the label with the face colour, then shows text.
  void SetText(LPCSTR text);

 private:
  COLORREF m_crText = RGB(0, 0, 192);
};

// The label that ShowHint writes to (the authoring window's); null: nowhere.
void SetHintLabel(CHintLabel* label);
CHintLabel* GetHintLabel();
// Beeps and shows text in color on the registered label (red for problems, dark blue for
// guidance). Nothing is shown while no label with a window is registered.
void ShowHint(COLORREF color, LPCSTR text);
