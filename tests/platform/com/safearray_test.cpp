// SAFEARRAY bounds, element access by index list, and the Windows-style functions.
#include <gtest/gtest.h>

#include "platform/com/com.h"

namespace {

// A 1-based 3 x 2 array as a multi-cell Value delivers it: rows, then columns.
SAFEARRAY CellArray() {
  // Each pair is an element count followed by a lower bound, so {3, 1} gives rows 1 to 3.
  SAFEARRAY a{{3, 1}, {2, 1}};
  for (LONG r = 1; r <= 3; ++r) {
    // The value encodes its position: row 2, column 1 holds 21, so swapped indices would show up
    // as 12.
    for (LONG c = 1; c <= 2; ++c) a.PutElement({r, c}, VARIANT::I4(10 * r + c));
  }
  return a;
}

TEST(SafeArray, BoundsPerDimension) {
  SAFEARRAY a{{3, 1}, {2, 1}};
  EXPECT_EQ(a.GetDim(), 2u);
  EXPECT_EQ(a.GetLBound(1), 1);
  EXPECT_EQ(a.GetUBound(1), 3);
  EXPECT_EQ(a.GetUBound(2), 2);
  SAFEARRAY shifted{{4, -2}};
  EXPECT_EQ(shifted.GetLBound(1), -2);
  // The upper bound is lower bound + count - 1, here -2 + 4 - 1 = 1.
  EXPECT_EQ(shifted.GetUBound(1), 1);
  SAFEARRAY empty{{0, 0}};
  // A dimension with no elements ends one below its start: 0 + 0 - 1 = -1.
  EXPECT_EQ(empty.GetUBound(1), -1);
  EXPECT_EQ(empty.GetElementCount(), 0u);
  // Dimensions are numbered from 1, so 0 and 3 both miss a two-dimensional array.
  EXPECT_THROW(a.GetLBound(0), CDispatchException);
  EXPECT_THROW(a.GetUBound(3), CDispatchException);
}

TEST(SafeArray, ElementsByRowAndColumn) {
  SAFEARRAY a = CellArray();
  EXPECT_EQ(a.GetElement({2, 1}).GetI4(), 21);
  EXPECT_EQ(a.GetElement({3, 2}).GetI4(), 32);
  EXPECT_EQ(VariantToString(VARIANT::Array(a)),
            "VT_ARRAY [[VT_I4 11, VT_I4 12], [VT_I4 21, VT_I4 22], [VT_I4 31, VT_I4 32]]");
}

TEST(SafeArray, IndexOutsideTheBoundsFails) {
  SAFEARRAY a = CellArray();
  struct Case {
    const char* what;
    std::vector<LONG> indices;
  };
  const Case cases[] = {
      {"row 0 of a 1-based array", {0, 1}},
      {"row past the end", {4, 1}},
      {"column past the end", {1, 3}},
      {"too few indices", {1}},
      {"too many indices", {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      a.GetElement(c.indices);
      // Reached only when GetElement returns normally, which would otherwise let the row pass
      // unnoticed.
      ADD_FAILURE() << "no exception";
    } catch (const CDispatchException& e) {
      EXPECT_EQ(e.GetHResult(), DISP_E_BADINDEX);
    }
    EXPECT_THROW(a.PutElement(c.indices, VARIANT::I4(0)), CDispatchException);
  }
}

TEST(SafeArray, RefusesBoundsThatCannotBeIndexed) {
  // An array needs at least one dimension.
  EXPECT_THROW(SAFEARRAY(std::span<const SAFEARRAYBOUND>()), CDispatchException);
  // Ten elements starting at the largest LONG would need an upper bound that a LONG cannot hold.
  EXPECT_THROW((SAFEARRAY{{10, 0x7FFFFFFF}}), CDispatchException);
  // Each upper bound would be 4294967294, again past the LONG range, and the counts multiply to
  // nearly 2^64 elements.
  EXPECT_THROW((SAFEARRAY{{0xFFFFFFFF, 0}, {0xFFFFFFFF, 0}}), CDispatchException);
}

TEST(SafeArray, WindowsStyleFunctions) {
  SAFEARRAYBOUND bounds[] = {{2, 1}, {2, 0}};
  SAFEARRAY* psa = SafeArrayCreate(VT_VARIANT, 2, bounds);
  ASSERT_NE(psa, nullptr);
  EXPECT_EQ(SafeArrayGetDim(psa), 2u);
  LONG lower = 0, upper = 0;
  EXPECT_EQ(SafeArrayGetLBound(psa, 2, &lower), S_OK);
  EXPECT_EQ(SafeArrayGetUBound(psa, 2, &upper), S_OK);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(upper, 1);
  EXPECT_EQ(SafeArrayGetLBound(psa, 3, &lower), DISP_E_BADINDEX);
  // Indices follow the order of the bounds: 2 is valid only in the first dimension (1..2), and 1
  // is the last index of the second (0..1).
  LONG at[] = {2, 1};
  VARIANT put = VARIANT::Bstr(u"v");
  EXPECT_EQ(SafeArrayPutElement(psa, at, &put), S_OK);
  VARIANT got;
  EXPECT_EQ(SafeArrayGetElement(psa, at, &got), S_OK);
  EXPECT_EQ(got.GetBstrView(), u"v");
  LONG outside[] = {3, 0};
  EXPECT_EQ(SafeArrayGetElement(psa, outside, &got), DISP_E_BADINDEX);
  VARIANT owner = VARIANT::AttachArray(psa);  // the variant frees it
  // The bounds are printed here because the second dimension starts at 0; the array with every
  // dimension starting at 1 prints without them.
  EXPECT_EQ(VariantToString(owner),
            "VT_ARRAY(1..2, 0..1) [[VT_EMPTY, VT_EMPTY], [VT_EMPTY, VT_BSTR \"v\"]]");
  // A refused element type or a dimension count of zero is reported by a null pointer, not by an
  // exception.
  EXPECT_EQ(SafeArrayCreate(VT_I4, 1, bounds), nullptr);
  EXPECT_EQ(SafeArrayCreate(VT_VARIANT, 0, bounds), nullptr);
  // No variant took over this array, so it has to be destroyed explicitly.
  EXPECT_EQ(SafeArrayDestroy(SafeArrayCreate(VT_VARIANT, 1, bounds)), S_OK);
}

}  // namespace
