// CCategoryCombo: the categories, the prompt, the choice and the help menu.
#include "OptTopic/Tabrix/CategoryCombo.h"

#include "OptTopic/Tabrix/OptCatalog.h"
#include "platform/mfc/menu.h"

BOOL CCategoryCombo::Create(const RECT& rect, CWnd* parent, UINT id, const COptCatalog& catalog) {
  if (!CComboBox::Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_CLIPCHILDREN | CBS_DROPDOWNLIST,
                         rect, parent, id)) {
    return FALSE;
  }
  if (!m_Prompt.Create(RECT{0, 0, 0, 0}, this, 0)) return FALSE;
  PlacePrompt();
  // The object outlives its window: a new window starts from the catalogue again.
  ResetContent();
  FillCategories(catalog);
  return TRUE;
}

void CCategoryCombo::FillCategories(const COptCatalog& catalog) {
  for (int i = 0;; ++i) {
    const DWORD code = OptCategoryValue(i + 1);
    const CString name = catalog.GetCategoryName(code);
    if (name.IsEmpty()) break;
    const int item = AddString(name);
    SetItemData(item, code);
  }
}

void CCategoryCombo::SelectCategory(DWORD code) {
  int found = CB_ERR;
  for (int i = 0; i < GetCount(); ++i) {
    if (GetItemData(i) == (code & OPT_CATEGORY_MASK)) found = i;
  }
  SetCurSel(found);
  m_Prompt.ShowWindow(SW_HIDE);
  HWND parent = ::GetParent(m_hWnd);
  if (parent != nullptr) ::SendMessageA(parent, WM_COMMAND, MAKETOPIC_CATEGORY_CHOSEN, 0);
}

void CCategoryCombo::ShowPrompt() {
  if (GetCurSel() != CB_ERR || m_Prompt.m_hWnd == nullptr) return;
  PlacePrompt();
  m_Prompt.ShowWindow(SW_SHOW);
}

DWORD CCategoryCombo::GetSelectedCode() const {
  return GetCurSel() == CB_ERR ? 0 : static_cast<DWORD>(GetItemData(GetCurSel()));
}

LRESULT CCategoryCombo::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SIZE) {
    const LRESULT result = CComboBox::WindowProc(msg, wParam, lParam);
    PlacePrompt();
    return result;
  }
  if (msg == WM_CONTEXTMENU) {
    OnContextMenu(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    return 0;
  }
  return CComboBox::WindowProc(msg, wParam, lParam);
}

BOOL CCategoryCombo::OnChildNotify(UINT msg, WPARAM wParam, LPARAM, LRESULT* result) {
  if (msg != WM_COMMAND || HIWORD(wParam) != CBN_SELCHANGE) return FALSE;
  m_Prompt.ShowWindow(GetCurSel() == CB_ERR ? SW_SHOW : SW_HIDE);
  HWND parent = ::GetParent(m_hWnd);
  if (parent != nullptr) ::PostMessageA(parent, WM_COMMAND, MAKETOPIC_CATEGORY_CHOSEN, 0);
  *result = 0;
  return TRUE;
}

void CCategoryCombo::PlacePrompt() {
  if (m_Prompt.m_hWnd == nullptr) return;
  RECT client{};
  GetClientRect(&client);
  m_Prompt.MoveWindow(2, 2, client.right - 20, client.bottom - 4);
}

void CCategoryCombo::OnContextMenu(POINT point) {
  if (GetCurSel() == CB_ERR) return;
  m_ptMenu = point;
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  menu.AppendMenu(MF_STRING, MAKETOPIC_CATEGORY_HELP, "关于此操作...");
  menu.TrackPopupMenu(TPM_LEFTALIGN, point.x, point.y, GetParent());
}
