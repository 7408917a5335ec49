// COperation's construction and the storing of captured operations.
#include "OptTopic/Tabrix/Operation.h"

#include <cstdarg>

COperation::COperation() {
  m_strTargetName.Format("OrvTarget20030221%s", ".xls");
  m_strAnsName.Format("OrvAns20030304%s", ".xls");
}

COperation::~COperation() { m_Target.ReleaseDispatch(); }

BOOL COperation::AddOperation(DWORD code, const char* text, ...) {
  va_list args;
  va_start(args, text);
  BOOL stored = StoreOperationV(code, text, args);
  va_end(args);
  return stored;
}
