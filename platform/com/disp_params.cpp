// Argument reading for member handlers, with the errors that name member and position.
#include "platform/com/disp_params.h"

#include "platform/com/dispatch_exception.h"
#include "platform/com/unknown.h"
#include "platform/com/variant_text.h"

namespace {

// Typed reads of a member's arguments are layered: Get turns a position into a value, Required
// rejects a missing one, Coerced converts it to the wanted VARTYPE, and the getters unpack the
// result. Failures on this path go through BadArgument, so they share one message form. The
// overloads with a default test IsMissing first and otherwise hand over to the throwing ones, so
// an argument that is present but does not convert still throws. Get returns a reference, so
// positions outside the list share one static missing value.
const VARIANT& MissingValue() {
  static const VARIANT kMissing = VARIANT::Missing();
  return kMissing;
}

}  // namespace

const VARIANT& CDispParams::Get(UINT nArg) const {
  // Position 0 must be caught here, as nArg - 1 would wrap. With two arguments, 1 and 2 give
  // m_args[0] and m_args[1], while 0 and 3 give the missing value.
  if (nArg < 1 || nArg > m_args.size()) return MissingValue();
  return m_args[nArg - 1];
}

void CDispParams::BadArgument(UINT nArg, const std::string& strReason, HRESULT hr) const {
  throw CDispatchException(hr, "bad argument #" + std::to_string(nArg) + " to '" +
                                   std::string(m_pszMember) + "' (" + strReason + ")");
}

const VARIANT& CDispParams::Required(UINT nArg) const {
  const VARIANT& v = Get(nArg);
  if (v.IsMissing()) BadArgument(nArg, "value expected", DISP_E_PARAMNOTFOUND);
  return v;
}

VARIANT CDispParams::Coerced(UINT nArg, VARTYPE vt, const char* pszExpected) const {
  const VARIANT& v = Required(nArg);
  VARIANT result;
  HRESULT hr = VariantChangeType(&result, &v, VARIANT_ALPHABOOL, vt);
  // The conversion's own HRESULT is passed on, so a handler's caller can tell an overflow from a
  // type mismatch.
  if (FAILED(hr)) BadArgument(nArg, std::string(pszExpected) + " expected, got " + VariantToString(v), hr);
  return result;
}

LONG CDispParams::GetI4(UINT nArg) const { return Coerced(nArg, VT_I4, "number").GetI4(); }

double CDispParams::GetR8(UINT nArg) const { return Coerced(nArg, VT_R8, "number").GetR8(); }

bool CDispParams::GetBool(UINT nArg) const {
  return Coerced(nArg, VT_BOOL, "Boolean").GetBool() != VARIANT_FALSE;
}

std::u16string CDispParams::GetString(UINT nArg) const {
  // Text is read in place: coercing it would copy the BSTR only to copy it again.
  const VARIANT& v = Required(nArg);
  if (v.Type() == VT_BSTR) return std::u16string(v.GetBstrView());
  // The VARIANT from Coerced lives until the end of this statement, so its view is still valid
  // while the string copies it.
  return std::u16string(Coerced(nArg, VT_BSTR, "text").GetBstrView());
}

IDispatch* CDispParams::GetDispatch(UINT nArg) const {
  const VARIANT& v = Required(nArg);
  if (v.Type() != VT_DISPATCH) BadArgument(nArg, "object expected, got " + VariantToString(v));
  return v.GetDispatch();
}

LONG CDispParams::GetI4(UINT nArg, LONG lDefault) const {
  return IsMissing(nArg) ? lDefault : GetI4(nArg);
}

double CDispParams::GetR8(UINT nArg, double dblDefault) const {
  return IsMissing(nArg) ? dblDefault : GetR8(nArg);
}

bool CDispParams::GetBool(UINT nArg, bool bDefault) const {
  return IsMissing(nArg) ? bDefault : GetBool(nArg);
}

std::u16string CDispParams::GetString(UINT nArg, std::u16string_view strDefault) const {
  return IsMissing(nArg) ? std::u16string(strDefault) : GetString(nArg);
}

void CDispParams::CheckCount(UINT nMax) const {
  // Too few arguments are not caught here but by Required, when the handler reads the position.
  if (m_args.size() > nMax) {
    throw CDispatchException(DISP_E_BADPARAMCOUNT,
                             "wrong number of arguments to '" + std::string(m_pszMember) +
                                 "' (at most " + std::to_string(nMax) + ", got " +
                                 std::to_string(m_args.size()) + ")");
  }
}
