// CRichEditView: the view window, its fixed-pitch headless layout and its embedded objects.
#include "platform/mfc/rich_edit_view.h"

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

void CRichEditView::PostNcDestroy() {
  if (m_bAutoDelete) delete this;
}
