// Stand-in of the description view: numbered items, placeholders, fonts and objects, kept
// as small as the tool windows' tests allow.
#include "OptTopic/Tabrix/MyRichEditView.h"

#include <string>

namespace {

// Appends numbered items to a rich edit control and keeps the placeholder text red.
// AppendNumberedItem works out the label from the text already there, inserts the item in black at
// the end, then has every placeholder in the control coloured again. All of this goes through the
// control's selection, which ends at the start of the text.
constexpr const char* kPlaceholder = "(由老师给出具体操作描述或示例)";

void SetColour(CRichEditCtrl& ctrl, COLORREF colour) {
  CHARFORMAT format{};
  format.cbSize = sizeof format;
  format.dwMask = CFM_COLOR;
  format.crTextColor = colour;
  ctrl.SetSelectionCharFormat(format);
}

// The label after the last numbered line: '1' without one.
char NextLabel(const CRichEditCtrl& ctrl) {
  // Searches upwards, so unnumbered lines after the last item are passed over: after "3) x" and a
  // plain line the label is '4'.
  for (int line = ctrl.GetLineCount() - 1; line >= 0; --line) {
    const std::string text = ctrl.GetLine(line);
    if (text.size() < 2 || text[1] != ')') continue;
    const char c = text[0];
    if ((c >= '1' && c <= '9') || (c >= 'A' && c <= 'Z')) return c == '9' ? 'A' : char(c + 1);
  }
  return '1';
}

void ColourPlaceholders(CRichEditCtrl& ctrl) {
  FINDTEXTEX find{{0, -1}, kPlaceholder, {-1, -1}};
  while (ctrl.FindText(FR_DOWN, &find) >= 0) {
    ctrl.SetSel(find.chrgText.cpMin, find.chrgText.cpMax);
    SetColour(ctrl, RGB(255, 0, 0));
    // Goes on behind the match; otherwise the same placeholder would be found forever.
    find.chrg.cpMin = find.chrgText.cpMax;
  }
}

}  // namespace

void CMyRichEditView::ClearText() {
  GetRichEditCtrl().SetSel(0, -1);
  GetRichEditCtrl().Clear();
}

void CMyRichEditView::AppendNumberedItem(LPCSTR text) {
  CRichEditCtrl& ctrl = GetRichEditCtrl();
  CString item = ctrl.GetTextLength() > 0 ? "\r\n" : "";
  item += NextLabel(ctrl);
  item += ") ";
  item += text;
  const long end = ctrl.GetTextLength();
  ctrl.SetSel(end, end);
  // Set at the empty selection, so the new text does not take on the red of a placeholder before
  // it.
  SetColour(ctrl, RGB(0, 0, 0));
  ctrl.ReplaceSel(item);
  ColourPlaceholders(ctrl);
  ctrl.SetSel(0, 0);
}

void CMyRichEditView::ChooseFont() {
  FONTREQUEST request;
  request.hwndOwner = m_hWnd;
  if (!CurrentUser().AskFont(request)) return;
}

void CMyRichEditView::InsertSampleObject() {
  OBJECTREQUEST request;
  request.hwndOwner = m_hWnd;
  if (!CurrentUser().AskObject(request)) return;
}
