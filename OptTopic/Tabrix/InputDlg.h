// CInputDlg: the small modal dialog "输入" that asks the teacher for one value (a row or
// column number, a sheet name) beside a prompt. OK keeps the text typed in m_strValue.
#pragma once

#include "platform/mfc/dialog.h"

class CInputDlg : public CDialog {
 public:
  explicit CInputDlg(CWnd* owner = nullptr);
  // Asks the current user; IDOK with m_strValue set, or IDCANCEL leaving it.
  int DoModal() override;

  CString m_strValue;                 // the edit's text
  CString m_strPrompt = "数据输入:";  // the static beside it
};
