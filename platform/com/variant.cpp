// VARIANT construction, ownership (copy, move, clear) and the checked getters.
#include "platform/com/variant.h"

#include <cstring>
#include <new>
#include <utility>

#include "platform/com/dispatch_exception.h"
#include "platform/com/safearray.h"
#include "platform/com/unknown.h"
#include "platform/com/variant_text.h"

namespace {

// Gives VARIANT its value semantics: the factories set a tag and the matching union member
// together, and the copy constructor, Clear and the getters all choose what to do by that tag.
// Strings, interfaces and arrays are owned, so copying duplicates or AddRefs them and Clear frees
// or Releases them. Both assignments are built on Swap, which exchanges tag and raw bytes without
// touching reference counts. The Windows-style functions at the end wrap the same operations and
// report through an HRESULT.
constexpr VARTYPE kVariantArray = VT_ARRAY | VT_VARIANT;

}  // namespace

VARIANT::VARIANT(const VARIANT& other) : m_vt(VT_EMPTY), m_llVal(0) {
  switch (other.m_vt) {
    case VT_BSTR:
      // A null string stays null in the copy; it is not turned into an allocated empty one.
      m_bstrVal = other.m_bstrVal == nullptr ? nullptr : SysAllocStringView(other.GetBstrView());
      break;
    case VT_DISPATCH:
      m_pdispVal = other.m_pdispVal;
      if (m_pdispVal != nullptr) m_pdispVal->AddRef();
      break;
    case VT_UNKNOWN:
      m_punkVal = other.m_punkVal;
      if (m_punkVal != nullptr) m_punkVal->AddRef();
      break;
    case kVariantArray:
      // The array pointer can be dereferenced unchecked because AttachArray does not give this tag
      // to a null pointer.
      m_parray = new SAFEARRAY(*other.m_parray);
      break;
    default:
      CopyStorage(other);  // plain values
      break;
  }
  m_vt = other.m_vt;
}

VARIANT& VARIANT::operator=(const VARIANT& other) {
  if (this != &other) {
    // The copy is made before this variant changes, so an exception while copying leaves the old
    // value in place. After the swap, copy holds the old value and its destructor releases it.
    VARIANT copy(other);
    Swap(copy);
  }
  return *this;
}

VARIANT& VARIANT::operator=(VARIANT&& other) noexcept {
  if (this != &other) {
    // Clearing first means that Swap hands other an empty value, so the source ends as VT_EMPTY.
    Clear();
    Swap(other);
  }
  return *this;
}

void VARIANT::Swap(VARIANT& other) noexcept {
  // The storage is trivially copyable; swapping it as bytes moves whatever it holds.
  std::swap(m_vt, other.m_vt);
  // mine only carries bytes. Its tag stays VT_EMPTY, so its destructor releases nothing even while
  // the bytes hold a pointer that now belongs to other.
  VARIANT mine;
  mine.CopyStorage(*this);
  CopyStorage(other);
  other.CopyStorage(mine);
}

void VARIANT::Clear() noexcept {
  switch (m_vt) {
    case VT_BSTR:
      SysFreeString(m_bstrVal);
      break;
    case VT_DISPATCH:
      if (m_pdispVal != nullptr) m_pdispVal->Release();
      break;
    case VT_UNKNOWN:
      if (m_punkVal != nullptr) m_punkVal->Release();
      break;
    case kVariantArray:
      delete m_parray;
      break;
    default:
      break;
  }
  m_vt = VT_EMPTY;
  // DECIMAL is the largest member, so this zeroes the whole storage and no stale pointer remains.
  m_decVal = DECIMAL{};
}

VARIANT VARIANT::Null() {
  VARIANT v;
  v.m_vt = VT_NULL;
  return v;
}

VARIANT VARIANT::I2(SHORT iVal) {
  VARIANT v;
  v.m_vt = VT_I2;
  v.m_iVal = iVal;
  return v;
}

VARIANT VARIANT::I4(LONG lVal) {
  VARIANT v;
  v.m_vt = VT_I4;
  v.m_lVal = lVal;
  return v;
}

VARIANT VARIANT::R4(float fltVal) {
  VARIANT v;
  v.m_vt = VT_R4;
  v.m_fltVal = fltVal;
  return v;
}

VARIANT VARIANT::R8(double dblVal) {
  VARIANT v;
  v.m_vt = VT_R8;
  v.m_dblVal = dblVal;
  return v;
}

VARIANT VARIANT::Cy(CY cyVal) {
  VARIANT v;
  v.m_vt = VT_CY;
  // The currency is kept as its scaled integer; GetCy wraps the same member in a CY again.
  v.m_llVal = cyVal.int64;
  return v;
}

VARIANT VARIANT::Date(DATE date) {
  VARIANT v;
  v.m_vt = VT_DATE;
  v.m_dblVal = date;
  return v;
}

VARIANT VARIANT::AttachBstr(BSTR bstr) {
  VARIANT v;
  v.m_vt = VT_BSTR;
  v.m_bstrVal = bstr;
  return v;
}

VARIANT VARIANT::Bstr(std::u16string_view text) { return AttachBstr(SysAllocStringView(text)); }

VARIANT VARIANT::BstrGbk(std::string_view gbk) { return AttachBstr(SysAllocStringGbk(gbk)); }

