// CInputDlg: the question put to the user and the value kept after OK.
#include "OptTopic/Tabrix/InputDlg.h"

#include "OptTopic/Tabrix/Resources.h"

CInputDlg::CInputDlg(CWnd* owner) : CDialog(IDD_INPUT, owner) {}

int CInputDlg::DoModal() {
  INPUTREQUEST request;
  request.hwndOwner = OwnerHandle();
  request.strCaption = "输入";
  request.strPrompt = m_strPrompt.c_str();
  request.strInitial = m_strValue.c_str();
  const std::optional<std::string> answer = CurrentUser().AskText(request);
  if (!answer) return IDCANCEL;
  m_strValue = answer->c_str();
  return IDOK;
}
