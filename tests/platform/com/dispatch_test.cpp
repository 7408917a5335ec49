// Late-bound calls through a member table: kinds of call, arguments, error texts, reference
// counting and the disconnected server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/com.h"
#include "platform/com/member_table_check.h"
#include "toy_object.h"

namespace {

constexpr size_t kNotFound = dispatch_detail::CNameIndex::npos;

VARIANT Call(IDispatch& object, const char* member, WORD kind, std::vector<VARIANT> args = {}) {
  return object.Invoke(member, kind, args);
}

// The exception an invocation throws; fails the test when none is thrown.
CDispatchException Failure(IDispatch& object, const char* member, WORD kind, std::vector<VARIANT> args = {}) {
  // ASSERT macros cannot be used in a function that returns a value, so a missing exception is
  // recorded with ADD_FAILURE and a placeholder carrying S_OK is returned. The caller's own checks
  // then run and fail too.
  try {
    object.Invoke(member, kind, args);
  } catch (const CDispatchException& e) {
    return e;
  }
  ADD_FAILURE() << member << " did not throw";
  return CDispatchException(S_OK, "");
}

TEST(Dispatch, PropertiesAndMethodsByName) {
  CComPtr<CToy> toy = CreateComObject<CToy>();
  Call(*toy, "Value", DISPATCH_PROPERTYPUT, {VARIANT::R8(3.5)});
  EXPECT_EQ(VariantToString(Call(*toy, "Value", DISPATCH_PROPERTYGET)), "VT_R8 3.5");
  EXPECT_EQ(VariantToString(Call(*toy, "Item", DISPATCH_PROPERTYGET, {VARIANT::I4(2)})), "VT_BSTR \"item 2\"");
  EXPECT_EQ(VariantToString(Call(*toy, "Add", DISPATCH_METHOD, {VARIANT::R8(2), VARIANT::R8(5)})), "VT_R8 7");
  // Close returns nothing to compare; its effect shows in Count, which goes from 0 to 1.
  Call(*toy, "Close", DISPATCH_METHOD);
  EXPECT_EQ(VariantToString(Call(*toy, "Count", DISPATCH_PROPERTYGET)), "VT_I4 1");
}

TEST(Dispatch, MemberNamesMatchIgnoringCase) {
  CComPtr<CToy> toy = CreateComObject<CToy>();
  for (const char* name : {"value", "VALUE", "vAlUe"}) {
    SCOPED_TRACE(name);
    // The value is set under the varied spelling and read under the declared one, so both must
    // reach the same member.
    Call(*toy, name, DISPATCH_PROPERTYPUT, {VARIANT::I4(7)});
    EXPECT_EQ(VariantToString(Call(*toy, "Value", DISPATCH_PROPERTYGET)), "VT_I4 7");
  }
}

// Names that differ from a member in more than ASCII case are not that member.
TEST(Dispatch, NearNamesAreUnknown) {
  CComPtr<CToy> toy = CreateComObject<CToy>();
  // The names cover a missing and an extra letter, spaces at either end, empty text, and a byte
  // outside ASCII. '@' comes just before 'A' in ASCII, so case folding with a range one too wide
  // would be exposed here.
  for (const char* name : {"Valu", "Values", "Value ", " Value", "", "Va1ue", "V@lue", "VALUE\xC3"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Failure(*toy, name, DISPATCH_PROPERTYGET).GetHResult(), DISP_E_UNKNOWNNAME);
  }
}

// The name index on its own: names that share their length and the letters the hash reads
// ("Abcde", "Axcde"), more names than the first table size, null entries and a repeat.
TEST(Dispatch, NameIndexFindsEachNameIgnoringCase) {
  // Positions count every entry, the null one included, so "Value" is at 4. "abcDE" repeats
  // "Abcde" when case is ignored, and the lookup must return the first of them, position 0.
  const char* const names[] = {"Abcde", "Axcde", nullptr, "abcDE", "Value", "Value2", "",
                               "Row", "Rows", "RowHeight", "Range", "Rang", "NumberFormat",
                               "NumberFormatLocal", "ColumnWidth", "Columns", "Cells", "Item"};
  const dispatch_detail::CNameIndex index(names);
  struct Case {
    const char* name;
    size_t position;
  };
  const Case cases[] = {
      {"Abcde", 0}, {"ABCDE", 0}, {"aXcde", 1}, {"Aycde", kNotFound}, {"Value2", 5},
      {"VALUE", 4}, {"", 6}, {"rows", 8}, {"Row", 7}, {"RowHeigh", kNotFound},
      {"numberformatlocal", 13}, {"NumberFormatLoca1", kNotFound}, {"Item", 17},
      {"Cells", 16}, {"Rang", 11}, {"Ranges", kNotFound}, {"Abcde\xC3", kNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(index.Find(c.name), c.position);
  }
}

TEST(Dispatch, OptionalArgumentsMayBeOmittedOrMissing) {
  CComPtr<CToy> toy = CreateComObject<CToy>();
  struct Case {
    const char* what;
    std::vector<VARIANT> args;
    const char* expected;
  };
  // Leaving an argument out and passing it as missing both select the default of 1: 2 + 1 = 3.
  // Text is converted to a number with the spaces around it ignored, so " 1.5 " + 2 gives 3.5.
  const Case cases[] = {
      {"second argument left out", {VARIANT::R8(2)}, "VT_R8 3"},
      {"second argument passed as missing", {VARIANT::R8(2), VARIANT::Missing()}, "VT_R8 3"},
      {"second argument given", {VARIANT::R8(2), VARIANT::R8(0.5)}, "VT_R8 2.5"},
      {"arguments coerced from text and integers", {VARIANT::BstrUtf8(" 1.5 "), VARIANT::I2(2)}, "VT_R8 3.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(VariantToString(Call(*toy, "Add", DISPATCH_METHOD, c.args)), c.expected);
  }
  // The optional second argument of Item is a Boolean; true turns the text into upper case.
  EXPECT_EQ(VariantToString(Call(*toy, "Item", DISPATCH_PROPERTYGET, {VARIANT::I4(3), VARIANT::Bool(true)})),
            "VT_BSTR \"ITEM 3\"");
}

TEST(Dispatch, ErrorsNameTheMemberAndTheArgument) {
  CComPtr<CToy> toy = CreateComObject<CToy>();
  struct Case {
    const char* what;
    const char* member;
    WORD kind;
    std::vector<VARIANT> args;
    HRESULT hr;
    const char* message;
  };
  // Argument numbers in the messages start at 1. A missing value and Null are told apart: the
  // first is reported as not given, the second as a value of the wrong type. 1e12 does not fit a
  // 32-bit index and is an overflow, while 0 converts well and is turned down by the handler
  // itself.
  const Case cases[] = {
      {"unknown member", "Colour", DISPATCH_PROPERTYGET, {}, DISP_E_UNKNOWNNAME, "unknown member 'Colour' of Toy"},
      {"text where a number is needed", "Add", DISPATCH_METHOD, {VARIANT::R8(1), VARIANT::BstrUtf8("abc")},
       DISP_E_TYPEMISMATCH, "bad argument #2 to 'Add' (number expected, got VT_BSTR \"abc\")"},
      {"required argument missing", "Item", DISPATCH_PROPERTYGET, {VARIANT::Missing()}, DISP_E_PARAMNOTFOUND,
       "bad argument #1 to 'Item' (value expected)"},
      {"required argument left out", "Add", DISPATCH_METHOD, {}, DISP_E_PARAMNOTFOUND,
       "bad argument #1 to 'Add' (value expected)"},
      {"Null is no Boolean", "Item", DISPATCH_PROPERTYGET, {VARIANT::I4(1), VARIANT::Null()}, DISP_E_TYPEMISMATCH,
       "bad argument #2 to 'Item' (Boolean expected, got VT_NULL)"},
      {"index rejected by the handler", "Item", DISPATCH_PROPERTYGET, {VARIANT::I4(0)}, DISP_E_BADINDEX,
       "bad argument #1 to 'Item' (index out of range)"},
      {"number too large for the index", "Item", DISPATCH_PROPERTYGET, {VARIANT::R8(1e12)}, DISP_E_OVERFLOW,
       "bad argument #1 to 'Item' (number expected, got VT_R8 1e+12)"},
      {"too many arguments", "Item", DISPATCH_PROPERTYGET, {VARIANT::I4(1), VARIANT::I4(1), VARIANT::I4(1)},
       DISP_E_BADPARAMCOUNT, "wrong number of arguments to 'Item' (at most 2, got 3)"},
      {"read-only property set", "Count", DISPATCH_PROPERTYPUT, {VARIANT::I4(1)}, DISP_E_MEMBERNOTFOUND,
       "'Count' of Toy cannot be set"},
      {"set without a value", "Value", DISPATCH_PROPERTYPUT, {}, DISP_E_BADPARAMCOUNT,
       "wrong number of arguments to 'Value' (a value to assign expected)"},
      {"handler failing with a standard exception", "Fail", DISPATCH_METHOD, {}, DISP_E_EXCEPTION,
       "'Fail' of Toy failed: the toy broke"},
      {"no call kind", "Value", 0, {}, E_INVALIDARG, "'Value' of Toy needs a call kind"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The table holds the code and the full text, because callers may depend on either; changing
    // the wording of a message breaks this test.
    CDispatchException e = Failure(*toy, c.member, c.kind, c.args);
    EXPECT_EQ(e.GetHResult(), c.hr) << e.ToString();
    EXPECT_STREQ(e.what(), c.message);
  }
}

TEST(Dispatch, ReadsAndCallsFallBackOnEachOther) {
  // A method is reached through a property read and a property through a method call. Both kinds
  // may also be combined in one call, which then finds whichever handler the member has.
  CComPtr<CToy> toy = CreateComObject<CToy>();
  // A method read as a property, and a property called as a method, as Basic callers do.
  EXPECT_EQ(VariantToString(Call(*toy, "Add", DISPATCH_PROPERTYGET, {VARIANT::R8(1)})), "VT_R8 2");
  EXPECT_EQ(VariantToString(Call(*toy, "Count", DISPATCH_METHOD)), "VT_I4 0");
  EXPECT_EQ(VariantToString(Call(*toy, "Count", DISPATCH_METHOD | DISPATCH_PROPERTYGET)), "VT_I4 0");
}

TEST(Dispatch, ExceptionTextCarriesTheCode) {
  CComPtr<CToy> toy = CreateComObject<CToy>();
  EXPECT_EQ(Failure(*toy, "Nope", DISPATCH_METHOD).ToString(),
            "DISP_E_UNKNOWNNAME (0x80020006): unknown member 'Nope' of Toy");
  // A code without a known name is printed as the number alone, with no name in front of it.
  EXPECT_EQ(CDispatchException(MakeHResult(0x80041234), "odd").ToString(), "0x80041234: odd");
}

TEST(Dispatch, LastReleaseDestroysTheObject) {
  // The counter is shared by all objects of the class, so the test compares with its value at the
  // start instead of with zero.
  int before = CToy::s_nLive;
  {
    CComPtr<CToy> toy = CreateComObject<CToy>();
    EXPECT_EQ(toy->GetRefCount(), 1u);
    EXPECT_EQ(CToy::s_nLive, before + 1);
    // Each VARIANT that holds the object owns one reference: the count goes from 1 to 2, and to 3
    // with the copy. Clearing one and assigning a number to the other gives both back.
    VARIANT held = VARIANT::Dispatch(toy);
    EXPECT_EQ(toy->GetRefCount(), 2u);
    VARIANT copy = held;
    EXPECT_EQ(toy->GetRefCount(), 3u);
    copy.Clear();
    held = VARIANT::I4(1);
    EXPECT_EQ(toy->GetRefCount(), 1u);
    // A child handed out in a VARIANT lives exactly as long as that value.
    VARIANT child = Call(*toy, "Child", DISPATCH_PROPERTYGET);
    EXPECT_EQ(CToy::s_nLive, before + 2);
    EXPECT_EQ(static_cast<CToy*>(child.GetDispatch())->GetRefCount(), 1u);
  }
  // At the end of the inner block the child's VARIANT is destroyed before toy, and both objects
  // must be gone.
  EXPECT_EQ(CToy::s_nLive, before);
}

TEST(Dispatch, EveryCallFailsOnceTheServerHasEnded) {
  auto server = std::make_shared<CComServer>("toy.exe");
  CComPtr<CToy> toy = CreateComObject<CToy>(server);
  // The child is fetched while the server is still running, since no call would succeed
  // afterwards. It was given no server explicitly, yet it must fail like its parent.
  VARIANT child = Call(*toy, "Child", DISPATCH_PROPERTYGET);
  Call(*toy, "Value", DISPATCH_PROPERTYPUT, {VARIANT::I4(1)});
  server->Disconnect();
  for (IDispatch* object : {static_cast<IDispatch*>(toy), child.GetDispatch()}) {
    // "Nope" is not a member, but it gets the disconnected error too, so the connection is checked
    // before the name is looked up.
    for (const char* member : {"Value", "Count", "Nope"}) {
      SCOPED_TRACE(member);
      CDispatchException e = Failure(*object, member, DISPATCH_PROPERTYGET);
      EXPECT_EQ(e.GetHResult(), RPC_E_DISCONNECTED);
      EXPECT_EQ(std::string(e.what()), std::string("call to '") + member + "' of Toy failed: the server toy.exe has ended");
    }
  }
  // The client still owns its references and can release them.
  EXPECT_EQ(toy->GetRefCount(), 1u);
}

TEST(Dispatch, MemberTableWalk) {
  CComPtr<CToy> toy = CreateComObject<CToy>();
  // An empty list means that the walk found nothing wrong in the table.
  EXPECT_TRUE(CheckMemberTable(*toy).empty());
  std::vector<std::string> lines;
  for (const auto& [name, result] : ProbeGetters(*toy)) lines.push_back(name + ": " + result);
  // Only members that can be read as properties are probed, in table order; the methods Add, Close
  // and Fail do not appear. A getter that needs an argument gives its error text as the result
  // instead of stopping the walk.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Value: VT_EMPTY",
                       "Count: VT_I4 0",
                       "Item: DISP_E_PARAMNOTFOUND (0x80020004): bad argument #1 to 'Item' (value expected)",
                       "Child: VT_DISPATCH Toy",
                   }));
}

// A table with the faults the walk is there to catch.
class CBadTable : public CDispatchImpl<CBadTable> {
 public:
  static constexpr const char* s_szTypeName = "Bad";
  static std::span<const CDispMember<CBadTable>> GetMemberTable() {
    // The table is static because the returned span only points to it; a local array would be gone
    // when the function returns.
    static const CDispMember<CBadTable> kMembers[] = {
        {"Name", &CBadTable::Get, nullptr, nullptr},
        {"NAME", &CBadTable::Get, nullptr, nullptr},
        {"Orphan", nullptr, nullptr, nullptr},
        {nullptr, &CBadTable::Get, nullptr, nullptr},
    };
    return kMembers;
  }

 private:
  // Gives the named entries a real handler, so that each broken entry has a single fault: a
  // repeated name, no handler, or no name.
  VARIANT Get(CDispParams&) { return VARIANT(); }
};

TEST(Dispatch, MemberTableWalkFindsBrokenEntries) {
  CComPtr<CBadTable> bad = CreateComObject<CBadTable>();
  // Entries are numbered from 1, and names that differ only in case count as repeats, since lookup
  // ignores case. The walk goes on after a fault and reports every broken entry.
  EXPECT_EQ(CheckMemberTable(*bad), (std::vector<std::string>{
                                        "Bad entry 2 'NAME' repeats entry 1",
                                        "Bad entry 3 'Orphan' has no handler",
                                        "Bad entry 4 has no name",
                                    }));
}

}  // namespace
