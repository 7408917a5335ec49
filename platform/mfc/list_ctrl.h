// CListCtrl: the list control in report view, without a window: columns with headings and
// widths, rows of texts (one per column) with a 32-bit item datum each. Text is GBK. A
// window-based wrapper owns one and forwards to it, as for the rich edit control.
// This header must not include window code.
#pragma once

#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/win/win_types.h"

// Column alignments of InsertColumn.
constexpr int LVCFMT_LEFT = 0x0000;
constexpr int LVCFMT_RIGHT = 0x0001;
constexpr int LVCFMT_CENTER = 0x0002;

class CListCtrl {
 public:
  CListCtrl() = default;
  virtual ~CListCtrl() = default;

  // Columns. InsertColumn returns the new column's index, or -1 for an index below 0; an index
  // past the end appends. Rows get an empty text in the new column.
  int InsertColumn(int nCol, LPCSTR lpszHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1);
  BOOL DeleteColumn(int nCol);
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  CString GetColumnHeading(int nCol) const;
  int GetColumnWidth(int nCol) const;  // 0 for a column that does not exist
  BOOL SetColumnWidth(int nCol, int cx);

  // Rows. InsertItem puts a row with lpszItem in column 0 before nItem (at the end when nItem
  // is past it) and returns its index; -1 for an index below 0.
  int InsertItem(int nItem, LPCSTR lpszItem);
  BOOL DeleteItem(int nItem);
  BOOL DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(m_rows.size()); }
  // Texts: "" for a row or column that does not exist; setting one fails (FALSE).
  CString GetItemText(int nItem, int nSubItem) const;
  BOOL SetItemText(int nItem, int nSubItem, LPCSTR lpszText);
  DWORD_PTR GetItemData(int nItem) const;  // 0 for a row that does not exist
  BOOL SetItemData(int nItem, DWORD_PTR dwData);

 private:
  struct Column {
    CString heading;
    int format = LVCFMT_LEFT;
    int width = 0;
  };
  struct Row {
    std::vector<CString> texts;  // one per column, at least one
    DWORD_PTR data = 0;
  };
  bool IsRow(int nItem) const { return nItem >= 0 && nItem < GetItemCount(); }
  bool IsColumn(int nCol) const { return nCol >= 0 && nCol < GetColumnCount(); }

  std::vector<Column> m_columns;
  std::vector<Row> m_rows;
};
