// The dispatch driver: reference ownership and the calls by member name.
#include "platform/mfc/ole_dispatch_driver.h"

#include <utility>
#include <vector>

#include "platform/com/dispatch_exception.h"
#include "platform/com/progid.h"
#include "platform/com/variant_text.h"

// Holds one automation interface pointer and sends property and method calls to it by name.
// Ownership lives in two fields: the pointer and a flag saying whether letting go of it calls
// Release. AttachDispatch, DetachDispatch and ReleaseDispatch change that pair, and the
// assignments and CreateDispatch are built on them, so the old object is let go before the new one
// is stored. GetProperty, SetProperty and InvokeMethod differ in the flag and argument order they
// pass to InvokeHelper, which makes the actual call.
COleDispatchDriver::COleDispatchDriver(LPDISPATCH lpDispatch, BOOL bAutoRelease)
    : m_lpDispatch(lpDispatch), m_bAutoRelease(bAutoRelease) {}

COleDispatchDriver::COleDispatchDriver(const VARIANT& var) {
  if (var.IsEmpty()) return;
  if (var.Type() != VT_DISPATCH) {
    throw CDispatchException(DISP_E_TYPEMISMATCH, "an object expected, got " + VariantToString(var));
  }
  m_lpDispatch = var.GetDispatch();
  // Balances the Release made later, since m_bAutoRelease keeps its default of TRUE here.
  if (m_lpDispatch != nullptr) m_lpDispatch->AddRef();
}

COleDispatchDriver::COleDispatchDriver(const COleDispatchDriver& other) : m_lpDispatch(other.m_lpDispatch) {
  if (m_lpDispatch != nullptr) m_lpDispatch->AddRef();
}

COleDispatchDriver& COleDispatchDriver::operator=(const COleDispatchDriver& other) {
  if (m_lpDispatch != other.m_lpDispatch) {
    LPDISPATCH lpShared = other.m_lpDispatch;
    // AddRef comes before AttachDispatch because releasing the old object may destroy the owner of
    // other, and with it the last reference to the new object.
    if (lpShared != nullptr) lpShared->AddRef();
    AttachDispatch(lpShared, TRUE);
  }
  return *this;
}

// The source is left null, so its destructor releases nothing and the single reference keeps one
// owner.
COleDispatchDriver::COleDispatchDriver(COleDispatchDriver&& other) noexcept
    : m_lpDispatch(std::exchange(other.m_lpDispatch, nullptr)), m_bAutoRelease(other.m_bAutoRelease) {}

COleDispatchDriver& COleDispatchDriver::operator=(COleDispatchDriver&& other) noexcept {
  if (this != &other) {
    BOOL bAutoRelease = other.m_bAutoRelease;
    AttachDispatch(other.DetachDispatch(), bAutoRelease);
  }
  return *this;
}

BOOL COleDispatchDriver::CreateDispatch(LPCSTR lpszProgID, HRESULT* pHResult) {
  ReleaseDispatch();
  CComPtr<IDispatch> object;
  HRESULT hr = lpszProgID == nullptr ? E_INVALIDARG : CreateObject(lpszProgID, &object);
  // Written before the failure test, so the caller receives the code on success too.
  if (pHResult != nullptr) *pHResult = hr;
  if (FAILED(hr)) return FALSE;
  AttachDispatch(object.Detach(), TRUE);
  return TRUE;
}

void COleDispatchDriver::AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease) {
  ReleaseDispatch();
  m_lpDispatch = lpDispatch;
  m_bAutoRelease = bAutoRelease;
}

LPDISPATCH COleDispatchDriver::DetachDispatch() {
  return std::exchange(m_lpDispatch, nullptr);
}

void COleDispatchDriver::ReleaseDispatch() {
  // The field is cleared before Release runs, so code re-entered from the object's teardown finds
  // an empty driver and cannot release it twice.
  LPDISPATCH lpOld = std::exchange(m_lpDispatch, nullptr);
  if (lpOld != nullptr && m_bAutoRelease) lpOld->Release();
}

VARIANT COleDispatchDriver::InvokeHelper(LPCSTR lpszName, WORD wFlags, std::span<const VARIANT> args) const {
  if (m_lpDispatch == nullptr) return VARIANT();
  // Hold a reference for the call: a handler may release the last other one.
  CComPtr<IDispatch> keep(m_lpDispatch);
  return keep->Invoke(lpszName, wFlags, args);
}

VARIANT COleDispatchDriver::GetProperty(LPCSTR lpszName, std::initializer_list<VARIANT> args) const {
  // The span points into the caller's temporary list, which lives until the call returns.
  return InvokeHelper(lpszName, DISPATCH_PROPERTYGET, std::span<const VARIANT>(args.begin(), args.size()));
}

void COleDispatchDriver::SetProperty(LPCSTR lpszName, const VARIANT& value,
                                     std::initializer_list<VARIANT> args) const {
  if (m_lpDispatch == nullptr) return;
  // Most puts have no index arguments: the value goes alone, without copying it.
  if (args.size() == 0) {
    InvokeHelper(lpszName, DISPATCH_PROPERTYPUT, std::span<const VARIANT>(&value, 1));
    return;
  }
  // Index arguments go first and the value last: indexes 2 and 3 with value v are sent as 2, 3, v.
  std::vector<VARIANT> all(args.begin(), args.end());
  all.push_back(value);
  InvokeHelper(lpszName, DISPATCH_PROPERTYPUT, all);
}

VARIANT COleDispatchDriver::InvokeMethod(LPCSTR lpszName, std::initializer_list<VARIANT> args) const {
  return InvokeHelper(lpszName, DISPATCH_METHOD, std::span<const VARIANT>(args.begin(), args.size()));
}