VARIANT VARIANT::BstrUtf8(std::string_view utf8) { return AttachBstr(SysAllocStringUtf8(utf8)); }

VARIANT VARIANT::Dispatch(IDispatch* pDisp) {
  VARIANT v;
  v.m_vt = VT_DISPATCH;
  v.m_pdispVal = pDisp;
  // This reference belongs to the variant and is balanced by the Release in Clear; the caller
  // keeps its own.
  if (pDisp != nullptr) pDisp->AddRef();
  return v;
}

VARIANT VARIANT::Unknown(IUnknown* pUnk) {
  VARIANT v;
  v.m_vt = VT_UNKNOWN;
  v.m_punkVal = pUnk;
  if (pUnk != nullptr) pUnk->AddRef();
  return v;
}

VARIANT VARIANT::Error(SCODE scode) {
  VARIANT v;
  v.m_vt = VT_ERROR;
  v.m_scode = scode;
  return v;
}

VARIANT VARIANT::Bool(bool bVal) {
  VARIANT v;
  v.m_vt = VT_BOOL;
  v.m_boolVal = bVal ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

VARIANT VARIANT::Decimal(const DECIMAL& decVal) {
  VARIANT v;
  v.m_vt = VT_DECIMAL;
  v.m_decVal = decVal;
  return v;
}

VARIANT VARIANT::I1(signed char cVal) {
  VARIANT v;
  v.m_vt = VT_I1;
  v.m_cVal = cVal;
  return v;
}

VARIANT VARIANT::UI1(BYTE bVal) {
  VARIANT v;
  v.m_vt = VT_UI1;
  v.m_bVal = bVal;
  return v;
}

VARIANT VARIANT::Array(SAFEARRAY array) {
  return AttachArray(new SAFEARRAY(std::move(array)));
}

VARIANT VARIANT::AttachArray(SAFEARRAY* pArray) {
  VARIANT v;
  if (pArray == nullptr) return v;
  v.m_vt = kVariantArray;
  v.m_parray = pArray;
  return v;
}

// The tag must match exactly and nothing is converted: GetI4 on a VT_I2 value throws. Use
// ChangeType when the stored type may differ.
void VARIANT::CheckType(VARTYPE vt) const {
  if (m_vt != vt) {
    throw CDispatchException(DISP_E_TYPEMISMATCH, "VARIANT holds " + VarTypeName(m_vt) +
                                                      ", not " + VarTypeName(vt));
  }
}

// In these getters the comma operator runs CheckType to completion before the union member is
// read, so a mismatch throws instead of reading a member that is not the one stored.
SHORT VARIANT::GetI2() const { return CheckType(VT_I2), m_iVal; }
LONG VARIANT::GetI4() const { return CheckType(VT_I4), m_lVal; }
float VARIANT::GetR4() const { return CheckType(VT_R4), m_fltVal; }
double VARIANT::GetR8() const { return CheckType(VT_R8), m_dblVal; }
CY VARIANT::GetCy() const { return CheckType(VT_CY), CY{m_llVal}; }
DATE VARIANT::GetDate() const { return CheckType(VT_DATE), m_dblVal; }
BSTR VARIANT::GetBstr() const { return CheckType(VT_BSTR), m_bstrVal; }
IDispatch* VARIANT::GetDispatch() const { return CheckType(VT_DISPATCH), m_pdispVal; }
IUnknown* VARIANT::GetUnknown() const { return CheckType(VT_UNKNOWN), m_punkVal; }
SCODE VARIANT::GetError() const { return CheckType(VT_ERROR), m_scode; }
VARIANT_BOOL VARIANT::GetBool() const { return CheckType(VT_BOOL), m_boolVal; }
DECIMAL VARIANT::GetDecimal() const { return CheckType(VT_DECIMAL), m_decVal; }
signed char VARIANT::GetI1() const { return CheckType(VT_I1), m_cVal; }
BYTE VARIANT::GetUI1() const { return CheckType(VT_UI1), m_bVal; }
const SAFEARRAY& VARIANT::GetArray() const { return CheckType(kVariantArray), *m_parray; }
SAFEARRAY& VARIANT::GetArray() { return CheckType(kVariantArray), *m_parray; }

// Wraps VariantChangeType for callers that prefer exceptions. The result is a separate variant and
// this one is left unchanged, so the error message can still show the source value.
VARIANT VARIANT::ChangeType(VARTYPE vt, USHORT wFlags) const {
  VARIANT result;
  HRESULT hr = VariantChangeType(&result, this, wFlags, vt);
  if (FAILED(hr)) {
    throw CDispatchException(hr, "cannot convert " + VariantToString(*this) + " to " +
                                     VarTypeName(vt));
  }
  return result;
}

HRESULT VariantClear(VARIANT* pvarg) {
  if (pvarg == nullptr) return E_INVALIDARG;
  pvarg->Clear();
  return S_OK;
}

HRESULT VariantCopy(VARIANT* pvargDest, const VARIANT* pvargSrc) {
  if (pvargDest == nullptr || pvargSrc == nullptr) return E_INVALIDARG;
  // Assignment copies before it swaps, so running out of memory leaves *pvargDest with its old
  // value. Copying a variant onto itself does nothing.
  try {
    *pvargDest = *pvargSrc;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}
