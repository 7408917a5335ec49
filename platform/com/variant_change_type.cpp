// VariantChangeType: conversion between value types by automation's rules. Numbers meet in a
// common form (an exact integer, a double, or a scaled currency) and are rounded to integers
// half to even; values outside the target's range give DISP_E_OVERFLOW; text is read and
// written in the invariant form; Null, errors, objects and arrays convert to nothing else.
#include <cfloat>
#include <cmath>
#include <limits>
#include <new>
#include <string>

#include "platform/com/dispatch_exception.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"
#include "platform/com/variant_number.h"

namespace {

// Converts a variant in two steps: the source becomes a Number, and FromNumber rounds,
// range-checks and stores it as the target type. Convert picks the path: equal types are copied, a
// string target is formatted from the source's own type, and a string source is parsed by
// FromText, which mostly hands a double on to FromNumber. Decimal targets go the other way, from
// number to text to FromText, to keep decimal digits. VariantChangeType wraps all this and writes
// the destination only on success.
struct Number {
  enum Kind { kInteger, kReal, kCurrency } kind;
  LONGLONG integer;  // kInteger; kCurrency: the value times 10 000
  double real;       // kReal
};

// The source as a number; false for types that are not numbers (text is parsed by the caller).
bool ToNumber(const VARIANT& v, Number* n) {
  switch (v.Type()) {
    // An empty variant counts as zero, so it converts to 0, False or day 0 of the calendar. As a
    // string it becomes "" instead, through NumberSourceText.
    case VT_EMPTY: *n = {Number::kInteger, 0, 0}; return true;
    case VT_I1: *n = {Number::kInteger, v.GetI1(), 0}; return true;
    case VT_UI1: *n = {Number::kInteger, v.GetUI1(), 0}; return true;
    case VT_I2: *n = {Number::kInteger, v.GetI2(), 0}; return true;
    case VT_I4: *n = {Number::kInteger, v.GetI4(), 0}; return true;
    // True is -1 as a number, so converting it to VT_UI1 overflows.
    case VT_BOOL: *n = {Number::kInteger, v.GetBool() ? -1 : 0, 0}; return true;
    case VT_R4: *n = {Number::kReal, 0, v.GetR4()}; return true;
    case VT_R8: *n = {Number::kReal, 0, v.GetR8()}; return true;
    case VT_DATE: *n = {Number::kReal, 0, v.GetDate()}; return true;
    // A decimal passes through a double here, so digits beyond a double's precision are lost for
    // numeric targets; its string form uses DecimalText and keeps them.
    case VT_DECIMAL: *n = {Number::kReal, 0, DecimalToDouble(v.GetDecimal())}; return true;
    case VT_CY: *n = {Number::kCurrency, v.GetCy().int64, 0}; return true;
    default: return false;
  }
}

double AsDouble(const Number& n) {
  switch (n.kind) {
    case Number::kInteger: return static_cast<double>(n.integer);
    case Number::kCurrency: return static_cast<double>(n.integer) / 10000.0;
    case Number::kReal: return n.real;
  }
  return 0;
}

// Rounds half to even regardless of the caller's rounding mode.
double RoundHalfEven(double x) {
  // Working from floor makes the difference non-negative for either sign: 2.5 gives 2, 3.5 gives
  // 4, and -2.5 has lower -3, which is odd, so it gives -2. NaN and infinities come out unchanged,
  // and the callers test for them afterwards.
  double lower = std::floor(x);
  double diff = x - lower;
  if (diff > 0.5) return lower + 1;
  if (diff < 0.5) return lower;
  return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

// Rounds in integers, so no currency digit is lost to a double. The divisor must be positive.
// 25000 / 10000 is a tie with an even quotient and stays 2; 35000 goes from 3 to 4.
LONGLONG DivideHalfEven(LONGLONG value, LONGLONG divisor) {
  LONGLONG quotient = value / divisor;
  LONGLONG remainder = value % divisor;
  LONGLONG twice = 2 * (remainder < 0 ? -remainder : remainder);
  // The step takes its sign from value, because a quotient truncated to 0 has lost it: -5001 /
  // 10000 must become -1.
  if (twice > divisor || (twice == divisor && quotient % 2 != 0)) quotient += value < 0 ? -1 : 1;
  return quotient;
}

// The number as an integer within [lo, hi].
HRESULT ToInteger(const Number& n, LONGLONG lo, LONGLONG hi, LONGLONG* out) {
  LONGLONG value = 0;
  if (n.kind == Number::kInteger) {
    value = n.integer;
  } else if (n.kind == Number::kCurrency) {
    value = DivideHalfEven(n.integer, 10000);
  } else {
    if (std::isnan(n.real)) return DISP_E_OVERFLOW;
    double rounded = RoundHalfEven(n.real);
    // Tested before the cast, since converting an out-of-range double to an integer is undefined.
    // The limits apply after rounding: for VT_I2, 32767.4 fits as 32767, while 32767.5 rounds to
    // 32768 and overflows.
    if (rounded < static_cast<double>(lo) || rounded > static_cast<double>(hi)) return DISP_E_OVERFLOW;
    value = static_cast<LONGLONG>(rounded);
  }
  if (value < lo || value > hi) return DISP_E_OVERFLOW;
  *out = value;
  return S_OK;
}

HRESULT ToCurrency(const Number& n, CY* out) {
  constexpr LONGLONG kMax = std::numeric_limits<LONGLONG>::max();
  if (n.kind == Number::kCurrency) {
    out->int64 = n.integer;
  } else if (n.kind == Number::kInteger) {
    // Checked before multiplying, because signed overflow in the product would be undefined.
    if (n.integer > kMax / 10000 || n.integer < -(kMax / 10000)) return DISP_E_OVERFLOW;
    out->int64 = n.integer * 10000;
  } else {
    // The value is scaled first and then rounded, so rounding falls on the fourth decimal: 0.03125
    // becomes 312.5 and is stored as 312, that is 0.0312.
    double scaled = RoundHalfEven(n.real * 10000.0);
    // The bound is 2^63 as a double, which LONGLONG cannot hold, hence >=. NaN needs its own test
    // because it would pass the comparison.
    if (std::isnan(scaled) || std::fabs(scaled) >= 9.2233720368547758e18) return DISP_E_OVERFLOW;
    out->int64 = static_cast<LONGLONG>(scaled);
  }
  return S_OK;
}

// Widens char by char, which is right only for ASCII; the number and date texts passed in are
// ASCII.
std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::string NumberSourceText(const VARIANT& v, USHORT wFlags) {
  switch (v.Type()) {
    case VT_EMPTY: return "";
    case VT_I1: return std::to_string(v.GetI1());
    case VT_UI1: return std::to_string(v.GetUI1());
    case VT_I2: return std::to_string(v.GetI2());
    case VT_I4: return std::to_string(v.GetI4());
    // Seven digits suit a float: 0.1f widened to double would show as 0.100000001490116 with
    // fifteen.
    case VT_R4: return GeneralNumberText(v.GetR4(), 7);
    case VT_R8: return GeneralNumberText(v.GetR8(), 15);
    case VT_CY: return CurrencyText(v.GetCy());
    case VT_DATE: return DateText(v.GetDate(), /*bIso=*/false);
    case VT_DECIMAL: return DecimalText(v.GetDecimal());
    case VT_BOOL:
      if (wFlags & (VARIANT_ALPHABOOL | VARIANT_LOCALBOOL)) return v.GetBool() ? "True" : "False";
      return v.GetBool() ? "-1" : "0";
    default: return "";
  }
}

// Only text is folded, so word must be given in lower case. Letters outside A to Z compare
// exactly.
bool EqualsIgnoringCase(std::u16string_view text, std::u16string_view word) {
  if (text.size() != word.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t a = text[i] >= u'A' && text[i] <= u'Z' ? char16_t(text[i] + 32) : text[i];
    if (a != word[i]) return false;
  }
  return true;
}

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.remove_suffix(1);
  return text;
}

// Text to a number-like target.
HRESULT FromText(std::u16string_view text, VARTYPE vt, VARIANT* out);

// Stores n as type vt. *out is written only once the value is known to fit, so each failure leaves
// it alone.
HRESULT FromNumber(const Number& n, VARTYPE vt, VARIANT* out) {
  LONGLONG integer = 0;
  HRESULT hr = S_OK;
  switch (vt) {
    case VT_I1:
      if (FAILED(hr = ToInteger(n, -128, 127, &integer))) return hr;
      *out = VARIANT::I1(static_cast<signed char>(integer));
      return S_OK;
    case VT_UI1:
      if (FAILED(hr = ToInteger(n, 0, 255, &integer))) return hr;
      *out = VARIANT::UI1(static_cast<BYTE>(integer));
      return S_OK;
    case VT_I2:
      if (FAILED(hr = ToInteger(n, -32768, 32767, &integer))) return hr;
      *out = VARIANT::I2(static_cast<SHORT>(integer));
      return S_OK;
    case VT_I4:
      if (FAILED(hr = ToInteger(n, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max(),
                                &integer))) {
        return hr;
      }
      *out = VARIANT::I4(static_cast<LONG>(integer));
      return S_OK;
    case VT_R4: {
      double value = AsDouble(n);
      // Finite values too large for a float are refused, while infinities and NaN pass through as
      // they are.
      if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return DISP_E_OVERFLOW;
      *out = VARIANT::R4(static_cast<float>(value));
      return S_OK;
    }
    case VT_R8:
      *out = VARIANT::R8(AsDouble(n));
      return S_OK;
    case VT_DATE: {
      double value = AsDouble(n);
      // NaN is refused here too, since it fails both comparisons in IsValidDate.
      if (!IsValidDate(value)) return DISP_E_OVERFLOW;
      *out = VARIANT::Date(value);
      return S_OK;
    }
    case VT_CY: {
      CY cy{};
      if (FAILED(hr = ToCurrency(n, &cy))) return hr;
      *out = VARIANT::Cy(cy);
      return S_OK;
    }
    // Tests the value without rounding it: 0.25 becomes True although it would become 0 as an
    // integer.
    case VT_BOOL:
      *out = VARIANT::Bool(n.kind == Number::kReal ? n.real != 0 : n.integer != 0);
      return S_OK;
    case VT_DECIMAL: {
      // Going through text gives the decimal the digits a reader sees: the double 0.1 becomes
      // mantissa 1 with scale 1, not its long binary expansion. FromText answers VT_DECIMAL
      // without calling back here, so the two functions do not recurse endlessly.
      std::string text = n.kind == Number::kInteger    ? std::to_string(n.integer)
                         : n.kind == Number::kCurrency ? CurrencyText(CY{n.integer})
                                                       : GeneralNumberText(n.real, 15);
      return FromText(Ascii(text), VT_DECIMAL, out);
    }
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

HRESULT FromText(std::u16string_view text, VARTYPE vt, VARIANT* out) {
  if (vt == VT_BOOL) {
    // Trimmed only for the two words; the number parser strips blanks by itself. Other text is
    // read as a number below, so "2" becomes True.
    std::u16string_view word = Trimmed(text);
    if (EqualsIgnoringCase(word, u"true")) return *out = VARIANT::Bool(true), S_OK;
    if (EqualsIgnoringCase(word, u"false")) return *out = VARIANT::Bool(false), S_OK;
  }
  if (vt == VT_DECIMAL) {
    std::optional<DECIMAL> dec = ParseDecimalText(text);
    // A failed decimal parse does not say why, so the text is tried as a double: "1E30" reads as
    // one and gives an overflow, "abc" gives a type mismatch.
    if (!dec) {
      bool overflow = false;
      return ParseNumberText(text, &overflow) ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH;
    }
    *out = VARIANT::Decimal(*dec);
    return S_OK;
  }
  if (vt == VT_DATE) return DISP_E_TYPEMISMATCH;  // date text is not read
  bool overflow = false;
  std::optional<double> value = ParseNumberText(text, &overflow);
  if (!value) return overflow ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH;
  return FromNumber({Number::kReal, 0, *value}, vt, out);
}

// Separates types that are unknown as targets from known ones that merely do not suit the source.
// VT_NULL, for instance, is accepted here but is reached only from another Null.
bool IsSupportedTarget(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY: case VT_NULL: case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_CY:
    case VT_DATE: case VT_BSTR: case VT_DISPATCH: case VT_ERROR: case VT_BOOL: case VT_UNKNOWN:
    case VT_DECIMAL: case VT_I1: case VT_UI1:
      return true;
    default:
      return false;
  }
}

HRESULT Convert(const VARIANT& src, USHORT wFlags, VARTYPE vt, VARIANT* out) {
  if (!IsSupportedTarget(vt)) return DISP_E_BADVARTYPE;
  // Must come before the number path, which rejects Null, errors and objects: this is how they
  // convert to their own type.
  if (src.Type() == vt) {
    *out = src;
    return S_OK;
  }
  // Every IDispatch is an IUnknown, so the pointer is only upcast; the new variant takes its own
  // reference.
  if (src.Type() == VT_DISPATCH && vt == VT_UNKNOWN) {
    *out = VARIANT::Unknown(src.GetDispatch());
    return S_OK;
  }
  if (vt == VT_BSTR) {
    // ToNumber serves only as a type test here. The text is made from the source itself, so the
    // width of a float or the scale of a currency still decides its digits.
    Number ignored{};
    if (!ToNumber(src, &ignored)) return DISP_E_TYPEMISMATCH;
    // Needed because DateText would print an out-of-range date as a plain number instead of
    // failing.
    if (src.Type() == VT_DATE && !IsValidDate(src.GetDate())) return DISP_E_OVERFLOW;
    *out = VARIANT::Bstr(Ascii(NumberSourceText(src, wFlags)));
    return S_OK;
  }
  if (src.Type() == VT_BSTR) return FromText(src.GetBstrView(), vt, out);
  Number n{};
  if (!ToNumber(src, &n)) return DISP_E_TYPEMISMATCH;
  return FromNumber(n, vt, out);
}

}  // namespace

HRESULT VariantChangeType(VARIANT* pvargDest, const VARIANT* pvarSrc, USHORT wFlags, VARTYPE vt) {
  if (pvargDest == nullptr || pvarSrc == nullptr) return E_INVALIDARG;
  // Converting into a local lets pvargDest and pvarSrc be the same variant and keeps the
  // destination intact on failure.
  VARIANT result;
  HRESULT hr = S_OK;
  try {
    hr = Convert(*pvarSrc, wFlags, vt, &result);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  if (SUCCEEDED(hr)) *pvargDest = std::move(result);
  return hr;
}
