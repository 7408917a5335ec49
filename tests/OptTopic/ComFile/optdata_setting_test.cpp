// The OptOpened setting a workspace reads when it is built: its key and value in a registry of
// the test's own, and the flag they give.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/win/last_error.h"
#include "tests/OptTopic/ComFile/optdata_fixture.h"

namespace {

constexpr LONG kOk = ERROR_SUCCESS;
constexpr LONG kNotFound = ERROR_FILE_NOT_FOUND;

// Stores the value under the workspace's key, of the given type and bytes.
void StoreValue(DWORD type, const void* data, DWORD size) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, OPT_REGISTRY_KEY, 0, nullptr,
                            REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            kOk);
  ASSERT_EQ(RegSetValueExA(key, "OptOpened", 0, type, static_cast<const BYTE*>(data), size), kOk);
  RegCloseKey(key);
}

void StoreDword(DWORD value) { StoreValue(REG_DWORD, &value, sizeof value); }

struct SettingCase {
  const char* name;
  void (*store)();  // null: no value at all
  bool flag;
};

const SettingCase kSettingCases[] = {
    {"no value", nullptr, true},
    {"0", [] { StoreDword(0); }, false},
    {"1", [] { StoreDword(1); }, true},
    {"7", [] { StoreDword(7); }, true},
    {"top bit only", [] { StoreDword(0x80000000u); }, true},
    // The type is not examined: four zero bytes of any type read as 0.
    {"four zero bytes stored as binary", [] { StoreValue(REG_BINARY, "\0\0\0\0", 4); }, false},
    // A value too long for the 4-byte buffer cannot be read, which leaves the flag set.
    {"eight zero bytes", [] { StoreValue(REG_BINARY, "\0\0\0\0\0\0\0\0", 8); }, true},
};

TEST(OptOpenedSetting, FlagFromTheRegistryValue) {
  for (const SettingCase& c : kSettingCases) {
    SCOPED_TRACE(c.name);
    CScratchFolder registry;
    CScopedRegistryRoot root(registry.Linux());
    if (c.store) c.store();
    CTestWorkspace workspace;
    EXPECT_EQ(workspace.m_bOptOpened, c.flag);
  }
}

TEST(OptOpenedSetting, MissingKeyIsCreatedAndNeverWritten) {
  CScratchFolder registry;
  CScopedRegistryRoot root(registry.Linux());
  CTestWorkspace workspace;
  EXPECT_TRUE(workspace.m_bOptOpened);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, OPT_REGISTRY_KEY, 0, KEY_READ, &key), kOk);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExA(key, "OptOpened", nullptr, nullptr, nullptr, &size), kNotFound);
  RegCloseKey(key);
}

TEST(OptOpenedSetting, RegistryThatCannotBeOpenedLeavesTheFlagSet) {
  CScratchFolder folder;
  folder.Write("not-a-folder", "x");
  CScopedRegistryRoot root(folder.Linux("not-a-folder/registry"));
  CTestWorkspace workspace;
  EXPECT_TRUE(workspace.m_bOptOpened);
}

}  // namespace
