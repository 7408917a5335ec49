// Choosing among a ProgID's servers: the Server value of its key or, for "Excel.Application",
// TABRIX_SPREADSHEET, which wins; a chosen server without a registration is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/com/com.h"
#include "platform/com/server_choice.h"
#include "platform/com/server_registration.h"
#include "platform/win/last_error.h"
#include "platform/win/registry.h"
#include "tests/platform/win/temp_folder.h"

namespace {

// Registers libraries under ProgIDs in a scratch registry, then checks which server ChosenServer
// names and what CreateObject makes of it. The result code tells which one was reached: the toy
// library gives S_OK, the failing one CO_E_ERRORINDLL, and a choice with no registration
// CO_E_CLASSSTRING. Registry root, environment variable and registered ProgIDs belong to the whole
// process, so the fixture resets them around each test.
class ServerChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRegistryRoot(m_store.Linux("registry"));
    // A setting inherited from the caller's environment would win over the store and upset the
    // tests.
    unsetenv(kSpreadsheetChoiceVariable);
  }
  void TearDown() override {
    UnregisterProgId("Toy.Server");
    unsetenv(kSpreadsheetChoiceVariable);
    SetRegistryRoot("");
  }

  static void ChooseInStore(const char* progId, const char* choice) {
    HKEY key = nullptr;
    // RegCreateKeyExA opens a key that already exists, so the servers registered under it stay and
    // only the choice changes.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, progId, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              static_cast<LONG>(ERROR_SUCCESS));
    ASSERT_EQ(RegSetValueExA(key, kServerChoiceValue, 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(choice),
                             static_cast<DWORD>(std::strlen(choice) + 1)),
              static_cast<LONG>(ERROR_SUCCESS));
    RegCloseKey(key);
  }

  static HRESULT Create(const char* progId) {
    CComPtr<IDispatch> object;
    HRESULT hr = CreateObject(progId, &object);
    EXPECT_EQ(SUCCEEDED(hr), static_cast<bool>(object));
    // A loaded server leaves its ProgID registered in the process. Removing it makes the next
    // Create go back to the registry and follow the choice made there.
    UnregisterProgId("Toy.Server");
    return hr;
  }

  CTempFolder m_store;
};

TEST_F(ServerChoiceTest, TheStoreChoosesAmongAProgIdsServers) {
  // The default server fails to start; the one named "toy" serves the ProgID.
  ASSERT_EQ(RegisterServerLibrary("Toy.Server", FAILING_SERVER_PATH),
            static_cast<LONG>(ERROR_SUCCESS));
  ASSERT_EQ(RegisterServerLibrary("Toy.Server", TOY_SERVER_PATH, "toy"),
            static_cast<LONG>(ERROR_SUCCESS));
  EXPECT_EQ(ReadServerRegistration(m_store.Linux("registry"), "Toy.Server", "toy").path,
            TOY_SERVER_PATH);
  EXPECT_EQ(Create("Toy.Server"), CO_E_ERRORINDLL);

  ChooseInStore("Toy.Server", "toy");
  EXPECT_EQ(ChosenServer("Toy.Server"), "toy");
  EXPECT_EQ(Create("Toy.Server"), S_OK);

  // The default choice reads back as an empty name, which stands for the registration made without
  // one.
  ChooseInStore("Toy.Server", kDefaultServerChoice);
  EXPECT_EQ(ChosenServer("Toy.Server"), "");
  EXPECT_EQ(Create("Toy.Server"), CO_E_ERRORINDLL);

  // A chosen name with no registration fails outright; the default server is not tried in its
  // place.
  ChooseInStore("Toy.Server", "absent");
  EXPECT_EQ(Create("Toy.Server"), CO_E_CLASSSTRING);
}

TEST_F(ServerChoiceTest, TheSpreadsheetSettingWinsOverTheStore) {
  ASSERT_EQ(RegisterServerLibrary("Excel.Application", FAILING_SERVER_PATH),
            static_cast<LONG>(ERROR_SUCCESS));
  ChooseInStore("Excel.Application", "libreoffice");
  EXPECT_EQ(ChosenServer("Excel.Application"), "libreoffice");
  struct Case {
    const char* setting;
    const char* chosen;
    HRESULT hr;
  };
  // The store says "libreoffice" throughout. With "embedded" the failing default library is
  // reached and gives CO_E_ERRORINDLL; had the store decided, the code would be CO_E_CLASSSTRING.
  const Case cases[] = {
      {"embedded", "", CO_E_ERRORINDLL},
      {"libreoffice", "libreoffice", CO_E_CLASSSTRING},  // chosen, but not installed
      // Not a name a key can have: never walked into another key of the store.
      {"..\\Toy.Server", "..\\Toy.Server", CO_E_CLASSSTRING},
      {"LibreOffice", "LibreOffice", CO_E_CLASSSTRING},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    setenv(kSpreadsheetChoiceVariable, c.setting, 1);
    EXPECT_EQ(ChosenServer("excel.application"), c.chosen);
    EXPECT_EQ(ChosenServer("Toy.Server"), "");  // the setting is the spreadsheet's alone
    HRESULT hr = Create("Excel.Application");
    EXPECT_EQ(hr, c.hr) << HResultName(hr);
  }
}

TEST_F(ServerChoiceTest, InvalidChoicesAreNotWritten) {
  // Each name breaks one rule: a backslash, a capital letter, a space, and a length of 34
  // characters.
  for (const char* choice : {"a\\b", "Upper", "with space", "x234567890123456789012345678901234"}) {
    SCOPED_TRACE(choice);
    EXPECT_FALSE(IsValidServerChoice(choice));
    EXPECT_EQ(RegisterServerLibrary("Toy.Server", TOY_SERVER_PATH, choice),
              static_cast<LONG>(ERROR_BAD_PATHNAME));
  }
  EXPECT_TRUE(IsValidServerChoice("libre-office_7"));
}

}  // namespace
