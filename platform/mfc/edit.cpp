// CEdit: creation and the typing of characters at the end of the text.
#include "platform/mfc/edit.h"

#include "platform/win/text.h"

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("Edit", "", style, rect, parent, id);
}

LRESULT CEdit::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_CHAR) return CWnd::WindowProc(msg, wParam, lParam);
  TypeCharacter(wParam);
  return 0;
}

void CEdit::TypeCharacter(WPARAM key) {
  CString text = GetWindowText();
  if (key == VK_BACK_CHAR) {
    // The last character may be a double-byte one: find where it starts.
    int last = 0;
    for (int i = 0; i < text.GetLength();) {
      last = i;
      i += IsGbkLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    }
    SetWindowText(text.Left(last));
    return;
  }
  if (key < 0x20 || key > 0xFF) return;
  text += static_cast<char>(key);
  SetWindowText(text);
}
