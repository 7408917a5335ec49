// The list control's columns and rows.
#include "platform/mfc/list_ctrl.h"

#include <algorithm>

// Every row holds one text per column, and at least one (column 0 exists before any column
// is inserted, as items may be added first).
int CListCtrl::InsertColumn(int nCol, LPCSTR lpszHeading, int nFormat, int nWidth) {
  if (nCol < 0) return -1;
  const int at = std::min(nCol, GetColumnCount());
  const bool hadColumns = !m_columns.empty();
  m_columns.insert(m_columns.begin() + at, Column{lpszHeading, nFormat, std::max(nWidth, 0)});
  // The first column takes over the one text that rows already hold, so nothing is added. A row
  // "a" added before any column keeps "a" in column 0; a second column inserted at 0 then puts an
  // empty text before it and "a" moves to column 1.
  if (hadColumns) {
    for (Row& row : m_rows) row.texts.insert(row.texts.begin() + at, CString());
  }
  return at;
}

BOOL CListCtrl::DeleteColumn(int nCol) {
  if (!IsColumn(nCol)) return FALSE;
  m_columns.erase(m_columns.begin() + nCol);
  for (Row& row : m_rows) {
    // Deleting the last column blanks the remaining text instead of erasing it, since SetItemText
    // writes to texts[0] even when there are no columns.
    if (row.texts.size() > 1) row.texts.erase(row.texts.begin() + nCol);
    else row.texts[0] = CString();
  }
  return TRUE;
}

CString CListCtrl::GetColumnHeading(int nCol) const { return IsColumn(nCol) ? m_columns[nCol].heading : CString(); }

int CListCtrl::GetColumnWidth(int nCol) const { return IsColumn(nCol) ? m_columns[nCol].width : 0; }

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
  if (!IsColumn(nCol)) return FALSE;
  m_columns[nCol].width = std::max(cx, 0);
  return TRUE;
}

int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem) {
  if (nItem < 0) return -1;
  const int at = std::min(nItem, GetItemCount());
  Row row;
  // Sized to the present columns, with a minimum of one, so that later column inserts and deletes
  // can use the same position in each row.
  row.texts.resize(static_cast<size_t>(std::max(GetColumnCount(), 1)));
  row.texts[0] = lpszItem;
  m_rows.insert(m_rows.begin() + at, std::move(row));
  return at;
}

BOOL CListCtrl::DeleteItem(int nItem) {
  if (!IsRow(nItem)) return FALSE;
  m_rows.erase(m_rows.begin() + nItem);
  return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
  m_rows.clear();
  return TRUE;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  if (!IsRow(nItem) || nSubItem < 0) return CString();
  const std::vector<CString>& texts = m_rows[nItem].texts;
  return static_cast<size_t>(nSubItem) < texts.size() ? texts[nSubItem] : CString();
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCSTR lpszText) {
  // Column 0 is exempt from the column count because its text exists even without columns; other
  // columns must exist, which keeps the index below inside texts.
  if (!IsRow(nItem) || nSubItem < 0 || (nSubItem > 0 && nSubItem >= GetColumnCount())) return FALSE;
  m_rows[nItem].texts[nSubItem] = lpszText;
  return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const { return IsRow(nItem) ? m_rows[nItem].data : 0; }

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
  if (!IsRow(nItem)) return FALSE;
  m_rows[nItem].data = dwData;
  return TRUE;
}
