// ProgIDs served by a library that the registry names: the registration written and read back,
// the library loaded and its entry point run by CreateObject, and every way a registration can
// fail, each with its code.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/com/com.h"
#include "platform/com/server_registration.h"
#include "platform/win/last_error.h"
#include "platform/win/registry.h"
#include "tests/platform/win/temp_folder.h"

namespace {

// Puts registrations into a scratch registry and follows CreateObject through them, from finding
// the key to running the library's entry point, with the code that each stage returns on failure.
// Register writes raw values because RegisterServerLibrary refuses relative paths, which some
// cases need. The registry root and the registered ProgIDs are shared by the process, so TearDown
// clears both.
class ServerLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override { SetRegistryRoot(m_store.Linux("registry")); }
  void TearDown() override {
    UnregisterProgId("Toy.Server");
    SetRegistryRoot("");
  }

  // Writes HKEY_CLASSES_ROOT\<progId> with InprocServer = value, or with no value at all.
  static void Register(const std::string& progId, const char* value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, progId.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              static_cast<LONG>(ERROR_SUCCESS));
    if (value != nullptr) {
      ASSERT_EQ(
          RegSetValueExA(key, kInprocServerValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                         static_cast<DWORD>(std::strlen(value) + 1)),
          static_cast<LONG>(ERROR_SUCCESS));
    }
    RegCloseKey(key);
  }

  CTempFolder m_store;
};

TEST_F(ServerLibraryTest, ARegisteredLibraryServesItsProgId) {
  ASSERT_EQ(RegisterServerLibrary("Toy.Server", TOY_SERVER_PATH), static_cast<LONG>(ERROR_SUCCESS));
  // The key was written as "Toy.Server"; reading it in capitals, and creating from it in lower
  // case below, shows that case does not matter.
  ServerRegistration registration = ReadServerRegistration(m_store.Linux("registry"), "TOY.SERVER");
  EXPECT_EQ(registration.state, ServerRegistration::State::kFound);
  EXPECT_EQ(registration.path, TOY_SERVER_PATH);

  // Writing the registration loads nothing. The ProgID becomes known to the process only when
  // CreateObject runs the library's entry point.
  EXPECT_FALSE(IsProgIdRegistered("Toy.Server"));
  CComPtr<IDispatch> object;
  ASSERT_EQ(CreateObject("toy.server", &object), S_OK);
  ASSERT_TRUE(object);
  EXPECT_STREQ(object->GetTypeName(), "Toy");
  EXPECT_TRUE(IsProgIdRegistered("Toy.Server"));
}

TEST_F(ServerLibraryTest, RegistrationsThatNameNoUsableServer) {
  // The file exists and its path is absolute, so this case gets past the path checks and fails
  // only when the library is loaded.
  m_store.WriteFile("not-a-library.so", "plain text");
  struct Case {
    const char* what;
    const char* progId;
    const char* value;  // nullptr: the key has no InprocServer value
    HRESULT hr;
  };
  // Kept in a named string because the table below stores only the pointer from c_str().
  const std::string notALibrary = m_store.Linux("not-a-library.so");
  // The codes follow the stages: CO_E_CLASSSTRING when no key is accepted, REGDB_E_CLASSNOTREG
  // when the key leads to no file or the library does not serve the name, CO_E_DLLNOTFOUND when
  // loading or finding the entry point fails, CO_E_ERRORINDLL when the entry point itself fails.
  const Case cases[] = {
      {"no key in any store", "Toy.Server", nullptr, CO_E_CLASSSTRING},
      {"a key without the value", "Toy.NoValue", nullptr, REGDB_E_CLASSNOTREG},
      {"a relative path", "Toy.Relative", "libtoy_server.so", REGDB_E_CLASSNOTREG},
      {"a path where no file is", "Toy.Missing", "/nonexistent/libtoy_server.so",
       REGDB_E_CLASSNOTREG},
      {"a file that is no library", "Toy.Text", notALibrary.c_str(), CO_E_DLLNOTFOUND},
      {"a library without the entry point", "Toy.NoEntry", NO_ENTRY_LIBRARY_PATH, CO_E_DLLNOTFOUND},
      {"an entry point that fails", "Toy.Failing", FAILING_SERVER_PATH, CO_E_ERRORINDLL},
      {"a library that serves other ProgIDs", "Toy.Other", TOY_SERVER_PATH, REGDB_E_CLASSNOTREG},
      {"a name that reaches into a subkey", "Toy.Other\\Sub", nullptr, CO_E_CLASSSTRING},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No key is written for Toy.Server, which keeps the first case true.
    if (std::string(c.progId) != "Toy.Server") Register(c.progId, c.value);
    CComPtr<IDispatch> object;
    HRESULT hr = CreateObject(c.progId, &object);
    EXPECT_EQ(hr, c.hr) << HResultName(hr);
    EXPECT_FALSE(object);
    // The toy library registers Toy.Server even when it was loaded for Toy.Other, so that entry is
    // removed before the next case.
    UnregisterProgId("Toy.Server");
  }
}

TEST_F(ServerLibraryTest, OnlyAbsoluteLibraryPathsAreWritten) {
  EXPECT_EQ(RegisterServerLibrary("Toy.Server", "libtoy_server.so"),
            static_cast<LONG>(ERROR_BAD_PATHNAME));
  EXPECT_EQ(RegisterServerLibrary("", TOY_SERVER_PATH), static_cast<LONG>(ERROR_BAD_PATHNAME));
  // The refused calls must leave no key behind, not merely return an error.
  EXPECT_EQ(ReadServerRegistration(m_store.Linux("registry"), "Toy.Server").state,
            ServerRegistration::State::kAbsent);
}

}  // namespace
