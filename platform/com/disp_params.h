// CDispParams: the arguments of one automation call as a member handler reads them. Positions
// are 1-based, as in the messages ("bad argument #2 to 'Item'"). The typed getters coerce by
// VariantChangeType, as automation servers do; a failing read throws CDispatchException
// naming the member and the position.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/com/variant.h"

struct IDispatch;

class CDispParams {
 public:
  // pszMember names the member in error messages; it must outlive the parameters.
  CDispParams(const char* pszMember, std::span<const VARIANT> args)
      : m_pszMember(pszMember), m_args(args) {}

  UINT GetCount() const { return static_cast<UINT>(m_args.size()); }
  std::string_view GetMemberName() const { return m_pszMember; }

  // The argument at nArg, or a missing value past the end.
  const VARIANT& Get(UINT nArg) const;
  // True past the end and for an omitted optional argument.
  bool IsMissing(UINT nArg) const { return Get(nArg).IsMissing(); }

  // Required arguments: throw DISP_E_PARAMNOTFOUND when missing, DISP_E_TYPEMISMATCH or
  // DISP_E_OVERFLOW when the value does not convert.
  LONG GetI4(UINT nArg) const;
  double GetR8(UINT nArg) const;
  bool GetBool(UINT nArg) const;
  std::u16string GetString(UINT nArg) const;
  // An object argument (VT_DISPATCH, possibly null); no conversion.
  IDispatch* GetDispatch(UINT nArg) const;

  // Optional arguments: the default when missing.
  LONG GetI4(UINT nArg, LONG lDefault) const;
  double GetR8(UINT nArg, double dblDefault) const;
  bool GetBool(UINT nArg, bool bDefault) const;
  std::u16string GetString(UINT nArg, std::u16string_view strDefault) const;

  // Throws DISP_E_BADPARAMCOUNT when more than nMax arguments were passed.
  void CheckCount(UINT nMax) const;
  // Throws a bad-argument error for position nArg: "bad argument #2 to 'Item' (<reason>)".
  [[noreturn]] void BadArgument(UINT nArg, const std::string& strReason,
                                HRESULT hr = DISP_E_TYPEMISMATCH) const;

 private:
  const VARIANT& Required(UINT nArg) const;
  VARIANT Coerced(UINT nArg, VARTYPE vt, const char* pszExpected) const;

  const char* m_pszMember;  // measured only for a message: every call makes parameters
  std::span<const VARIANT> m_args;
};
