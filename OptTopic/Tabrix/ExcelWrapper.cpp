// Conversions of member values for the typed wrappers.
#include "OptTopic/Tabrix/ExcelWrapper.h"

#include "platform/com/unknown.h"

// Turns automation results into wrappers and plain C++ values. The typed getters fetch a member by
// name and pass it to the matching conversion, which tests for VT_EMPTY first, so a missing object
// reads as a default value.
CExcelWrapper::CExcelWrapper(const VARIANT& value) {
  if (value.Type() == VT_DISPATCH && value.GetDispatch() == nullptr) return;
  COleDispatchDriver::operator=(COleDispatchDriver(value));
}

LONG CExcelWrapper::GetLong(LPCSTR name) const { return XlToLong(Get(name)); }
double CExcelWrapper::GetDouble(LPCSTR name) const { return XlToDouble(Get(name)); }
BOOL CExcelWrapper::GetBool(LPCSTR name) const { return XlToBool(Get(name)); }
CString CExcelWrapper::GetText(LPCSTR name) const { return XlToText(Get(name)); }

LONG XlToLong(const VARIANT& value) {
  if (value.IsEmpty()) return 0;
  // ChangeType accepts whatever numeric type the member reports, so a count arriving as VT_I2 or
  // VT_R8 also becomes a LONG.
  return value.ChangeType(VT_I4).GetI4();
}

double XlToDouble(const VARIANT& value) {
  if (value.IsEmpty()) return 0.0;
  return value.ChangeType(VT_R8).GetR8();
}

BOOL XlToBool(const VARIANT& value) {
  if (value.IsEmpty()) return FALSE;
  return value.ChangeType(VT_BOOL).GetBool() != VARIANT_FALSE;
}

CString XlToText(const VARIANT& value) {
  if (value.IsEmpty()) return CString();
  return CString(value.ChangeType(VT_BSTR).GetBstrGbk());
}
