// CAnswerInfoBar: the bar along the bottom of the answering window with the two countdowns
// and the candidate's operation folder.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/mfc/static_ctrl.h"

class CAnswerInfoBar : public CWnd {
 public:
  // Creates the bar as a visible child of parent without text.
  BOOL Create(CWnd* parent, UINT id);
  // Shows the time left for the question and for the exam, once the bar exists.
  void SetTimes(LPCSTR questionText, LPCSTR examText);
  // Remembers the operation folder and shows it, once the folder static exists.
  void SetFolder(LPCSTR folder);

  CString m_strFolder;  // "操作目录: " and the folder; empty until SetFolder
  CStatic m_stcQuestion;
  CStatic m_stcExam;
  CStatic m_stcFolder;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
  void OnSize(int width);
};
