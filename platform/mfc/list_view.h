// CListView: the list control in report view as a child window. It owns a windowless
// CListCtrl (columns, rows, texts, item data) and adds what needs a window: the selection,
// row and label rectangles, hit tests and the mouse. Headless, rows are kRowHeight pixels high
// from the top of the client area (there is no header) and a column as wide as its width.
// A double-click selects the row under the mouse and sends NM_DBLCLK to the parent.
// This header must not include anything from OptTopic or platform/excel.
#pragma once

#include "platform/mfc/list_ctrl.h"
#include "platform/mfc/wnd.h"

constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x00000020;
constexpr DWORD LVS_EX_INFOTIP = 0x00000400;
constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
constexpr UINT LVIR_BOUNDS = 0;
constexpr UINT LVIR_LABEL = 2;

// The messages a display reads the rows with; the answers are the calls' below.
constexpr UINT LVM_GETITEMCOUNT = 0x1004;
constexpr UINT LVM_GETNEXTITEM = 0x100C;     // wParam the row after which (-1: from the top)
constexpr UINT LVM_GETCOLUMNWIDTH = 0x101D;  // wParam the column; 0 for none
constexpr UINT LVM_GETITEMTEXTA = 0x102D;    // wParam the row, lParam an LVITEMA
constexpr LPARAM LVNI_SELECTED = 0x0002;

// lParam of LVM_GETITEMTEXTA: iSubItem names the column, pszText / cchTextMax the buffer.
struct LVITEMA {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  UINT stateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};

// lParam of NM_DBLCLK.
struct NMITEMACTIVATE {
  NMHDR hdr;
  int iItem;  // the row double-clicked, -1 for none
  int iSubItem;
  POINT ptAction;  // client coordinates
};

class CListView : public CWnd {
 public:
  static constexpr int kRowHeight = 16;

  // Creates the list as a child of parent (style should hold WS_CHILD).
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  CListCtrl& GetListCtrl() { return m_list; }
  const CListCtrl& GetListCtrl() const { return m_list; }

  // Rows, keeping the selection on its row.
  int InsertItem(int nItem, LPCSTR lpszItem);
  BOOL DeleteItem(int nItem);
  BOOL DeleteAllItems();
  int GetItemCount() const { return m_list.GetItemCount(); }

  DWORD GetExtendedStyle() const { return m_dwExStyle; }
  void SetExtendedStyle(DWORD exStyle) { m_dwExStyle = exStyle; }

  // The selected row, -1 when none (or when the selected row went by the windowless list).
  int GetSelectedItem() const;
  // Selects nItem (-1: none); FALSE for a row that is not there.
  BOOL SetSelectedItem(int nItem);

  // Rectangle of row nItem (LVIR_BOUNDS: all columns) or of column nSubItem's label
  // (LVIR_LABEL), client coordinates. FALSE for a row or column that is not there.
  BOOL GetSubItemRect(int nItem, int nSubItem, UINT area, RECT* rect) const;
  // The row at point, -1 when none.
  int HitTest(POINT point) const;

 protected:
  // Default processing of the mouse: a click selects the row under it (or none), a
  // double-click also tells the parent.
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void NotifyDoubleClick(int row, POINT point);
  // LVM_GETITEMTEXTA: the text of row and item->iSubItem into item's buffer, cut to fit
  // (never half a double-byte character); the length copied, 0 for no such cell.
  LRESULT CopyItemText(int row, LVITEMA* item) const;
  // LVM_GETNEXTITEM with LVNI_SELECTED: the selected row when it comes after start, else -1.
  int NextSelected(int start) const;

  CListCtrl m_list;
  DWORD m_dwExStyle = 0;
  int m_nSelected = -1;
};
