// Creating objects by ProgID, and the paths on which creation fails.
#include <gtest/gtest.h>

#include "platform/com/com.h"
#include "toy_object.h"

namespace {

// Drives CreateObject through its success path and its failure codes, with the toy object as the
// server. A registration outlives the test body that made it, so TearDown removes both names the
// tests use; a factory left behind would change what a later test gets for that name. Each test
// registers a factory first and then asks for the object by name.
class ProgIdTest : public ::testing::Test {
 protected:
  void TearDown() override {
    UnregisterProgId("Toy.Application");
    UnregisterProgId("Toy.Broken");
  }
};

TEST_F(ProgIdTest, CreatesARegisteredServerIgnoringCase) {
  RegisterProgId("Toy.Application", [] { return CComPtr<IDispatch>(CreateComObject<CToy>()); });
  CComPtr<IDispatch> object;
  EXPECT_EQ(CreateObject("toy.application", &object), S_OK);
  ASSERT_TRUE(object);
  EXPECT_STREQ(object->GetTypeName(), "Toy");
  // The count of one shows that the factory's temporary pointer has given up its reference and
  // that object alone holds the server.
  EXPECT_EQ(static_cast<CToy*>(object.p)->GetRefCount(), 1u);
  EXPECT_TRUE(IsProgIdRegistered("TOY.APPLICATION"));
}

TEST_F(ProgIdTest, FailuresGiveTheWindowsCodes) {
  RegisterProgId("Toy.Broken", []() -> CComPtr<IDispatch> { return nullptr; });
  struct Case {
    const char* what;
    const char* progId;
    HRESULT hr;
  };
  const Case cases[] = {
      {"never registered", "Excel.Application", CO_E_CLASSSTRING},
      {"empty name", "", CO_E_CLASSSTRING},
      {"factory yields nothing", "Toy.Broken", REGDB_E_CLASSNOTREG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CComPtr<IDispatch> object;
    EXPECT_EQ(CreateObject(c.progId, &object), c.hr);
    EXPECT_FALSE(object);
  }
  // Registering the name again replaces the factory that returned null. The HRESULT carried by the
  // exception becomes the return value, so the caller sees no throw.
  RegisterProgId("Toy.Broken", []() -> CComPtr<IDispatch> {
    throw CDispatchException(E_OUTOFMEMORY, "no room for the server");
  });
  CComPtr<IDispatch> object;
  EXPECT_EQ(CreateObject("Toy.Broken", &object), E_OUTOFMEMORY);
}

TEST_F(ProgIdTest, UnregisteringIsTheNotInstalledPath) {
  RegisterProgId("Toy.Application", [] { return CComPtr<IDispatch>(CreateComObject<CToy>()); });
  UnregisterProgId("TOY.Application");
  UnregisterProgId("Toy.Application");  // twice is harmless
  CComPtr<IDispatch> object;
  EXPECT_EQ(CreateObject("Toy.Application", &object), CO_E_CLASSSTRING);
  // The name is unregistered here too, so getting E_POINTER shows that the null out pointer is
  // checked before the lookup.
  EXPECT_EQ(CreateObject("Toy.Application", nullptr), E_POINTER);
}

}  // namespace
