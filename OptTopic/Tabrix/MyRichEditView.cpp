// CMyRichEditView: the editor's operations, the viewer's folder line and objects, and the
// messages each mode handles or ignores.
#include "OptTopic/Tabrix/MyRichEditView.h"

#include <algorithm>
#include <string>

#include "platform/mfc/win_app.h"
#include "platform/win/shell.h"
#include "platform/win/user.h"
#include "platform/win/window_focus.h"

namespace {

constexpr const char* kPlaceholder = "(由老师给出具体操作描述或示例)";
// A COLORREF holds red in its lowest byte, so this is pure red.
constexpr COLORREF kPlaceholderColour = 0x0000FF;
// The first line reads 本题操作目录:"FOLDER": the prefix and the quote take 14 bytes.
constexpr int kFolderPrefixBytes = 14;
constexpr int kMinFolderText = 16;
constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_EFFECTS = 0x00000100;
constexpr DWORD IOF_SELECTCREATENEW = 0x00000004;
constexpr LONG kBoldWeight = 700;
constexpr int kHimetricPerInch = 2540;
constexpr int kPixelsPerInch = 96;

// The label after the last numbered line ("X) ..."), or '1' without one.
char NextItemLabel(const CRichEditCtrl& ctrl) {
  // Searched from the bottom, so the last numbered line decides and plain lines after it are
  // skipped.
  for (int line = ctrl.GetLineCount() - 1; line >= 0; --line) {
    const std::string text = ctrl.GetLine(line);
    // Labels are a single character: a line starting "10)" has '0' in second place and does not
    // count.
    if (text.size() < 2 || text[1] != ')') continue;
    const char c = text[0];
    // The digits go on into letters: after "9)" comes 'A'. A line such as "x)" matches neither
    // range and the search moves up.
    if (c >= '1' && c <= '9') return c == '9' ? 'A' : static_cast<char>(c + 1);
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 1);
  }
  return '1';
}

void SetSelectionColour(CRichEditCtrl& ctrl, COLORREF colour) {
  CHARFORMAT format{};
  format.cbSize = sizeof format;
  // With only the colour in the mask, font, size and effects of the selection stay as they are.
  format.dwMask = CFM_COLOR;
  format.crTextColor = colour;
  ctrl.SetSelectionCharFormat(format);
}

void ColourPlaceholders(CRichEditCtrl& ctrl) {
  FINDTEXTEX find{};
  // A cpMax of -1 searches to the end of the text.
  find.chrg = CHARRANGE{0, -1};
  find.lpstrText = kPlaceholder;
  while (ctrl.FindText(FR_DOWN | FR_MATCHCASE, &find) >= 0) {
    ctrl.SetSel(find.chrgText);
    SetSelectionColour(ctrl, kPlaceholderColour);
    // Goes on behind the match; without this step the same placeholder would be found again
    // without end.
    find.chrg.cpMin = find.chrgText.cpMax;
  }
}

// The mask names each attribute, so an effect whose bit is not set is switched off in the
// selection and not left as it was.
CHARFORMAT FormatOfFont(const FONTCHOICE& font) {
  CHARFORMAT format{};
  format.cbSize = sizeof format;
  format.dwMask =
      CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
  // copy writes no terminator; the zeroed structure supplies it because the last byte is left
  // alone. Longer names are cut.
  font.strFaceName.copy(format.szFaceName, LF_FACESIZE - 1);
  // yHeight counts twentieths of a point: 10.5 points arrive as 105 and become 210.
  format.yHeight = font.nPointSizeTenths * 2;
  format.crTextColor = font.crColor;
  if (font.lWeight == kBoldWeight) format.dwEffects |= CFE_BOLD;
  if (font.bItalic) format.dwEffects |= CFE_ITALIC;
  if (font.bUnderline) format.dwEffects |= CFE_UNDERLINE;
  if (font.bStrikeOut) format.dwEffects |= CFE_STRIKEOUT;
  return format;
}

// Characters of GBK text as the control counts them: a double-byte character and a CR LF
// pair are one each.
long CharacterCount(const std::string& text) {
  long count = 0;
  for (size_t i = 0; i < text.size(); ++count) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // A lead byte at the very end has no partner and counts as one. Two Chinese characters and a
    // CR LF take 6 bytes but count as 3.
    if (c >= 0x81 && c <= 0xFE && i + 1 < text.size())
      i += 2;
    else if (text.compare(i, 2, "\r\n") == 0)
      i += 2;
    else
      i += 1;
  }
  return count;
}

// 2540 units are one inch, or 96 pixels, so 1270 gives 48. The multiplication comes first because
// dividing first would lose the fraction.
LONG HimetricToPixels(LONG himetric) { return himetric * kPixelsPerInch / kHimetricPerInch; }

