// CPhraseValue: one value handed to the phrase generator, as capture reads it from the
// spreadsheet: an integer (Booleans are integers, non-zero = true), a double, or a GBK text,
// made from a plain C++ value or straight from an automation VARIANT. A value keeps the kind
// it was made with; numeric kinds convert into each other when read, a text never turns into
// a number nor a number into a text, and a VARIANT without a value (Empty, Null, an error, an
// object or an array) reads as nothing at all.
#pragma once

#include <concepts>
#include <cstdint>

#include "platform/com/variant.h"
#include "platform/mfc/cstring.h"
#include "platform/win/win_types.h"

class CPhraseValue {
 public:
  enum Kind { kindNone, kindInteger, kindDouble, kindText };

  // Any integer type, bool included (true = 1); kept whole and read back as its low 32 bits.
  template <std::integral T>
  CPhraseValue(T nValue) : m_nKind(kindInteger), m_llValue(static_cast<std::int64_t>(nValue)) {}  // NOLINT
  CPhraseValue(double dValue) : m_nKind(kindDouble), m_dValue(dValue) {}                            // NOLINT
  CPhraseValue(const char* pszText) : m_nKind(kindText), m_strText(pszText) {}                     // NOLINT
  CPhraseValue(const CString& strText) : m_nKind(kindText), m_strText(strText) {}                  // NOLINT
  // Integers and Booleans (-1 true) as integers; floating, currency, date and decimal values as
  // doubles; strings as GBK text; anything else as no value.
  CPhraseValue(const VARIANT& var);  // NOLINT

  Kind GetKind() const { return m_nKind; }

  // The value as a signed 32-bit integer: integers keep their low 32 bits, doubles are
  // truncated toward zero and then keep their low 32 bits (so 4278190080.0 reads as
  // 0xFF000000); a double that is not finite or lies beyond 64 bits reads as 0.
  // Returns FALSE for a text or no value.
  BOOL GetLong(LONG& nValue) const;
  // The value as a double. Returns FALSE for a text or no value.
  BOOL GetDouble(double& dValue) const;
  // The text. Returns FALSE for a number or no value.
  BOOL GetText(CString& strText) const;

 private:
  Kind m_nKind;
  std::int64_t m_llValue = 0;  // valid for kindInteger
  double m_dValue = 0.0;       // valid for kindDouble
  CString m_strText;           // valid for kindText
};
