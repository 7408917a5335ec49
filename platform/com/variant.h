// VARIANT: one automation value, a type tag and the value it names. The tag is the only
// source of truth; values are made by typed factories (VARIANT::R8(3.5)) and read by checked
// getters that throw CDispatchException(DISP_E_TYPEMISMATCH) for any other tag. A VARIANT owns
// what it holds: a BSTR is copied with the variant, an interface is AddRef'd, an array is
// copied element by element.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "platform/com/bstr.h"
#include "platform/com/variant_types.h"

struct IUnknown;
struct IDispatch;
class SAFEARRAY;

class VARIANT {
 public:
  VARIANT() noexcept : m_vt(VT_EMPTY), m_llVal(0) {}
  VARIANT(const VARIANT& other);
  // Moving takes the value over and leaves other VT_EMPTY. Inline, as are the destructor's
  // checks: values are moved and dropped on every automation call.
  VARIANT(VARIANT&& other) noexcept : m_vt(other.m_vt) {
    CopyStorage(other);
    other.m_vt = VT_EMPTY;
    other.m_llVal = 0;
  }
  VARIANT& operator=(const VARIANT& other);
  VARIANT& operator=(VARIANT&& other) noexcept;
  ~VARIANT() {
    if (OwnsStorage()) Clear();
  }

  static VARIANT Empty() { return VARIANT(); }
  static VARIANT Null();
  static VARIANT I2(SHORT iVal);
  static VARIANT I4(LONG lVal);
  static VARIANT R4(float fltVal);
  static VARIANT R8(double dblVal);
  static VARIANT Cy(CY cyVal);
  static VARIANT Date(DATE date);
  static VARIANT Bstr(std::u16string_view text);
  static VARIANT BstrGbk(std::string_view gbk);
  static VARIANT BstrUtf8(std::string_view utf8);
  // Takes ownership of bstr (which may be null: an empty string).
  static VARIANT AttachBstr(BSTR bstr);
  // AddRefs pDisp; a null pDisp is the "Nothing" object.
  static VARIANT Dispatch(IDispatch* pDisp);
  static VARIANT Unknown(IUnknown* pUnk);
  static VARIANT Error(SCODE scode);
  // An omitted optional argument: VT_ERROR with DISP_E_PARAMNOTFOUND.
  static VARIANT Missing() { return Error(DISP_E_PARAMNOTFOUND); }
  static VARIANT Bool(bool bVal);
  static VARIANT Decimal(const DECIMAL& decVal);
  static VARIANT I1(signed char cVal);
  static VARIANT UI1(BYTE bVal);
  // A VT_ARRAY | VT_VARIANT value holding array.
  static VARIANT Array(SAFEARRAY array);
  // Takes ownership of a heap array from SafeArrayCreate (null gives VT_EMPTY).
  static VARIANT AttachArray(SAFEARRAY* pArray);

  VARTYPE Type() const { return m_vt; }
  bool IsEmpty() const { return m_vt == VT_EMPTY; }
  bool IsNull() const { return m_vt == VT_NULL; }
  bool IsArray() const { return (m_vt & VT_ARRAY) != 0; }
  bool IsMissing() const { return m_vt == VT_ERROR && m_scode == DISP_E_PARAMNOTFOUND; }

  SHORT GetI2() const;
  LONG GetI4() const;
  float GetR4() const;
  double GetR8() const;
  CY GetCy() const;
  DATE GetDate() const;
  // The held string, still owned by the variant; may be null.
  BSTR GetBstr() const;
  std::u16string_view GetBstrView() const { return BstrView(GetBstr()); }
  std::string GetBstrGbk() const { return BstrToGbk(GetBstr()); }
  std::string GetBstrUtf8() const { return BstrToUtf8(GetBstr()); }
  // The held interface, not AddRef'd; may be null.
  IDispatch* GetDispatch() const;
  IUnknown* GetUnknown() const;
  SCODE GetError() const;
  VARIANT_BOOL GetBool() const;
  DECIMAL GetDecimal() const;
  signed char GetI1() const;
  BYTE GetUI1() const;
  const SAFEARRAY& GetArray() const;
  SAFEARRAY& GetArray();

  // Converts to type vt by the rules of VariantChangeType; throws CDispatchException with its
  // HRESULT when the value cannot be converted.
  VARIANT ChangeType(VARTYPE vt, USHORT wFlags = 0) const;

  // Releases what the variant holds and makes it VT_EMPTY.
  void Clear() noexcept;
  void Swap(VARIANT& other) noexcept;

 private:
  void CheckType(VARTYPE vt) const;
  // Copies the value bytes only: for plain values, and inside Swap.
  void CopyStorage(const VARIANT& other) noexcept {
    std::memcpy(static_cast<void*>(&m_decVal), &other.m_decVal, sizeof m_decVal);
  }
  // Whether the value holds something to release: a string, an interface or an array.
  bool OwnsStorage() const {
    return m_vt == VT_BSTR || m_vt == VT_DISPATCH || m_vt == VT_UNKNOWN ||
           m_vt == (VT_ARRAY | VT_VARIANT);
  }

  VARTYPE m_vt;
  union {
    LONGLONG m_llVal;        // VT_CY (the scaled integer)
    SHORT m_iVal;            // VT_I2
    LONG m_lVal;             // VT_I4
    float m_fltVal;          // VT_R4
    double m_dblVal;         // VT_R8, VT_DATE
    BSTR m_bstrVal;          // VT_BSTR; may be null
    IUnknown* m_punkVal;     // VT_UNKNOWN; may be null; holds one reference
    IDispatch* m_pdispVal;   // VT_DISPATCH; may be null; holds one reference
    SCODE m_scode;           // VT_ERROR
    VARIANT_BOOL m_boolVal;  // VT_BOOL
    DECIMAL m_decVal;        // VT_DECIMAL; the largest member, so it spans the storage
    signed char m_cVal;      // VT_I1
    BYTE m_bVal;             // VT_UI1
    SAFEARRAY* m_parray;     // VT_ARRAY | VT_VARIANT; never null; owned
  };
};

using VARIANTARG = VARIANT;

// The Windows-style entry points on top of the class.
HRESULT VariantClear(VARIANT* pvarg);
HRESULT VariantCopy(VARIANT* pvargDest, const VARIANT* pvargSrc);
// Converts *pvarSrc to vt into *pvargDest (which may be pvarSrc). On failure returns the reason
// (DISP_E_TYPEMISMATCH, DISP_E_OVERFLOW, DISP_E_BADVARTYPE) and leaves *pvargDest as it was.
HRESULT VariantChangeType(VARIANT* pvargDest, const VARIANT* pvarSrc, USHORT wFlags, VARTYPE vt);
