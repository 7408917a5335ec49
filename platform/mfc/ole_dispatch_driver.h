// COleDispatchDriver: the client side of an automation object, one interface pointer with
// calls by member name. An empty driver (m_lpDispatch null) does nothing and returns VT_EMPTY
// from every call, so a chain of reads through a missing object stays empty. Failing calls
// throw CDispatchException.
#pragma once

#include <initializer_list>
#include <span>

#include "platform/com/unknown.h"

class COleDispatchDriver {
 public:
  COleDispatchDriver() = default;
  // Takes over one reference the caller owns; bAutoRelease says whether to release it.
  explicit COleDispatchDriver(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE);
  // Shares the object of a VT_DISPATCH value (AddRef'd); VT_EMPTY gives an empty driver. Any
  // other type throws CDispatchException(DISP_E_TYPEMISMATCH).
  explicit COleDispatchDriver(const VARIANT& var);
  // Copies share the object and hold their own reference.
  COleDispatchDriver(const COleDispatchDriver& other);
  COleDispatchDriver& operator=(const COleDispatchDriver& other);
  COleDispatchDriver(COleDispatchDriver&& other) noexcept;
  COleDispatchDriver& operator=(COleDispatchDriver&& other) noexcept;
  ~COleDispatchDriver() { ReleaseDispatch(); }

  // Creates the object of lpszProgID; the previous object is released first. On failure the
  // driver is empty, FALSE is returned and *pHResult (when given) receives the reason.
  BOOL CreateDispatch(LPCSTR lpszProgID, HRESULT* pHResult = nullptr);
  void AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE);
  // Gives the reference to the caller and empties the driver.
  LPDISPATCH DetachDispatch();
  void ReleaseDispatch();

  VARIANT GetProperty(LPCSTR lpszName, std::initializer_list<VARIANT> args = {}) const;
  void SetProperty(LPCSTR lpszName, const VARIANT& value, std::initializer_list<VARIANT> args = {}) const;
  VARIANT InvokeMethod(LPCSTR lpszName, std::initializer_list<VARIANT> args = {}) const;
  // The general form: wFlags is DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT (value last) or
  // DISPATCH_METHOD.
  VARIANT InvokeHelper(LPCSTR lpszName, WORD wFlags, std::span<const VARIANT> args) const;

  LPDISPATCH m_lpDispatch = nullptr;  // the object, or null for an empty driver
  BOOL m_bAutoRelease = TRUE;         // valid with m_lpDispatch: release it when done
};
