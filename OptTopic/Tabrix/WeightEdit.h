// CWeightEdit: the in-place editor of an operation's weight, a hidden child of the operation
// list with a spin of 0 to 100. It takes digits, ".", backspace and Enter only, refuses to go
// on while its value lies outside 0 to 100, and hands its text to the list (WM_COMMAND 23)
// on Enter and when it loses the focus.
#pragma once

#include "platform/mfc/edit.h"
#include "platform/mfc/spin_button_ctrl.h"

constexpr UINT OPTLIST_COMMIT_WEIGHT = 23;

// The decimal value of text: leading blanks, an optional sign, then the digits; FALSE when
// there are no digits.
BOOL ReadWeightValue(const char* text, long& value);

class CWeightEdit : public CEdit {
 public:
  // Creates the hidden, bordered editor with its spin (a predefined control, so what
  // WM_CREATE would do happens here).
  BOOL Create(const RECT& rect, CWnd* parent, UINT id);
  CSpinButtonCtrl& GetSpin() { return m_Spin; }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  // The key filter; FALSE when the key is dropped.
  BOOL FilterKey(WPARAM key);
  void SetSpinFromText();
  void CommitToList();

  CSpinButtonCtrl m_Spin;
};
