// COperation: the module's question workspace. It is COptData plus what drives the spreadsheet:
// capture, grading, authoring and the answering run. The operations that need the spreadsheet
// join this class as they are built; the file side is all in COptData.
#pragma once

#include "OptTopic/ComFile/OptData.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/ole_dispatch_driver.h"

class COperation : public COptData {
 public:
  COperation();
  ~COperation() override;

  // Stores a captured operation: the source (and extra) follow text as the category requires.
  BOOL AddOperation(DWORD code, const char* text, ...) override;

  CString m_strQuestionName;   // base name of the question file being saved
  COleDispatchDriver m_Target; // the starting-workbook snapshot while authoring; empty otherwise
  CString m_strAnswerBook;     // the candidate's workbook during an answering run
  CString m_strTargetName;     // snapshot file name in the temporary work folder
  CString m_strAnsName;        // model-answer snapshot file name in the temporary work folder
  CString m_strSourceBook;     // the workbook being authored
};