bool Contains(const RECT& rect, POINT pt) {
  return pt.x >= rect.left && pt.x < rect.right && pt.y >= rect.top && pt.y < rect.bottom;
}

}  // namespace

void CMyRichEditView::ClearText() {
  // Clearing the text removes the embedded objects too, so the pointer to one of them is dropped
  // beforehand.
  m_pActiveItem = nullptr;
  CRichEditCtrl& ctrl = GetRichEditCtrl();
  ctrl.SetSel(0, -1);
  ctrl.Clear();
}

// Adds text as the next numbered line at the end: after "1) A" the text B arrives as a line break
// and "2) B". An empty editor gets no leading line break.
void CMyRichEditView::AppendNumberedItem(LPCSTR text) {
  CRichEditCtrl& ctrl = GetRichEditCtrl();
  CString item = ctrl.GetTextLength() > 0 ? "\r\n" : "";
  item += NextItemLabel(ctrl);
  item += ") ";
  item += text;
  const long end = ctrl.GetTextLength();
  ctrl.SetSel(end, end);
  // Set at the empty selection before inserting; otherwise the new line would take on the red of a
  // placeholder standing at the end.
  SetSelectionColour(ctrl, RGB(0, 0, 0));
  ctrl.ReplaceSel(item);
  ColourPlaceholders(ctrl);
  // ColourPlaceholders leaves its last match selected, and typing would replace it.
  ctrl.SetSel(0, 0);
}

void CMyRichEditView::ChooseFont() {
  FONTREQUEST request;
  request.hwndOwner = m_hWnd;
  request.dwFlags = CF_SCREENFONTS | CF_EFFECTS;
  std::optional<FONTCHOICE> font = CurrentUser().AskFont(request);
  if (!font) return;
  CHARFORMAT format = FormatOfFont(*font);
  GetRichEditCtrl().SetSelectionCharFormat(format);
}

void CMyRichEditView::InsertSampleObject() {
  // The object table has room for kMaxObjects entries, and the new item needs a document to belong
  // to.
  if (GetRichEditCtrl().GetObjectCount() >= kMaxObjects || GetDocument() == nullptr) return;
  OBJECTREQUEST request;
  request.hwndOwner = m_hWnd;
  request.dwFlags = IOF_SELECTCREATENEW;
  std::optional<OBJECTCHOICE> choice = CurrentUser().AskObject(request);
  if (!choice) return;
  CRichEditCntrItem* item = GetDocument()->AddClientItem();
  if (!item->CreateFromChoice(*choice)) {
    // The item joined the document before it had content, so a failed creation has to take it out
    // again.
    GetDocument()->RemoveClientItem(item);
    AfxMessageBox("无法创建对象。", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  item->DoVerb(OLEIVERB_OPEN);
  m_pActiveItem = item;
  InsertItem(*item);
  BuildObjectTable();
}

// Finds the folder and the lower edge of its line from the text itself. Text that is too short, or
// has no quote followed by a line break, leaves the earlier values standing.
void CMyRichEditView::ParseFolderLine() {
  const CRichEditCtrl& ctrl = GetRichEditCtrl();
  if (ctrl.GetTextLength() < kMinFolderText) return;
  const std::string text = ctrl.GetWindowText();
  const size_t quote = text.find("\"\r\n");
  if (quote == std::string::npos) return;
  const CString taken(text.substr(0, quote));
  m_nFolderLineBottom = 0;
  // PosFromChar counts characters, not bytes. With D:\T\1.xls as the quoted path, 24 bytes precede
  // the closing quote but only 18 characters; 18 + 2 steps over the quote and the line break to
  // the second line, whose top is the bottom of the folder line.
  const long quoteChar = CharacterCount(taken.str());
  if (taken.GetLength() > kMinFolderText && ctrl.GetTextLength() > quoteChar + 2) {
    m_nFolderLineBottom = PosFromChar(quoteChar + 2).y;
  }
  m_strFolder = taken.Mid(kFolderPrefixBytes);
  // The quoted path loses its last part: D:\T\1.xls becomes D:\T. Without a backslash it stays
  // whole.
  const int cut = m_strFolder.ReverseFind('\\');
  if (cut >= 0) m_strFolder = m_strFolder.Left(cut);
}

// Works in two passes. The first collects the unshifted rectangles in a local array; the second
// compares only those, so that moving one object does not disturb the comparison for the next.
void CMyRichEditView::BuildObjectTable() {
  const CRichEditCtrl& ctrl = GetRichEditCtrl();
  const int count = static_cast<int>(std::min<long>(ctrl.GetObjectCount(), kMaxObjects));
  CObjectEntry placed[kMaxObjects] = {};
  for (int i = 0; i < count; ++i) {
    REOBJECT object{};
    object.cbStruct = sizeof object;
    ctrl.GetObject(i, &object);
    const POINT pos = PosFromChar(object.cp);
    placed[i].dwAspect = object.dvaspect;
    placed[i].rect = RECT{pos.x, pos.y, pos.x + HimetricToPixels(object.sizel.cx),
                          pos.y + HimetricToPixels(object.sizel.cy)};
  }
  // Objects on one line share their bottom: a shorter one moves down by the largest
  // difference to a taller one that starts at the same top.
  for (int i = 0; i < count; ++i) {
    const RECT& mine = placed[i].rect;
    LONG down = 0;
    for (int j = 0; j < count; ++j) {
      const RECT& other = placed[j].rect;
      const LONG taller = (other.bottom - other.top) - (mine.bottom - mine.top);
      // With heights 20 and 50 at top 100, the shorter object moves down by 30 to 130..150 and
      // both end at 150.
      if (j != i && other.top == mine.top && taller > down) down = taller;
    }
    m_Objects[i] = placed[i];
    m_Objects[i].rect.top += down;
    m_Objects[i].rect.bottom += down;
  }
  m_nObjectCount = count;
}

LRESULT CMyRichEditView::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      const LRESULT result = CRichEditView::WindowProc(msg, wParam, lParam);
      m_pSelf = this;
      return result;
    }
    case WM_SIZE: {
      const LRESULT result = CRichEditView::WindowProc(msg, wParam, lParam);
      // After the base class, because the new width may wrap lines differently and move the
      // objects.
      BuildObjectTable();
      return result;
    }
    case WM_VSCROLL:
      BuildObjectTable();
      return CRichEditView::WindowProc(msg, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_KEYUP:
    case WM_KEYDOWN:
      // The viewer answers these itself, so the base class cannot act on them there.
      return m_bViewer ? 0 : CRichEditView::WindowProc(msg, wParam, lParam);
    case WM_LBUTTONDBLCLK:
      // The double-click ends here in both modes; in the viewer it does nothing.
      if (!m_bViewer) OpenSelectedObject();
      return 0;
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
      if (m_bViewer) return ViewerMouse(msg, wParam, lParam);
      return CRichEditView::WindowProc(msg, wParam, lParam);
    default:
      return CRichEditView::WindowProc(msg, wParam, lParam);
  }
}

