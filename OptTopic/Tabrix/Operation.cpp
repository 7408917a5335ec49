// COperation's construction, the storing of captured operations, and the small services the
// workspace's operations share: the spreadsheet's Application, the message line, trace lines.
#include "OptTopic/Tabrix/Operation.h"

#include <cstdarg>

#include "OptTopic/Tabrix/ExcelConnection.h"
#include "OptTopic/Tabrix/OptCatalog.h"
#include "OptTopic/Tabrix/SysTool.h"
#include "platform/win/message_beep.h"

// Joins the workspace to the connection, catalogue and message sink it borrows. None of them has
// to be set: App then gives an empty Application, ExcelMainWnd gives null, Catalog falls back to a
// built-in one and ShowHint stays silent. AddOperation only unpacks its variable arguments for
// StoreOperationV.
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

void COperation::ShowHint(COLORREF color, const CString& text) const {
  if (m_fnHint) m_fnHint(color, text);
}

void COperation::Refuse(const CString& text) const {
  MessageBeep(0);
  ShowHint(OPT_HINT_RED, text);
}

Application COperation::App() const {
  if (m_pExcel == nullptr) return Application();
  return Application(m_pExcel->m_App);
}

HWND COperation::ExcelMainWnd() const { return m_pExcel ? m_pExcel->m_hMainWnd : nullptr; }

void COperation::SetCatalog(const COptCatalog* pCatalog) {
  // The base class gets the same pointer for its names, so both change together; a null pointer is
  // passed on as it is.
  m_pCatalog = pCatalog;
  SetNames(pCatalog);
}

const COptCatalog& COperation::Catalog() const {
  // Built on the first call and then shared by every workspace that has no catalogue set.
  static const COptCatalog kBuiltIn;
  return m_pCatalog ? *m_pCatalog : kBuiltIn;
}

void COperation::Trace(const char* label, int line) {
  CSysTool().Trace(label, OPERATION_SOURCE, line);
}
