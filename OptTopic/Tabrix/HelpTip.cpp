// CHelpTip: its text, its shape and its behaviour as a caption that hides on losing the focus.
#include "OptTopic/Tabrix/HelpTip.h"

#include <cstring>
#include <string>

#include "platform/mfc/win_app.h"
#include "platform/win/text.h"

namespace {

// Fill runs the whole update: it sets the text, has the lines formatted, measures where the text
// ends and shapes the popup to that height. The order matters, since formatting inserts line
// breaks that move the end. Create must have succeeded before, because the inner text box is used
// throughout.
constexpr COLORREF kTipBackground = RGB(255, 255, 196);
constexpr const char* kLabels[] = {"适用于:", "操作步骤:", "注意事项:"};

// The number of characters of a GBK text (a double-byte character counts once).
long CharacterCount(const std::string& text) {
  long count = 0;
  for (size_t i = 0; i < text.size(); ++count) {
    // A lead byte takes its trail byte along, so the 7 GBK bytes of "适用于:" count as 4. A lead byte
    // at the very end counts once and ends the loop.
    i += IsGbkLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
  }
  return count;
}

void SetSelectionFormat(CRichEditCtrl& ctrl, DWORD mask, DWORD effects) {
  CHARFORMAT format{};
  format.cbSize = sizeof format;
  // Only the fields named by the mask take effect, so the call for a label's bold leaves face,
  // size and colour alone.
  format.dwMask = mask;
  format.dwEffects = effects;
  format.yHeight = 200;  // 10 points
  format.crTextColor = RGB(0, 0, 0);
  std::strcpy(format.szFaceName, "宋体");
  ctrl.SetSelectionCharFormat(format);
}

}  // namespace

// The text box is a member, so it must not delete itself when its window goes.
CHelpTip::CHelpTip() { m_Text.m_bAutoDelete = false; }

BOOL CHelpTip::Create(CWnd* owner) {
  if (!CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_CLIPSIBLINGS, RECT{0, 0, 200, 250},
                owner != nullptr ? owner->m_hWnd : nullptr, 0)) {
    return FALSE;
  }
  if (!m_Text.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, RECT{0, 0, 0, 0}, this,
                     0)) {
    return FALSE;
  }
  m_Text.GetRichEditCtrl().SetBackgroundColor(FALSE, kTipBackground);
  return TRUE;
}

void CHelpTip::Fill(const CString& text) {
  CRichEditCtrl& ctrl = m_Text.GetRichEditCtrl();
  ctrl.SetWindowText(text.IsEmpty() ? "没有此操作的帮助信息\n" : text.c_str());
  FormatText();
  const POINT end = m_Text.PosFromChar(ctrl.GetTextLength());
  m_nHeight = end.y + 16;
  m_nWidth = 240;
  Shape();
}

void CHelpTip::FormatText() {
  CRichEditCtrl& ctrl = m_Text.GetRichEditCtrl();
  ctrl.SetSel(0, -1);
  SetSelectionFormat(ctrl, CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_BOLD, 0);
  // From the last line up, so that the indents put in do not move the lines still to come.
  for (int line = ctrl.GetLineCount() - 1; line >= 0; --line) {
    const std::string text = ctrl.GetLine(line);
    const long start = ctrl.LineIndex(line);
    bool labelled = false;
    for (const char* label : kLabels) {
      if (text.rfind(label, 0) != 0) continue;
      // Selections count characters, not bytes, hence CharacterCount instead of the label's
      // length.
      ctrl.SetSel(start, start + CharacterCount(label));
      SetSelectionFormat(ctrl, CFM_BOLD, CFE_BOLD);
      labelled = true;
    }
    if (labelled || text.empty() || text.rfind("  ", 0) == 0) continue;
    // An empty selection makes ReplaceSel insert, so the line break and two spaces go before the
    // line and overwrite nothing.
    ctrl.SetSel(start, start);
    ctrl.ReplaceSel("\n  ");
  }
  ctrl.SetSel(0, 0);
}

void CHelpTip::Shape() {
  const int w = m_nWidth;
  const int h = m_nHeight;
  const POINT outline[kOutlinePoints] = {
      {0, 0},      {24, 8},        {w - 9, 8},     {w - 5, 10}, {w - 2, 13}, {w, 19},
      {w, h - 9},  {w - 2, h - 5}, {w - 5, h - 2}, {w - 9, h},  {25, h},     {21, h - 2},
      {18, h - 5}, {16, h - 9},    {16, 20},       {0, 0},
  };
  for (int i = 0; i < kOutlinePoints; ++i) m_ptOutline[i] = outline[i];
  SetWindowPos(nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // At 240 by 200 the box spans x 26 to 232 and y 16 to 192, within the body that starts at x 16
  // and y 8.
  m_Text.MoveWindow(26, 16, w - 34, h - 24);
}

void CHelpTip::ShowAt(POINT point) {
  SetWindowPos(HWND_TOPMOST, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
}

LRESULT CHelpTip::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCHITTEST:
      return HTCAPTION;
    case WM_PAINT:
      return 0;
    case WM_KILLFOCUS:
      CWnd::WindowProc(msg, wParam, lParam);
      // wParam is the window gaining the focus; moving into the tip's own text box must not hide
      // it.
      if (reinterpret_cast<HWND>(wParam) != m_Text.m_hWnd) ShowWindow(SW_HIDE);
      return 0;
    default:
      return CWnd::WindowProc(msg, wParam, lParam);
  }
}
