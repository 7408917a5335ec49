// CComboBox: the items, the selection and the notification of a person's choice.
#include "platform/mfc/combo_box.h"

#include <cstring>

// Keeps the items in a vector and the selection as an index into it, or CB_ERR for none.
// Inserting, deleting and clearing adjust that index, so it stays on its item or becomes CB_ERR.
// Messages handled in WindowProc end in the same methods that code calls directly, so both get the
// same answers.
BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("ComboBox", "", style, rect, parent, id);
}

int CComboBox::AddString(LPCSTR text) { return InsertString(-1, text); }

int CComboBox::InsertString(int index, LPCSTR text) {
  if (index < -1 || index > GetCount()) return CB_ERR;
  if (index == -1) index = GetCount();
  m_items.insert(m_items.begin() + index, Item{CString(text), 0});
  // An item put at or before the selected one pushes it down: with 2 selected, inserting at 2
  // makes it 3. With no selection, CB_ERR is below any index here and stays.
  if (m_nCurSel >= index) ++m_nCurSel;
  return index;
}

int CComboBox::DeleteString(int index) {
  if (!IsItem(index)) return CB_ERR;
  m_items.erase(m_items.begin() + index);
  if (m_nCurSel == index) m_nCurSel = CB_ERR;
  // Once the selection is cleared above, CB_ERR cannot exceed index, so this only moves a later
  // selection: deleting 1 with 3 selected gives 2.
  if (m_nCurSel > index) --m_nCurSel;
  return GetCount();
}

void CComboBox::ResetContent() {
  m_items.clear();
  m_nCurSel = CB_ERR;
}

CString CComboBox::GetLBText(int index) const {
  return IsItem(index) ? m_items[static_cast<size_t>(index)].text : CString();
}

DWORD_PTR CComboBox::GetItemData(int index) const {
  return IsItem(index) ? m_items[static_cast<size_t>(index)].data : 0;
}

int CComboBox::SetItemData(int index, DWORD_PTR data) {
  if (!IsItem(index)) return CB_ERR;
  m_items[static_cast<size_t>(index)].data = data;
  return 0;
}

int CComboBox::FindStringExact(LPCSTR text) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (m_items[static_cast<size_t>(i)].text == text) return i;
  }
  return CB_ERR;
}

int CComboBox::SetCurSel(int index) {
  m_nCurSel = IsItem(index) ? index : CB_ERR;
  return m_nCurSel;
}

int CComboBox::CopyItemText(int index, LPSTR buffer) const {
  if (!IsItem(index) || buffer == nullptr) return CB_ERR;
  const CString text = GetLBText(index);
  // The extra byte is the terminator: a text of 5 bytes writes 6 and returns 5.
  std::memcpy(buffer, text.c_str(), static_cast<size_t>(text.GetLength()) + 1);
  return text.GetLength();
}

BOOL CComboBox::SelectByUser(int index) {
  if (!IsItem(index) || (m_hWnd != nullptr && !::IsWindowEnabled(m_hWnd))) return FALSE;
  // Stored before the message goes out, because SendMessageA returns only after the parent has
  // handled it, and a handler calling GetCurSel must see the new choice.
  m_nCurSel = index;
  HWND parent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
  if (parent != nullptr) {
    ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(m_hWnd));
  }
  return TRUE;
}

LRESULT CComboBox::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case CB_GETCOUNT:
      return GetCount();
    case CB_GETCURSEL:
      return GetCurSel();
    case CB_SETCURSEL:
      return SetCurSel(static_cast<int>(wParam));
    case CB_GETLBTEXTLEN:
      return IsItem(static_cast<int>(wParam)) ? GetLBText(static_cast<int>(wParam)).GetLength()
                                              : CB_ERR;
    case CB_GETLBTEXT:
      return CopyItemText(static_cast<int>(wParam), reinterpret_cast<LPSTR>(lParam));
    case CB_FINDSTRINGEXACT:
      return FindStringExact(reinterpret_cast<LPCSTR>(lParam));
    default:
      return CWnd::WindowProc(msg, wParam, lParam);
  }
}
