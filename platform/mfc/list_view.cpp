// CListView: the selection, the fixed-height row geometry and the mouse of the list window.
#include "platform/mfc/list_view.h"

#include <cstring>

#include "platform/win/text.h"

// Wraps the windowless list with a selected row index and a geometry worked out from row number
// and column widths. Inserting and deleting through this class shifts the selection with its row,
// while changes made directly on the inner list do not. Mouse messages pass through HitTest to set
// the selection, and the LVM_ messages read rows, widths and texts back.
BOOL CListView::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("SysListView32", "", style | LVS_REPORT, rect, parent, id);
}

int CListView::InsertItem(int nItem, LPCSTR lpszItem) {
  const int row = m_list.InsertItem(nItem, lpszItem);
  // A row inserted at the selected index pushes the selected one down, so equality counts too; -1
  // is below any row and stays.
  if (row >= 0 && m_nSelected >= row) ++m_nSelected;
  return row;
}

BOOL CListView::DeleteItem(int nItem) {
  if (!m_list.DeleteItem(nItem)) return FALSE;
  if (m_nSelected == nItem) m_nSelected = -1;
  if (m_nSelected > nItem) --m_nSelected;
  return TRUE;
}

BOOL CListView::DeleteAllItems() {
  m_nSelected = -1;
  return m_list.DeleteAllItems();
}

int CListView::GetSelectedItem() const {
  // Rows removed directly on the inner list can leave the stored index past the end, which is
  // reported as no selection.
  return m_nSelected < m_list.GetItemCount() ? m_nSelected : -1;
}

BOOL CListView::SetSelectedItem(int nItem) {
  if (nItem < -1 || nItem >= m_list.GetItemCount()) return FALSE;
  m_nSelected = nItem;
  return TRUE;
}

BOOL CListView::GetSubItemRect(int nItem, int nSubItem, UINT area, RECT* rect) const {
  if (nItem < 0 || nItem >= m_list.GetItemCount()) return FALSE;
  if (nSubItem < 0 || nSubItem >= m_list.GetColumnCount()) return FALSE;
  int left = 0;
  for (int col = 0; col < nSubItem; ++col) left += m_list.GetColumnWidth(col);
  int right = left + m_list.GetColumnWidth(nSubItem);
  // With widths 50, 80 and 30, column 1 spans 50 to 130 as a label, while the bounds span 0 to
  // 160. Any area other than LVIR_BOUNDS gets the label span.
  if (area == LVIR_BOUNDS) {
    left = 0;
    right = 0;
    for (int col = 0; col < m_list.GetColumnCount(); ++col) right += m_list.GetColumnWidth(col);
  }
  *rect = RECT{left, nItem * kRowHeight, right, (nItem + 1) * kRowHeight};
  return TRUE;
}

int CListView::HitTest(POINT point) const {
  // Tested before dividing, since integer division rounds towards zero and a y of -5 would land on
  // row 0.
  if (point.y < 0 || point.x < 0) return -1;
  const int row = point.y / kRowHeight;
  return row < m_list.GetItemCount() ? row : -1;
}

LRESULT CListView::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      m_nSelected = HitTest(point);
      return 0;
    case WM_LBUTTONDBLCLK:
      m_nSelected = HitTest(point);
      // Sent after the selection is set, so the parent's handler can already read it; a
      // double-click below the rows is sent as well, with row -1.
      NotifyDoubleClick(m_nSelected, point);
      return 0;
    case LVM_GETITEMCOUNT:
      return m_list.GetItemCount();
    case LVM_GETNEXTITEM:
      return (lParam & LVNI_SELECTED) != 0 ? NextSelected(static_cast<int>(wParam)) : -1;
    case LVM_GETCOLUMNWIDTH:
      return m_list.GetColumnWidth(static_cast<int>(wParam));
    case LVM_GETITEMTEXTA:
      return CopyItemText(static_cast<int>(wParam), reinterpret_cast<LVITEMA*>(lParam));
    default:
      return CWnd::WindowProc(msg, wParam, lParam);
  }
}

LRESULT CListView::CopyItemText(int row, LVITEMA* item) const {
  if (item == nullptr || item->pszText == nullptr || item->cchTextMax <= 0) return 0;
  const CString text = m_list.GetItemText(row, item->iSubItem);
  int length = 0;
  // Whole characters only, leaving room for the terminator.
  while (length < text.GetLength()) {
    const int next = length + (IsGbkLeadByte(static_cast<unsigned char>(text[length])) ? 2 : 1);
    // With room for 4 bytes and two double-byte characters, the first ends at 2 and fits, the
    // second would end at 4 and exceed 3, so 2 is returned. The second test stops at a lead byte
    // that has no trail byte.
    if (next > item->cchTextMax - 1 || next > text.GetLength()) break;
    length = next;
  }
  std::memcpy(item->pszText, text.c_str(), static_cast<size_t>(length));
  item->pszText[length] = '\0';
  return length;
}

int CListView::NextSelected(int start) const {
  const int selected = GetSelectedItem();
  // With row 3 selected, a start of -1 gives 3 and a start of 3 gives -1, which ends a caller's
  // loop.
  return selected > start ? selected : -1;
}

void CListView::NotifyDoubleClick(int row, POINT point) {
  HWND parent = ::GetParent(m_hWnd);
  if (parent == nullptr) return;
  NMITEMACTIVATE notify{};
  notify.hdr.hwndFrom = m_hWnd;
  notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  notify.hdr.code = NM_DBLCLK;
  notify.iItem = row;
  notify.ptAction = point;
  ::SendMessageA(parent, WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}
