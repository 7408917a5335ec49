// CHelpTip: the balloon with an operation's help, a popup of the authoring window shaped as a
// rounded box with a pointer to its top-left corner. The whole tip acts as its caption (it is
// dragged from anywhere) and it hides itself when the focus goes elsewhere.
#pragma once

#include "platform/mfc/rich_edit_view.h"

class CHelpTip : public CWnd {
 public:
  static constexpr int kOutlinePoints = 16;

  CHelpTip();
  // Creates the hidden tip owned by owner.
  BOOL Create(CWnd* owner);
  // Puts text (or "没有此操作的帮助信息\n" when empty) into the tip, with its labels in bold and
  // its other lines indented, and sizes the tip to it.
  void Fill(const CString& text);
  // Shows the tip topmost at point (screen) without changing its size.
  void ShowAt(POINT point);

  CRichEditView& GetText() { return m_Text; }
  int GetTipHeight() const { return m_nHeight; }
  int GetTipWidth() const { return m_nWidth; }
  const POINT* GetOutline() const { return m_ptOutline; }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void FormatText();
  void Shape();

  CRichEditView m_Text;  // the inner read-only text box
  int m_nHeight = 200;
  int m_nWidth = 240;
  POINT m_ptOutline[kOutlinePoints] = {};  // the region, closed by its last point
};
