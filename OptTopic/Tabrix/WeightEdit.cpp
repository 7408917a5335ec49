// CWeightEdit: the key filter, the spin and the hand-over to the list.
#include "OptTopic/Tabrix/WeightEdit.h"

#include <cctype>
#include <climits>

#include "platform/mfc/win_app.h"
#include "platform/win/window_focus.h"

// Keeps the text of the edit box, the spin at its right edge and the parent list in step.
// ReadWeightValue turns the text into a number for both the key check and the spin. A key passes
// through FilterKey, then the base edit, then SetSpinFromText; a spin click goes the other way and
// rewrites the text. Enter and loss of focus both end in CommitToList.
BOOL ReadWeightValue(const char* text, long& value) {
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  // Empty text, "-" and ".5" end here with value untouched, so a caller needs the result before it
  // uses value.
  if (!std::isdigit(static_cast<unsigned char>(*p))) return FALSE;
  long long number = 0;
  // Reading ends at the first character that is no digit: "12.5" gives 12.
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
    // Anything this large is outside 0 to 100 already; stop before it can overflow.
    if (number < INT_MAX) number = number * 10 + (*p - '0');
  }
  value = static_cast<long>(negative ? -number : number);
  return TRUE;
}

BOOL CWeightEdit::Create(const RECT& rect, CWnd* parent, UINT id) {
  if (!CEdit::Create(WS_CHILD | WS_BORDER, rect, parent, id)) return FALSE;
  if (!m_Spin.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, this, 10)) return FALSE;
  m_Spin.SetRange(0, 100);
  return TRUE;
}

LRESULT CWeightEdit::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SIZE:
      CEdit::WindowProc(msg, wParam, lParam);
      // The spin takes the last 14 pixels: in a client area 80 wide it starts at 66.
      m_Spin.MoveWindow(LOWORD(lParam) - 14, 0, 14, HIWORD(lParam));
      return 0;
    case WM_SETFOCUS:
      CEdit::WindowProc(msg, wParam, lParam);
      m_Spin.RedrawNow();
      SetSpinFromText();
      return 0;
    case WM_KILLFOCUS:
      CEdit::WindowProc(msg, wParam, lParam);
      CommitToList();
      ShowWindow(SW_HIDE);
      return 0;
    case WM_CHAR:
      if (!FilterKey(wParam)) return 0;
      CEdit::WindowProc(msg, wParam, lParam);
      // The base edit has applied the key by now, so the spin follows the new text.
      SetSpinFromText();
      return 0;
    case WM_VSCROLL:
      if (reinterpret_cast<HWND>(lParam) == m_Spin.m_hWnd) {
        CString text;
        text.Format("%d", m_Spin.GetPos());
        SetWindowText(text);
      }
      break;
    default:
      break;
  }
  return CEdit::WindowProc(msg, wParam, lParam);
}

BOOL CWeightEdit::FilterKey(WPARAM key) {
  const bool allowed = std::isdigit(static_cast<int>(key)) || key == '.' || key == VK_BACK_CHAR ||
                       key == VK_RETURN_CHAR;
  if (!allowed) {
    AfxMessageBox("请输入数字!", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  long value = 0;
  // Text with no leading number, such as an empty box, skips the range check.
  if (ReadWeightValue(GetWindowText(), value) && (value < 0 || value > 100)) {
    AfxMessageBox("请输入0-100之间的数字!", MB_OK | MB_ICONEXCLAMATION);
    SetFocus(m_hWnd);
    return FALSE;
  }
  if (key == VK_RETURN_CHAR) {
    ShowWindow(SW_HIDE);
    CommitToList();
  }
  return TRUE;
}

void CWeightEdit::SetSpinFromText() {
  long value = 0;
  if (!ReadWeightValue(GetWindowText(), value)) value = 0;
  m_Spin.SetPos(static_cast<int>(value));
}

void CWeightEdit::CommitToList() {
  HWND list = ::GetParent(m_hWnd);
  // The message carries no text, and SendMessage returns only after the list has handled it.
  if (list != nullptr) ::SendMessageA(list, WM_COMMAND, OPTLIST_COMMIT_WEIGHT, 0);
}
