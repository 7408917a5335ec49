// COptListCtrl: rows and weights, the in-place weight editor and the list's menu.
#include "OptTopic/Tabrix/OptListCtrl.h"

#include "platform/mfc/menu.h"
#include "platform/win/window_focus.h"

namespace {

constexpr int kWeightColumnWidth = 30;  // a double-click this near the left edits the weight
constexpr int kEditorRight = 40;

}  // namespace

BOOL COptListCtrl::Create(const RECT& rect, CWnd* parent, UINT id) {
  if (!CListView::Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL |
                             LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS,
                         rect, parent, id)) {
    return FALSE;
  }
  SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
  // The object outlives its window: a new window starts without rows or columns.
  DeleteAllItems();
  while (GetListCtrl().GetColumnCount() > 0) GetListCtrl().DeleteColumn(0);
  m_nEditRow = -1;
  m_bWeightColumn = TRUE;
  GetListCtrl().InsertColumn(0, "分数", LVCFMT_LEFT, 28);
  GetListCtrl().InsertColumn(1, "描述", LVCFMT_LEFT, 1500);
  m_hFont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  if (!m_Edit.Create(RECT{0, 0, 0, 0}, this, 0)) return FALSE;
  m_Edit.SetFont(m_hFont);
  return TRUE;
}

void COptListCtrl::EqualizeWeights() {
  const int rows = GetItemCount();
  if (rows == 0) return;
  const int share = 100 / rows;
  for (int row = 0; row < rows; ++row) {
    CString weight;
    weight.Format("%d", row + 1 < rows ? share : 100 - (rows - 1) * share);
    GetListCtrl().SetItemText(row, 0, weight);
  }
}

void COptListCtrl::AppendRow(LPCSTR text) {
  const int row = InsertItem(GetItemCount(), "0");
  GetListCtrl().SetItemText(row, 1, text);
}

void COptListCtrl::WeightAction() {
  const int row = GetSelectedItem();
  if (row < 0) return;
  if (m_bWeightColumn) {
    EditWeight(row);
    return;
  }
  m_strRowText = GetListCtrl().GetItemText(row, 1);
  HWND parent = ::GetParent(m_hWnd);
  if (parent != nullptr) ::SendMessageA(parent, WM_COMMAND, MAKETOPIC_APPEND_ROW_TEXT, 0);
}

void COptListCtrl::EditWeight(int row) {
  RECT label{};
  if (!GetSubItemRect(row, 0, LVIR_LABEL, &label)) return;
  m_Edit.MoveWindow(label.left, label.top - 1, kEditorRight - label.left,
                    label.bottom + 2 - (label.top - 1));
  m_Edit.SetWindowText(GetListCtrl().GetItemText(row, 0));
  m_Edit.ShowWindow(SW_SHOW);
  m_nEditRow = row;
  SetFocus(m_Edit.m_hWnd);
}

void COptListCtrl::CommitWeight() {
  if (m_nEditRow < 0 || m_nEditRow >= GetItemCount()) return;
  const CString text = m_Edit.GetWindowText();
  long value = 0;
  if (!ReadWeightValue(text, value) || value < 0 || value > 100) return;
  GetListCtrl().SetItemText(m_nEditRow, 0, text);
}

LRESULT COptListCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDBLCLK:
      m_bWeightColumn = GET_X_LPARAM(lParam) <= kWeightColumnWidth;
      break;
    case WM_RBUTTONDOWN: {
      const LRESULT result = CListView::WindowProc(msg, wParam, lParam);
      ShowMenu(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return result;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == OPTLIST_COMMIT_WEIGHT) {
        CommitWeight();
        return 0;
      }
      break;
    default:
      break;
  }
  return CListView::WindowProc(msg, wParam, lParam);
}

BOOL COptListCtrl::OnChildNotify(UINT msg, WPARAM, LPARAM lParam, LRESULT* result) {
  if (msg != WM_NOTIFY || reinterpret_cast<const NMHDR*>(lParam)->code != NM_DBLCLK) return FALSE;
  WeightAction();
  *result = 0;
  return TRUE;
}

void COptListCtrl::ShowMenu(POINT clientPoint) {
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  menu.AppendMenu(MF_STRING, MAKETOPIC_WEIGHT, "分数");
  menu.AppendMenu(MF_STRING, MAKETOPIC_EDIT, "编辑");
  menu.AppendMenu(MF_STRING, MAKETOPIC_DELETE, "删除");
  POINT screen = clientPoint;
  ClientToScreen(m_hWnd, &screen);
  menu.TrackPopupMenu(TPM_RIGHTALIGN, screen.x, screen.y, GetParent());
}