LRESULT CMyRichEditView::ViewerMouse(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Repeated for each mouse message, because scrolling moves the folder line.
  ParseFolderLine();
  const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if (msg == WM_LBUTTONUP) {
    OnViewerClick(pt);
    return 0;
  }
  // Over something that opens, the view holds the mouse (a display shows the hand there).
  if (IsOnFolderLine(pt) || IconObjectAt(pt) >= 0) {
    SetCapture(m_hWnd);
    return 0;
  }
  // Holding the capture is what brings in the moves outside the view, so it can be given up here
  // once the pointer has left the spot. A capture held by another window is not touched.
  if (GetCapture() == m_hWnd) ReleaseCapture();
  return CRichEditView::WindowProc(msg, wParam, lParam);
}

void CMyRichEditView::OnViewerClick(POINT pt) {
  if (IsOnFolderLine(pt)) {
    // A folder that cannot be shown is not worth a message.
    ShellExecuteA(m_hWnd, "explore", m_strFolder, nullptr, nullptr, SW_SHOWNORMAL);
    return;
  }
  const int object = IconObjectAt(pt);
  if (object >= 0) DoVerbOnObject(object, OLEIVERB_PRIMARY);
}

bool CMyRichEditView::IsOnFolderLine(POINT pt) const {
  // A bottom of 0, when no line was measured, or a negative one after scrolling matches no point.
  return pt.y > 0 && pt.y < m_nFolderLineBottom;
}

// Looks only at objects shown as icons; those showing their content do not react in the viewer.
// Gives -1 when none is hit.
int CMyRichEditView::IconObjectAt(POINT pt) const {
  for (int i = 0; i < m_nObjectCount; ++i) {
    if (m_Objects[i].dwAspect == DVASPECT_ICON && Contains(m_Objects[i].rect, pt)) return i;
  }
  return -1;
}

void CMyRichEditView::OpenSelectedObject() {
  const CRichEditCtrl& ctrl = GetRichEditCtrl();
  long start = 0;
  long end = 0;
  ctrl.GetSel(start, end);
  for (long i = 0; i < ctrl.GetObjectCount(); ++i) {
    REOBJECT object{};
    object.cbStruct = sizeof object;
    // An empty selection counts as one character: with start and end both 5, an object at 5 is
    // opened. A selection from 5 to 8 covers 5, 6 and 7, and the first object found there wins.
    if (ctrl.GetObject(i, &object) && object.cp >= start && object.cp < std::max(end, start + 1)) {
      DoVerbOnObject(i, OLEIVERB_OPEN);
      return;
    }
  }
}
