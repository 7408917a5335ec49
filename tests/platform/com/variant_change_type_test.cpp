// Conversions between value types: text forms, rounding, ranges and the types that never convert.
#include <gtest/gtest.h>

#include "platform/com/com.h"

namespace {

// Runs tables of conversions through VariantChangeType, each row giving a source value, a target
// type, flags, the expected HRESULT and the expected text of the result. Check handles one row,
// and the table tests just loop over their rows. Rows that should fail carry an empty text. The
// last test covers the ChangeType member, which returns the converted value and reports failure by
// throwing.
struct Case {
  const char* what;
  VARIANT from;
  VARTYPE to;
  USHORT flags;
  HRESULT hr;
  const char* expected;  // VariantToString of the result when hr is S_OK
};

void Check(const Case& c) {
  SCOPED_TRACE(c.what);
  VARIANT result;
  HRESULT hr = VariantChangeType(&result, &c.from, c.flags, c.to);
  EXPECT_EQ(hr, c.hr) << HResultName(hr);
  // Looks at the actual code, not the expected one, so a conversion that succeeds when it should
  // fail also reports the value it produced.
  if (SUCCEEDED(hr)) {
    // The text includes the type tag, so a right value under a wrong tag fails as well.
    EXPECT_EQ(VariantToString(result), c.expected);
  }
}

TEST(VariantChangeType, NumbersToText) {
  // A date is a day number counted from 1899-12-30 with the time as its fraction, so 37673.75 is
  // 18:00 on day 37673. Before day 0 the fraction still runs forward from midnight: -1.25 is 06:00
  // on day -1, not 18:00 on day -2. A whole day prints without a time, and a value within day 0
  // prints the time alone. True gives -1 unless VARIANT_ALPHABOOL asks for the word.
  const Case cases[] = {
      {"integer", VARIANT::I4(-42), VT_BSTR, 0, S_OK, "VT_BSTR \"-42\""},
      {"simple double", VARIANT::R8(3.5), VT_BSTR, 0, S_OK, "VT_BSTR \"3.5\""},
      {"whole double", VARIANT::R8(100), VT_BSTR, 0, S_OK, "VT_BSTR \"100\""},
      {"binary fraction shown in 15 digits", VARIANT::R8(0.1 + 0.2), VT_BSTR, 0, S_OK, "VT_BSTR \"0.3\""},
      {"a third", VARIANT::R8(1.0 / 3), VT_BSTR, 0, S_OK, "VT_BSTR \"0.333333333333333\""},
      {"large", VARIANT::R8(1e20), VT_BSTR, 0, S_OK, "VT_BSTR \"1E+20\""},
      {"small", VARIANT::R8(0.00001), VT_BSTR, 0, S_OK, "VT_BSTR \"1E-05\""},
      {"15 digits stay fixed", VARIANT::R8(123456789012345.0), VT_BSTR, 0, S_OK, "VT_BSTR \"123456789012345\""},
      {"negative zero", VARIANT::R8(-0.0), VT_BSTR, 0, S_OK, "VT_BSTR \"0\""},
      {"float in 7 digits", VARIANT::R4(0.1f), VT_BSTR, 0, S_OK, "VT_BSTR \"0.1\""},
      {"currency", VARIANT::Cy({-15000}), VT_BSTR, 0, S_OK, "VT_BSTR \"-1.5\""},
      {"currency fraction", VARIANT::Cy({1}), VT_BSTR, 0, S_OK, "VT_BSTR \"0.0001\""},
      {"decimal", VARIANT::Decimal({0, 2, DECIMAL_NEG, 0, 12550}), VT_BSTR, 0, S_OK, "VT_BSTR \"-125.5\""},
      {"true as number text", VARIANT::Bool(true), VT_BSTR, 0, S_OK, "VT_BSTR \"-1\""},
      {"true as word", VARIANT::Bool(true), VT_BSTR, VARIANT_ALPHABOOL, S_OK, "VT_BSTR \"True\""},
      {"false as word", VARIANT::Bool(false), VT_BSTR, VARIANT_ALPHABOOL, S_OK, "VT_BSTR \"False\""},
      {"empty", VARIANT(), VT_BSTR, 0, S_OK, "VT_BSTR \"\""},
      {"date", VARIANT::Date(37673), VT_BSTR, 0, S_OK, "VT_BSTR \"02/21/2003\""},
      {"date and time", VARIANT::Date(37673.75), VT_BSTR, 0, S_OK, "VT_BSTR \"02/21/2003 18:00:00\""},
      {"time only", VARIANT::Date(0.5), VT_BSTR, 0, S_OK, "VT_BSTR \"12:00:00\""},
      {"date before 1899-12-30", VARIANT::Date(-1.25), VT_BSTR, 0, S_OK, "VT_BSTR \"12/29/1899 06:00:00\""},
      {"byte", VARIANT::UI1(200), VT_BSTR, 0, S_OK, "VT_BSTR \"200\""},
      {"date past year 9999", VARIANT::Date(1e300), VT_BSTR, 0, DISP_E_OVERFLOW, ""},
  };
  for (const Case& c : cases) Check(c);
}

// The whole text must form a number. Surrounding blanks, a sign and grouping commas are accepted,
// but empty text, a lone sign, an exponent without digits or trailing letters give a type
// mismatch. Overflow is kept for well-formed numbers that do not fit: 3000000000 is above the I4
// limit of 2147483647.
TEST(VariantChangeType, TextToNumbersAndBooleans) {
  // Text becomes a Boolean either as the word true or false, in any case and with blanks around
  // it, or as a number, where 0 is false. For currency, 2.00005 is 20000.5 ten-thousandths; the
  // tie goes to the even 20000, which is 2.
  const Case cases[] = {
      {"decimal text", VARIANT::Bstr(u"3.25"), VT_R8, 0, S_OK, "VT_R8 3.25"},
      {"blanks, sign and grouping", VARIANT::Bstr(u"  -1,234.5 "), VT_R8, 0, S_OK, "VT_R8 -1234.5"},
      {"exponent", VARIANT::Bstr(u"1.5E3"), VT_I4, 0, S_OK, "VT_I4 1500"},
      {"leading point", VARIANT::Bstr(u".5"), VT_R8, 0, S_OK, "VT_R8 0.5"},
      {"not a number", VARIANT::Bstr(u"abc"), VT_R8, 0, DISP_E_TYPEMISMATCH, ""},
      {"empty text", VARIANT::Bstr(u""), VT_I4, 0, DISP_E_TYPEMISMATCH, ""},
      {"trailing junk", VARIANT::Bstr(u"12abc"), VT_I4, 0, DISP_E_TYPEMISMATCH, ""},
      {"a lone sign", VARIANT::Bstr(u"-"), VT_R8, 0, DISP_E_TYPEMISMATCH, ""},
      {"exponent without digits", VARIANT::Bstr(u"1E"), VT_R8, 0, DISP_E_TYPEMISMATCH, ""},
      {"too large for a double", VARIANT::Bstr(u"1E400"), VT_R8, 0, DISP_E_OVERFLOW, ""},
      {"too large for I4", VARIANT::Bstr(u"3000000000"), VT_I4, 0, DISP_E_OVERFLOW, ""},
      {"word true", VARIANT::Bstr(u" TRUE "), VT_BOOL, 0, S_OK, "VT_BOOL true"},
      {"word false", VARIANT::Bstr(u"false"), VT_BOOL, 0, S_OK, "VT_BOOL false"},
      {"number text as Boolean", VARIANT::Bstr(u"0"), VT_BOOL, 0, S_OK, "VT_BOOL false"},
      {"other text as Boolean", VARIANT::Bstr(u"yes"), VT_BOOL, 0, DISP_E_TYPEMISMATCH, ""},
      {"exact decimal", VARIANT::Bstr(u"0.1"), VT_DECIMAL, 0, S_OK, "VT_DECIMAL 0.1"},
      {"text to currency", VARIANT::Bstr(u"2.00005"), VT_CY, 0, S_OK, "VT_CY 2"},
  };
  for (const Case& c : cases) Check(c);
}

// Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, and currency follows the same
// rule: 25000 ten-thousandths are 2.5 and give 2. Values outside the target range are refused, not
// wrapped, so -1 does not become byte 255. NaN counts as overflow.
TEST(VariantChangeType, RoundingAndRanges) {
  // Double to currency keeps four decimals: 1.23456 is 12345.6 ten-thousandths, rounded to 12346.
  // 1e16 would need 1e20 of them, more than 64 bits hold. Day 3000000 falls after the year 9999,
  // so it is no valid date.
  const Case cases[] = {
      {"half rounds to even (down)", VARIANT::R8(2.5), VT_I4, 0, S_OK, "VT_I4 2"},
      {"half rounds to even (up)", VARIANT::R8(3.5), VT_I4, 0, S_OK, "VT_I4 4"},
      {"negative half", VARIANT::R8(-2.5), VT_I4, 0, S_OK, "VT_I4 -2"},
      {"just above half", VARIANT::R8(2.5000001), VT_I4, 0, S_OK, "VT_I4 3"},
      {"currency half to even", VARIANT::Cy({25000}), VT_I4, 0, S_OK, "VT_I4 2"},
      {"I4 limit", VARIANT::R8(2147483647.0), VT_I4, 0, S_OK, "VT_I4 2147483647"},
      {"past the I4 limit", VARIANT::R8(2147483648.0), VT_I4, 0, DISP_E_OVERFLOW, ""},
      {"past the I2 limit", VARIANT::I4(32768), VT_I2, 0, DISP_E_OVERFLOW, ""},
      {"negative to byte", VARIANT::I4(-1), VT_UI1, 0, DISP_E_OVERFLOW, ""},
      {"NaN to integer", VARIANT::R8(std::numeric_limits<double>::quiet_NaN()), VT_I4, 0, DISP_E_OVERFLOW, ""},
      {"double to float overflow", VARIANT::R8(1e300), VT_R4, 0, DISP_E_OVERFLOW, ""},
      {"date out of range", VARIANT::R8(3e6), VT_DATE, 0, DISP_E_OVERFLOW, ""},
      {"double to currency", VARIANT::R8(1.23456), VT_CY, 0, S_OK, "VT_CY 1.2346"},
      {"currency overflow", VARIANT::R8(1e16), VT_CY, 0, DISP_E_OVERFLOW, ""},
      {"true is -1", VARIANT::Bool(true), VT_I4, 0, S_OK, "VT_I4 -1"},
      {"nonzero is true", VARIANT::R8(0.1), VT_BOOL, 0, S_OK, "VT_BOOL true"},
      {"empty is zero", VARIANT(), VT_R8, 0, S_OK, "VT_R8 0"},
      {"date is its serial", VARIANT::Date(37673.5), VT_R8, 0, S_OK, "VT_R8 37673.5"},
      {"decimal to double", VARIANT::Decimal({0, 1, 0, 0, 15}), VT_R8, 0, S_OK, "VT_R8 1.5"},
      {"integer to decimal", VARIANT::I4(-7), VT_DECIMAL, 0, S_OK, "VT_DECIMAL -7"},
  };
  for (const Case& c : cases) Check(c);
}

// A cell error does not pass its code off as a number, and null does not turn into zero or empty
// text as an empty value does. As targets, VT_NULL is a known type that a number cannot reach,
// hence a mismatch, while an array type or an unknown number is a bad type in itself. Asking for
// the type a value already has copies it, even for an error.
TEST(VariantChangeType, NullErrorsObjectsAndArraysDoNotConvert) {
  const Case cases[] = {
      {"null to text", VARIANT::Null(), VT_BSTR, 0, DISP_E_TYPEMISMATCH, ""},
      {"null to number", VARIANT::Null(), VT_R8, 0, DISP_E_TYPEMISMATCH, ""},
      {"cell error to number", VARIANT::Error(CELL_E_DIV0), VT_R8, 0, DISP_E_TYPEMISMATCH, ""},
      {"cell error to text", VARIANT::Error(CELL_E_NA), VT_BSTR, 0, DISP_E_TYPEMISMATCH, ""},
      {"object to text", VARIANT::Dispatch(nullptr), VT_BSTR, 0, DISP_E_TYPEMISMATCH, ""},
      {"array to number", VARIANT::Array(SAFEARRAY{{1, 1}}), VT_I4, 0, DISP_E_TYPEMISMATCH, ""},
      {"number to null", VARIANT::I4(1), VT_NULL, 0, DISP_E_TYPEMISMATCH, ""},
      {"to an array type", VARIANT::I4(1), VT_ARRAY | VT_VARIANT, 0, DISP_E_BADVARTYPE, ""},
      {"to an unknown type", VARIANT::I4(1), 99, 0, DISP_E_BADVARTYPE, ""},
      {"same type copies", VARIANT::Error(CELL_E_REF), VT_ERROR, 0, S_OK, "VT_ERROR 0x800A07E7 (#REF!)"},
  };
  for (const Case& c : cases) Check(c);
}

TEST(VariantChangeType, MemberFormThrowsTheReason) {
  // The view points into the temporary VARIANT, which lives until this comparison is done; keeping
  // the view longer would leave it dangling.
  EXPECT_EQ(VARIANT::R8(2.5).ChangeType(VT_BSTR).GetBstrView(), u"2.5");
  try {
    VARIANT::Bstr(u"abc").ChangeType(VT_R8);
    ADD_FAILURE() << "no exception";
  } catch (const CDispatchException& e) {
    EXPECT_EQ(e.GetHResult(), DISP_E_TYPEMISMATCH);
    // The message names the source type, its value and the target type, so callers can log it as
    // it stands.
    EXPECT_STREQ(e.what(), "cannot convert VT_BSTR \"abc\" to VT_R8");
  }
}

}  // namespace
