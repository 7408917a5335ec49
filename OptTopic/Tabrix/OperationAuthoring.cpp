// Authoring a question file: starting a question and its starting snapshot, saving the
// question with its description and model answer, opening a question file for editing.
// (Not written yet.)
#include "OptTopic/Tabrix/Operation.h"

int COperation::NewQuestion() { return 1; }
BOOL COperation::PrepareOpt() { return FALSE; }
BOOL COperation::SaveTQ(CRichEditCtrl&, CListCtrl&, BOOL) { return FALSE; }
BOOL COperation::EditQuestion(CString, CListCtrl&, CRichEditCtrl&) { return FALSE; }
const CString& COperation::SavedQuestionName() {
  static const CString kName;
  return kName;
}
