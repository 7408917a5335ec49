// CRichEditView: the view window, its fixed-pitch headless layout and its embedded objects.
#include "platform/mfc/rich_edit_view.h"

#include <algorithm>

#include "platform/win/keyboard.h"
#include "platform/win/text.h"

CRichEditView::~CRichEditView() = default;

BOOL CRichEditView::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (style & ES_READONLY) m_ctrl.SetReadOnly(TRUE);
  return CWnd::Create(AfxRegisterWndClass(CS_DBLCLKS), "", style, rect, parent, id);
}

POINT CRichEditView::PosFromChar(long cp) const {
  const int line = m_ctrl.LineFromChar(cp);
  const long column = cp - m_ctrl.LineIndex(line);
  return POINT{static_cast<LONG>(column * kCharWidth), static_cast<LONG>(line * kLineHeight)};
}

BOOL CRichEditView::InsertItem(const CRichEditCntrItem& item) {
  return m_ctrl.InsertObject(item.RtfGroup(), item.GetDrawAspect());
}

BOOL CRichEditView::DoVerbOnObject(long index, LONG verb) {
  if (index < 0 || index >= m_ctrl.GetObjectCount()) return FALSE;
  m_nActiveObject = index;
  m_nActiveVerb = verb;
  return TRUE;
}

LRESULT CRichEditView::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CHAR) {
    if (!m_ctrl.IsReadOnly()) TypeCharacter(wParam);
    return 0;
  }
  if (msg == WM_KEYDOWN && PressKey(wParam)) return 0;
  if (msg == EM_STREAMOUT && lParam != 0) {
    return m_ctrl.StreamOut(static_cast<int>(wParam), *reinterpret_cast<EDITSTREAM*>(lParam));
  }
  if (msg == EM_SETSEL) {
    m_ctrl.SetSel(static_cast<long>(static_cast<int>(wParam)), static_cast<long>(lParam));
    return 0;
  }
  if (msg == EM_GETSEL) {
    long start = 0;
    long end = 0;
    m_ctrl.GetSel(start, end);
    if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
    if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
    return MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end));
  }
  if (msg != WM_GETTEXT && msg != WM_GETTEXTLENGTH) return CWnd::WindowProc(msg, wParam, lParam);
  const std::string text = m_ctrl.GetWindowText();
  if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
  char* buffer = reinterpret_cast<char*>(lParam);
  if (buffer == nullptr || wParam == 0) return 0;
  // Never half a double-byte character.
  size_t n = 0;
  while (n < text.size()) {
    const size_t width = IsGbkLeadByte(static_cast<unsigned char>(text[n])) ? 2 : 1;
    if (n + width > wParam - 1) break;
    n += width;
  }
  text.copy(buffer, n);
  buffer[n] = '\0';
  return static_cast<LRESULT>(n);
}

void CRichEditView::PostNcDestroy() {
  if (m_bAutoDelete) delete this;
}

bool CRichEditView::PressKey(WPARAM key) {
  long start = 0;
  long end = 0;
  m_ctrl.GetSel(start, end);
  const long length = m_ctrl.GetTextLength();
  long caret = 0;
  switch (key) {
    case VK_LEFT:
      caret = start == end ? std::max(0L, start - 1) : start;
      break;
    case VK_RIGHT:
      caret = start == end ? std::min(length, end + 1) : end;
      break;
    case VK_HOME:
      caret = m_ctrl.LineIndex(m_ctrl.LineFromChar(start));
      break;
    case VK_END: {
      const int next = m_ctrl.LineFromChar(end) + 1;
      caret = next < m_ctrl.GetLineCount() ? m_ctrl.LineIndex(next) - 1 : length;
      break;
    }
    case VK_DELETE:
      if (m_ctrl.IsReadOnly()) return true;
      if (start == end && end < length) m_ctrl.SetSel(start, end + 1);
      m_ctrl.Clear();
      return true;
    default:
      return false;
  }
  m_ctrl.SetSel(caret, caret);
  return true;
}

void CRichEditView::TypeCharacter(WPARAM key) {
  if (key > 0xFF) return;
  const char byte = static_cast<char>(key);
  if (m_chLeadByte != 0) {
    const char text[3] = {m_chLeadByte, byte, 0};
    m_chLeadByte = 0;
    m_ctrl.ReplaceSel(text);
    return;
  }
  if (IsGbkLeadByte(static_cast<unsigned char>(byte))) {
    m_chLeadByte = byte;
    return;
  }
  if (key == 0x08) {
    long start = 0, end = 0;
    m_ctrl.GetSel(start, end);
    if (start == end && start > 0) m_ctrl.SetSel(start - 1, start);
    m_ctrl.Clear();
    return;
  }
  if (key == 0x0D) {
    m_ctrl.ReplaceSel("\r\n");
    return;
  }
  if (key < 0x20) return;
  const char text[2] = {byte, 0};
  m_ctrl.ReplaceSel(text);
}
