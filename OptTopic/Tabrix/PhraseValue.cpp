// Reading a phrase value back in the form a phrase needs.
#include "OptTopic/Tabrix/PhraseValue.h"

#include <cmath>

namespace {

// Truncates toward zero and keeps the low 32 bits, as a colour stored in a double needs: both
// -16777216.0 and 4278190080.0 mean 0xFF000000. Values no 64-bit integer holds read as 0
// instead of being converted with undefined behaviour.
LONG TruncateToLong(double dValue) {
  constexpr double kTwoTo63 = 9223372036854775808.0;
  if (!std::isfinite(dValue) || dValue >= kTwoTo63 || dValue <= -kTwoTo63) return 0;
  auto llValue = static_cast<std::int64_t>(dValue);
  return static_cast<LONG>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(llValue)));
}

}  // namespace

CPhraseValue::CPhraseValue(const VARIANT& var) : m_nKind(kindNone) {
  switch (var.Type()) {
    case VT_I1: *this = CPhraseValue(var.GetI1()); break;
    case VT_UI1: *this = CPhraseValue(var.GetUI1()); break;
    case VT_I2: *this = CPhraseValue(var.GetI2()); break;
    case VT_I4: *this = CPhraseValue(var.GetI4()); break;
    case VT_BOOL: *this = CPhraseValue(var.GetBool()); break;
    case VT_R4: *this = CPhraseValue(static_cast<double>(var.GetR4())); break;
    case VT_R8: *this = CPhraseValue(var.GetR8()); break;
    case VT_DATE: *this = CPhraseValue(var.GetDate()); break;
    case VT_CY: *this = CPhraseValue(static_cast<double>(var.GetCy().int64) / 10000.0); break;
    case VT_DECIMAL: *this = CPhraseValue(var.ChangeType(VT_R8).GetR8()); break;
    case VT_BSTR: *this = CPhraseValue(CString(var.GetBstrGbk())); break;
    default: break;  // Empty, Null, errors, objects and arrays carry no value to word
  }
}

BOOL CPhraseValue::GetLong(LONG& nValue) const {
  switch (m_nKind) {
    case kindInteger:
      nValue = static_cast<LONG>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(m_llValue)));
      return TRUE;
    case kindDouble:
      nValue = TruncateToLong(m_dValue);
      return TRUE;
    case kindNone:
    case kindText:
      break;
  }
  return FALSE;
}

BOOL CPhraseValue::GetDouble(double& dValue) const {
  switch (m_nKind) {
    case kindInteger:
      dValue = static_cast<double>(m_llValue);
      return TRUE;
    case kindDouble:
      dValue = m_dValue;
      return TRUE;
    case kindNone:
    case kindText:
      break;
  }
  return FALSE;
}

BOOL CPhraseValue::GetText(CString& strText) const {
  if (m_nKind != kindText) return FALSE;
  strText = m_strText;
  return TRUE;
}
