// CExcelWrapper: the common base of the typed automation wrappers of the spreadsheet's object
// model (ExcelApp.h, ExcelRange.h, ExcelChart.h, ExcelPageSetup.h). A wrapper is a dispatch
// driver: copies share the object, an empty wrapper stands for a missing object and every call
// through it yields VT_EMPTY. Failing calls throw CDispatchException.
#pragma once

#include "platform/com/variant.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/ole_dispatch_driver.h"

class CExcelWrapper : public COleDispatchDriver {
 public:
  CExcelWrapper() = default;
  // Shares the object of a VT_DISPATCH value; VT_EMPTY and a null object give an empty wrapper.
  explicit CExcelWrapper(const VARIANT& value);
  explicit CExcelWrapper(const COleDispatchDriver& driver) : COleDispatchDriver(driver) {}

  BOOL IsEmpty() const { return m_lpDispatch == nullptr; }

 protected:
  VARIANT Get(LPCSTR name) const { return GetProperty(name); }
  VARIANT Get(LPCSTR name, std::initializer_list<VARIANT> args) const { return GetProperty(name, args); }
  LONG GetLong(LPCSTR name) const;
  double GetDouble(LPCSTR name) const;
  BOOL GetBool(LPCSTR name) const;
  CString GetText(LPCSTR name) const;
  void Put(LPCSTR name, const VARIANT& value) const { SetProperty(name, value); }
};

// An omitted optional argument.
inline VARIANT XlMissing() { return VARIANT::Missing(); }
// A text argument from a GBK string.
inline VARIANT XlText(const char* text) { return VARIANT::BstrGbk(text ? text : ""); }

// Value conversions as the wrappers read members: VT_EMPTY reads as 0, FALSE or "".
LONG XlToLong(const VARIANT& value);
double XlToDouble(const VARIANT& value);
BOOL XlToBool(const VARIANT& value);
CString XlToText(const VARIANT& value);
