// The comparison of two automation values:
//   VT_EMPTY, VT_NULL        always equal
//   VT_I2, VT_BOOL           16-bit values equal
//   VT_I4, VT_ERROR          32-bit values equal
//   VT_R4, VT_R8, VT_DATE    -1e-7 < a - b < 1e-7 (difference in extended precision)
//   VT_CY                    both 32-bit halves equal
//   VT_BSTR                  wide strings equal, ordinal; a null string is ""
//   VT_UI1                   bytes equal
//   anything else            never equal
#include "OptTopic/ComFile/VariantEqual.h"

namespace {
constexpr long double kTolerance = 1e-7L;

bool WithinTolerance(long double a, long double b) {
  long double difference = a - b;
  return -kTolerance < difference && difference < kTolerance;
}
}  // namespace

bool VariantEqual(const VARIANT& a, const VARIANT& b) {
  if (a.Type() != b.Type()) return false;
  switch (a.Type()) {
    case VT_EMPTY:
    case VT_NULL:
      return true;
    case VT_I2:
      return a.GetI2() == b.GetI2();
    case VT_BOOL:
      return a.GetBool() == b.GetBool();
    case VT_I4:
      return a.GetI4() == b.GetI4();
    case VT_ERROR:
      return a.GetError() == b.GetError();
    case VT_R4:
      return WithinTolerance(a.GetR4(), b.GetR4());
    case VT_R8:
      return WithinTolerance(a.GetR8(), b.GetR8());
    case VT_DATE:
      return WithinTolerance(a.GetDate(), b.GetDate());
    case VT_CY:
      return a.GetCy().Lo() == b.GetCy().Lo() && a.GetCy().Hi() == b.GetCy().Hi();
    case VT_BSTR:
      return a.GetBstrView() == b.GetBstrView();
    case VT_UI1:
      return a.GetUI1() == b.GetUI1();
    default:
      return false;
  }
}
