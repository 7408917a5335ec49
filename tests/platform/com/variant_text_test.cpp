// The readable text of variants used by tests and tools.
#include <gtest/gtest.h>

#include "platform/com/com.h"
#include "toy_object.h"

namespace {

// Each row pairs a value with the exact text expected for it, so a change of spelling or rounding
// in VariantToString shows up here. The toy pointer is declared before the table and therefore
// outlives the VT_DISPATCH value made from it.
TEST(VariantText, OneLinePerValue) {
  CComPtr<CToy> toy = CreateComObject<CToy>();
  struct Case {
    VARIANT value;
    const char* expected;
  };
  // Scaled and serial values are worth tracing: currency 12345 is divided by 10000 to give 1.2345,
  // and decimal 1500 with scale 3 gives 1.5. Date 37673.5 is 37673 days after 1899-12-30 plus half
  // a day, hence noon; a whole day prints no time, and 1e300 is beyond the calendar and prints as
  // a number.
  const Case cases[] = {
      {VARIANT(), "VT_EMPTY"},
      {VARIANT::Null(), "VT_NULL"},
      {VARIANT::R8(3.5), "VT_R8 3.5"},
      {VARIANT::R8(0.1), "VT_R8 0.1"},
      {VARIANT::R8(1.00000005), "VT_R8 1.00000005"},
      {VARIANT::R4(0.1f), "VT_R4 0.1"},
      {VARIANT::I2(-3), "VT_I2 -3"},
      {VARIANT::I4(42), "VT_I4 42"},
      {VARIANT::Bool(true), "VT_BOOL true"},
      {VARIANT::Bool(false), "VT_BOOL false"},
      {VARIANT::Bstr(u"abc"), "VT_BSTR \"abc\""},
      {VARIANT::Bstr(u"say \"hi\"\\\n"), "VT_BSTR \"say \\\"hi\\\"\\\\\\n\""},
      {VARIANT::BstrUtf8("成绩"), "VT_BSTR \"成绩\""},
      {VARIANT::Cy({12345}), "VT_CY 1.2345"},
      {VARIANT::Date(37673.5), "VT_DATE 2003-02-21 12:00:00"},
      {VARIANT::Date(0), "VT_DATE 1899-12-30"},
      {VARIANT::Date(1e300), "VT_DATE 1E+300"},
      {VARIANT::Error(CELL_E_DIV0), "VT_ERROR 0x800A07D7 (#DIV/0!)"},
      {VARIANT::Missing(), "VT_ERROR 0x80020004 (missing)"},
      {VARIANT::Error(E_FAIL), "VT_ERROR 0x80004005"},
      {VARIANT::Dispatch(toy), "VT_DISPATCH Toy"},
      {VARIANT::Dispatch(nullptr), "VT_DISPATCH null"},
      {VARIANT::Decimal({0, 3, 0, 0, 1500}), "VT_DECIMAL 1.5"},
      {VARIANT::I1(-1), "VT_I1 -1"},
      {VARIANT::UI1(255), "VT_UI1 255"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(VariantToString(c.value), c.expected);
  }
}

TEST(VariantText, ArraysAsNestedLists) {
  // Two elements from lower bound 1; only the first is set, so the second must print as VT_EMPTY.
  SAFEARRAY inner{{2, 1}};
  inner.PutElement({1}, VARIANT::Null());
  SAFEARRAY outer{{1, 1}, {2, 1}};
  outer.PutElement({1, 1}, VARIANT::Bstr(u"a"));
  outer.PutElement({1, 2}, VARIANT::Array(inner));
  EXPECT_EQ(VariantToString(VARIANT::Array(outer)), "VT_ARRAY [[VT_BSTR \"a\", VT_ARRAY [VT_NULL, VT_EMPTY]]]");
  EXPECT_EQ(VariantToString(VARIANT::Array(SAFEARRAY{{0, 1}})), "VT_ARRAY []");
  // Bounds are printed only here, where the lower bound is 0 rather than 1.
  EXPECT_EQ(VariantToString(VARIANT::Array(SAFEARRAY{{2, 0}})), "VT_ARRAY(0..1) [VT_EMPTY, VT_EMPTY]");
}

TEST(VariantText, TypeNames) {
  EXPECT_EQ(VarTypeName(VT_ARRAY | VT_VARIANT), "VT_ARRAY|VT_VARIANT");
  EXPECT_EQ(VarTypeName(VT_BYREF | VT_I4), "VT_BYREF|VT_I4");
  // 15 lies between VT_DECIMAL (14) and VT_I1 (16) and has no name, so the number itself is shown.
  EXPECT_EQ(VarTypeName(15), "VT(15)");
}

}  // namespace
