// VARIANT ownership (copy, move, clear of strings, objects and arrays) and the checked getters.
#include <gtest/gtest.h>

#include "platform/com/com.h"
#include "toy_object.h"

namespace {

// Checks that a VARIANT owns what it holds: copying duplicates strings and arrays and adds a
// reference to an object, moving hands the content over, and clearing gives it up. The toy
// object's reference count makes this visible, since each value holding the object adds one. The
// later tests cover the getters' tag checks, the numeric type tags and the Windows-style
// functions, which return an HRESULT.
TEST(Variant, CopiesOwnTheirOwnString) {
  VARIANT a = VARIANT::BstrUtf8("成绩");
  VARIANT b = a;
  EXPECT_NE(a.GetBstr(), b.GetBstr());
  EXPECT_EQ(b.GetBstrView(), u"成绩");
  a.Clear();
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(b.GetBstrUtf8(), "成绩");
  b = b;  // self-assignment keeps the value
  EXPECT_EQ(b.GetBstrGbk(), "\xB3\xC9\xBC\xA8");
}

TEST(Variant, MovesLeaveTheSourceEmpty) {
  VARIANT a = VARIANT::Bstr(u"abc");
  BSTR held = a.GetBstr();
  VARIANT b = std::move(a);
  EXPECT_TRUE(a.IsEmpty());  // NOLINT: moved-from state is specified
  // The same pointer as before shows that the string was handed over, not copied.
  EXPECT_EQ(b.GetBstr(), held);
  VARIANT c = VARIANT::R8(1);
  c = std::move(b);
  EXPECT_EQ(c.GetBstr(), held);
}

TEST(Variant, NullStringIsAnEmptyString) {
  VARIANT v = VARIANT::AttachBstr(nullptr);
  EXPECT_EQ(v.Type(), VT_BSTR);
  EXPECT_TRUE(v.GetBstrView().empty());
  VARIANT copy = v;
  // Copying keeps the null pointer and the VT_BSTR tag, and does not allocate an empty string in
  // its place.
  EXPECT_EQ(copy.GetBstr(), nullptr);
}

TEST(Variant, ObjectsAreReferencedOncePerValue) {
  CComPtr<CToy> toy = CreateComObject<CToy>();
  {
    VARIANT a = VARIANT::Dispatch(toy);
    VARIANT b = a;
    VARIANT c = std::move(b);
    // The three references are toy, a and c; the move emptied b, so it holds none.
    EXPECT_EQ(toy->GetRefCount(), 3u);
    VARIANT unknown = a.ChangeType(VT_UNKNOWN);
    EXPECT_EQ(unknown.GetUnknown(), static_cast<IUnknown*>(toy.p));
    // Changing to VT_UNKNOWN leaves a untouched and gives the new value a reference of its own.
    EXPECT_EQ(toy->GetRefCount(), 4u);
    // Assigning over c must first release the object it held.
    c = VARIANT::Null();
    EXPECT_EQ(toy->GetRefCount(), 3u);
  }
  EXPECT_EQ(toy->GetRefCount(), 1u);
  VARIANT nothing = VARIANT::Dispatch(nullptr);
  EXPECT_EQ(nothing.GetDispatch(), nullptr);
  VARIANT copy = nothing;
  EXPECT_EQ(copy.Type(), VT_DISPATCH);
}

TEST(Variant, ArraysCopyTheirElements) {
  CComPtr<CToy> toy = CreateComObject<CToy>();
  SAFEARRAY array{{2, 1}};
  array.PutElement({1}, VARIANT::Bstr(u"x"));
  array.PutElement({2}, VARIANT::Dispatch(toy));
  VARIANT a = VARIANT::Array(std::move(array));
  VARIANT b = a;
  // The array was moved into a, so the references are toy and the one element in each of a and b.
  EXPECT_EQ(toy->GetRefCount(), 3u);
  // GetArray gives access to the array inside b itself, so the write changes b and must not reach
  // a.
  b.GetArray().PutElement({1}, VARIANT::I4(5));
  EXPECT_EQ(VariantToString(a.GetArray().GetElement({1})), "VT_BSTR \"x\"");
  a.Clear();
  b.Clear();
  EXPECT_EQ(toy->GetRefCount(), 1u);
  // A null array becomes an empty value, whereas a null string keeps its VT_BSTR tag.
  EXPECT_EQ(VARIANT::AttachArray(nullptr).Type(), VT_EMPTY);
}

TEST(Variant, GettersCheckTheTag) {
  VARIANT v = VARIANT::I4(1);
  EXPECT_EQ(v.GetI4(), 1);
  try {
    v.GetI2();
    ADD_FAILURE() << "no exception";
  } catch (const CDispatchException& e) {
    EXPECT_EQ(e.GetHResult(), DISP_E_TYPEMISMATCH);
    EXPECT_STREQ(e.what(), "VARIANT holds VT_I4, not VT_I2");
  }
  // Getters never convert, even where a number would be at hand, as in a date or an error;
  // ChangeType is the way to convert.
  EXPECT_THROW(VARIANT::Date(1).GetR8(), CDispatchException);
  EXPECT_THROW(VARIANT::Error(CELL_E_DIV0).GetI4(), CDispatchException);
  EXPECT_THROW(VARIANT::I4(1).GetArray(), CDispatchException);
  EXPECT_THROW(VARIANT().GetBstr(), CDispatchException);
}

TEST(Variant, TypeTagsAndValuesAreTheAutomationOnes) {
  // Automation represents true as -1, so code comparing the value with 1 would go wrong.
  EXPECT_EQ(VARIANT::Bool(true).GetBool(), -1);
  EXPECT_EQ(VARIANT::Bool(false).GetBool(), 0);
  EXPECT_EQ(VARIANT::Missing().GetError(), MakeHResult(0x80020004));
  EXPECT_TRUE(VARIANT::Missing().IsMissing());
  EXPECT_FALSE(VARIANT::Error(CELL_E_NA).IsMissing());
  EXPECT_EQ(CELL_E_DIV0, MakeHResult(0x800A07D7));
  CY cy{-1};
  // The 64-bit value -1 has all bits set, so the low half reads as the largest unsigned number and
  // the high half as -1.
  EXPECT_EQ(cy.Lo(), 0xFFFFFFFFu);
  EXPECT_EQ(cy.Hi(), -1);
  struct Case {
    VARIANT value;
    VARTYPE vt;
  };
  // The tags are written as plain numbers so that a changed constant is caught. An array of
  // variants is 0x2000 for the array flag plus 12 for VT_VARIANT, giving 0x200C.
  const Case cases[] = {
      {VARIANT(), 0}, {VARIANT::Null(), 1}, {VARIANT::I2(1), 2}, {VARIANT::I4(1), 3},
      {VARIANT::R4(1), 4}, {VARIANT::R8(1), 5}, {VARIANT::Cy({1}), 6}, {VARIANT::Date(1), 7},
      {VARIANT::Bstr(u""), 8}, {VARIANT::Dispatch(nullptr), 9}, {VARIANT::Error(0), 10},
      {VARIANT::Bool(true), 11}, {VARIANT::Unknown(nullptr), 13}, {VARIANT::Decimal({}), 14},
      {VARIANT::I1(1), 16}, {VARIANT::UI1(1), 17}, {VARIANT::Array(SAFEARRAY{{1, 0}}), 0x200C},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(VarTypeName(c.vt));
    EXPECT_EQ(c.value.Type(), c.vt);
  }
}

TEST(Variant, WindowsStyleEntryPoints) {
  VARIANT src = VARIANT::Bstr(u"12");
  VARIANT dest;
  EXPECT_EQ(VariantCopy(&dest, &src), S_OK);
  // Source and destination are the same variant, so the text must be read before the result
  // replaces it.
  EXPECT_EQ(VariantChangeType(&dest, &dest, 0, VT_I4), S_OK);  // in place
  EXPECT_EQ(dest.GetI4(), 12);
  VARIANT text = VARIANT::Bstr(u"x");
  EXPECT_EQ(VariantChangeType(&dest, &text, 0, VT_I4), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(dest.GetI4(), 12);  // a failed conversion leaves the destination alone
  EXPECT_EQ(VariantClear(&dest), S_OK);
  EXPECT_TRUE(dest.IsEmpty());
  // A null pointer is answered with an error code, not dereferenced.
  EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
}

}  // namespace
