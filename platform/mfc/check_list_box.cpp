// CCheckListBox: the items, their check states and the notification of a person's tick.
#include "platform/mfc/check_list_box.h"

#include <cstring>

// Keeps the list's whole content in m_items and serves it two ways: by direct calls and by window
// messages, which WindowProc passes to the same methods. Items are known by position, so an
// insertion or deletion shifts the index of those behind it. A check sent as a message goes
// through SetCheckByUser and notifies the parent, while SetCheck only stores the state.
BOOL CCheckListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("ListBox", "", style, rect, parent, id);
}

int CCheckListBox::AddString(LPCSTR text) { return InsertString(-1, text); }

int CCheckListBox::InsertString(int index, LPCSTR text) {
  // An index equal to the count is allowed and appends, as -1 does: with three items 3 is accepted
  // and 4 gives LB_ERR.
  if (index < -1 || index > GetCount()) return LB_ERR;
  if (index == -1) index = GetCount();
  m_items.insert(m_items.begin() + index, Item{CString(text), 0, 0});
  return index;
}

int CCheckListBox::DeleteString(int index) {
  if (!IsItem(index)) return LB_ERR;
  m_items.erase(m_items.begin() + index);
  return GetCount();
}

CString CCheckListBox::GetText(int index) const {
  return IsItem(index) ? m_items[static_cast<size_t>(index)].text : CString();
}

DWORD_PTR CCheckListBox::GetItemData(int index) const {
  return IsItem(index) ? m_items[static_cast<size_t>(index)].data : 0;
}

int CCheckListBox::SetItemData(int index, DWORD_PTR data) {
  if (!IsItem(index)) return LB_ERR;
  m_items[static_cast<size_t>(index)].data = data;
  return 0;
}

int CCheckListBox::FindStringExact(LPCSTR text) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (m_items[static_cast<size_t>(i)].text == text) return i;
  }
  return LB_ERR;
}

void CCheckListBox::SetCheck(int index, int check) {
  // Any value but 0 is stored as 1.
  if (IsItem(index)) m_items[static_cast<size_t>(index)].check = check != 0 ? 1 : 0;
}

int CCheckListBox::GetCheck(int index) const {
  return IsItem(index) ? m_items[static_cast<size_t>(index)].check : 0;
}

BOOL CCheckListBox::SetCheckByUser(int index, int check) {
  if (!IsItem(index) || (m_hWnd != nullptr && !::IsWindowEnabled(m_hWnd))) return FALSE;
  // The state is stored before the parent hears of it, since SendMessageA returns only after the
  // parent has handled the notice and may read GetCheck meanwhile. A list without a window stores
  // the state and returns TRUE with no one told.
  SetCheck(index, check);
  HWND parent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
  if (parent != nullptr) {
    ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CLBN_CHKCHANGE),
                   reinterpret_cast<LPARAM>(m_hWnd));
  }
  return TRUE;
}

int CCheckListBox::CopyItemText(int index, LPSTR buffer) const {
  if (!IsItem(index) || buffer == nullptr) return LB_ERR;
  const CString text = GetText(index);
  // The caller's buffer must hold the length plus one: "ab" writes three bytes and returns 2.
  std::memcpy(buffer, text.c_str(), static_cast<size_t>(text.GetLength()) + 1);
  return text.GetLength();
}

LRESULT CCheckListBox::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  const int index = static_cast<int>(wParam);
  switch (msg) {
    case LB_GETCOUNT:
      return GetCount();
    case LB_GETTEXTLEN:
      return IsItem(index) ? GetText(index).GetLength() : LB_ERR;
    case LB_GETTEXT:
      return CopyItemText(index, reinterpret_cast<LPSTR>(lParam));
    case LB_FINDSTRINGEXACT:
      return FindStringExact(reinterpret_cast<LPCSTR>(lParam));
    case CLB_GETCHECK:
      return GetCheck(index);
    case CLB_SETCHECK:
      return SetCheckByUser(index, static_cast<int>(lParam)) ? 0 : LB_ERR;
    default:
      return CWnd::WindowProc(msg, wParam, lParam);
  }
}
