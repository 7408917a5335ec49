// The file-backed registry: create and open keys, 4-byte DWORD reads, buffer-size safety,
// refused key names, access rights, case-insensitive names, damaged stores and failing writes.
#include "platform/win/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/win/faulty_file_system.h"
#include "platform/win/last_error.h"
#include "temp_folder.h"

namespace {

const char kOtherKey[] = "Software\\Orv Technology Corp.\\Tevrex\\Other";

// Gives each test its own store inside a temporary folder. The root is a process-wide setting, so
// TearDown withdraws it before m_dir is destroyed with the fixture.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { SetRegistryRoot(m_dir.Linux("registry")); }
  void TearDown() override { SetRegistryRoot(""); }

  // Returns an open key that the caller must close, or null after a recorded failure. It uses
  // EXPECT because the ASSERT macros only work in functions that return nothing.
  HKEY Create(const char* path, REGSAM access = KEY_ALL_ACCESS, DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    // The registry calls return a signed LONG while the error constants are unsigned, hence the
    // casts in these comparisons.
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                              nullptr, &key, disposition),
              static_cast<LONG>(ERROR_SUCCESS));
    return key;
  }
  // A failed ASSERT here leaves only this helper; the calling test carries on.
  static void SetDword(HKEY key, const char* name, DWORD value) {
    ASSERT_EQ(RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4),
              static_cast<LONG>(ERROR_SUCCESS));
  }

  CTempFolder m_dir;
};

TEST_F(RegistryTest, CreatesOpensAndReadsADwordWithAFourByteBuffer) {
  DWORD disposition = 0;
  HKEY key = Create(kOtherKey, KEY_READ | KEY_WRITE, &disposition);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  SetDword(key, "OptOpened", 0);
  EXPECT_EQ(RegCloseKey(key), static_cast<LONG>(ERROR_SUCCESS));
  // On disk each component of a key is a folder, below one named after the predefined key.
  EXPECT_TRUE(std::filesystem::is_directory(
      m_dir.Linux("registry/HKEY_LOCAL_MACHINE/Software/Orv Technology Corp./Tevrex/Other")));

  // The same key in other letter case must find the folders made above and not create a second set
  // beside them.
  key = Create("SOFTWARE\\orv technology corp.\\TEVREX\\other", KEY_READ | KEY_WRITE, &disposition);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY) << "key names ignore case";
  // Starts non-zero, so reading the stored 0 shows that the call really filled all four bytes.
  DWORD value = 0xDEADBEEF, size = 4, type = 0;
  ASSERT_EQ(
      RegQueryValueExA(key, "optopened", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
      static_cast<LONG>(ERROR_SUCCESS));
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(size, 4u);
  SetDword(key, "OptOpened", 7);  // replaces, keeps one value
  // The size goes in as the room in the buffer and comes out as the length of the value, so it is
  // set again before a query.
  size = 4;
  RegQueryValueExA(key, "OptOpened", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
  EXPECT_EQ(value, 7u);
  EXPECT_EQ(
      RegQueryValueExA(key, "Missing", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
      static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  RegCloseKey(key);

  HKEY opened = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kOtherKey, 0, KEY_READ, &opened),
            static_cast<LONG>(ERROR_SUCCESS));
  RegCloseKey(opened);
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Nobody", 0, KEY_READ, &opened),
            static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  // The variable still held the earlier, now closed handle, so the null must have been stored by
  // the failed open.
  EXPECT_EQ(opened, nullptr);
}

TEST_F(RegistryTest, NeverWritesPastTheBufferItIsGiven) {
  HKEY key = Create("Software\\T");
  // The stored length includes the terminating NUL: 19 characters make 20 bytes.
  const char text[] = "a longer text value";
  ASSERT_EQ(
      RegSetValueExA(key, "Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text),
      static_cast<LONG>(ERROR_SUCCESS));
  const BYTE one = 0x5A;
  RegSetValueExA(key, "Byte", 0, REG_BINARY, &one, 1);

  struct Case {
    const char* what;
    const char* name;
    DWORD size;
    LONG result;
    // When the buffer is too small, this is the room the value needs, 20 for the text, so the
    // caller can try again with enough.
    DWORD sizeAfter;
    int bytesWritten;
  };
  const Case cases[] = {
      {"text into four bytes", "Name", 4, static_cast<LONG>(ERROR_MORE_DATA), sizeof text, 0},
      {"text into zero bytes", "Name", 0, static_cast<LONG>(ERROR_MORE_DATA), sizeof text, 0},
      {"text that fits exactly", "Name", sizeof text, 0, sizeof text, sizeof text},
      {"one byte into four", "Byte", 4, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BYTE buffer[64];
    // A known pattern makes stray writes visible. For the one-byte value, bytes 1 to 63 must still
    // be 0xCC, including the three others that the caller had offered.
    std::memset(buffer, 0xCC, sizeof buffer);
    DWORD size = c.size;
    EXPECT_EQ(RegQueryValueExA(key, c.name, nullptr, nullptr, buffer, &size), c.result);
    EXPECT_EQ(size, c.sizeAfter);
    for (int i = c.bytesWritten; i < 64; ++i) ASSERT_EQ(buffer[i], 0xCC) << "byte " << i;
  }
  DWORD size = 0, type = 0;
  // Without a buffer this is a question about size: it succeeds and reports the length and the
  // type.
  EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, &type, nullptr, &size),
            static_cast<LONG>(ERROR_SUCCESS));
  EXPECT_EQ(size, sizeof text);
  EXPECT_EQ(type, REG_SZ);
  BYTE buffer[4];
  // A buffer without a size gives no limit to write within, so the call is refused.
  EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, buffer, nullptr),
            static_cast<LONG>(ERROR_INVALID_PARAMETER));
  RegCloseKey(key);
}

TEST_F(RegistryTest, RefusesNamesThatWouldLeaveTheRoot) {
  // Empty components are refused too, whether from a leading or a doubled backslash; a single one
  // at the end is accepted, as the last call of this test shows.
  const char* refused[] = {"..\\..\\escape",
                           "Software\\..\\..\\x",
                           "Software\\.\\x",
                           "a/b",
                           "\\Software",
                           "Software\\\\x",
                           "..",
                           ".",
                           "a\x81/b",         // no GBK character: U+FFFD and '/' once replaced
                           "Software\\\x81",  // a lead byte with nothing to lead
                           "\xFF"};
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              static_cast<LONG>(ERROR_BAD_PATHNAME));
    EXPECT_EQ(key, nullptr);
  }
  // From the folder of HKEY_CURRENT_USER, two steps up lead out of "registry" into the temporary
  // folder, which is where "..\\..\\escape" would have landed.
  EXPECT_FALSE(std::filesystem::exists(m_dir.Linux("escape")));
  EXPECT_FALSE(std::filesystem::exists(m_dir.Linux("x")));
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Trailing\\", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            static_cast<LONG>(ERROR_SUCCESS));
  RegCloseKey(key);
}

TEST_F(RegistryTest, ChecksAccessRightsAndHandles) {
  // Rights belong to the handle and not to the stored key: this handle may read values but neither
  // set them nor create subkeys, and the same key opened below with KEY_SET_VALUE has the opposite
  // limits.
  HKEY key = Create("Software\\A", KEY_QUERY_VALUE);
  DWORD value = 1;
  EXPECT_EQ(RegSetValueExA(key, "v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4),
            static_cast<LONG>(ERROR_ACCESS_DENIED));
  HKEY child = nullptr;
  EXPECT_EQ(RegCreateKeyExA(key, "Child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
            static_cast<LONG>(ERROR_ACCESS_DENIED));
  RegCloseKey(key);
  key = Create("Software\\A", KEY_SET_VALUE);
  DWORD size = 4;
  // "v" was never stored, so ERROR_ACCESS_DENIED and not ERROR_FILE_NOT_FOUND shows that rights
  // are checked before the value is looked up.
  EXPECT_EQ(RegQueryValueExA(key, "v", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
            static_cast<LONG>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(RegCloseKey(key), static_cast<LONG>(ERROR_SUCCESS));
  EXPECT_EQ(RegCloseKey(key), static_cast<LONG>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(RegQueryValueExA(key, "v", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
            static_cast<LONG>(ERROR_INVALID_HANDLE));
  // Predefined keys are constants that nobody opened, so closing one succeeds.
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), static_cast<LONG>(ERROR_SUCCESS));
}

TEST_F(RegistryTest, DamagedStoreAndFailingWritesAreReported) {
  HKEY key = Create("Software\\D");
  SetDword(key, "v", 5);
  // The file name itself starts with a backslash. That character separates key components, so no
  // subkey folder can ever have this name.
  std::string values = m_dir.Linux("registry/HKEY_LOCAL_MACHINE/Software/D/\\values");
  ASSERT_TRUE(std::filesystem::exists(values));
  // With the last two bytes gone, the read must report a damaged store and not hand out part of a
  // value.
  std::filesystem::resize_file(values, std::filesystem::file_size(values) - 2);
  DWORD value = 0, size = 4;
  EXPECT_EQ(RegQueryValueExA(key, "v", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
            static_cast<LONG>(ERROR_BADDB));

  // Removes the damaged file, so the write below starts from a key without values and fails only
  // because of the fault.
  std::filesystem::remove(values);
  CFaultyFileSystem faulty(RealFileSystem());
  CScopedFileSystem installed(faulty);
  // Failing only the rename stops the write at the step that puts the new values in place. ENOSPC
  // must reach the caller as ERROR_DISK_FULL, and the value 9 must not be visible afterwards.
  CFault renames;
  renames.m_call = CFsCall::kRename;
  renames.m_nError = ENOSPC;
  faulty.AddFault(renames);
  value = 9;
  EXPECT_EQ(RegSetValueExA(key, "v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4),
            static_cast<LONG>(ERROR_DISK_FULL));
  EXPECT_EQ(RegQueryValueExA(key, "v", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
            static_cast<LONG>(ERROR_FILE_NOT_FOUND))
      << "a failed write leaves nothing half-made";
  RegCloseKey(key);
}

TEST_F(RegistryTest, GbkKeyAndValueNamesRoundTrip) {
  const std::string name = "Software\\\xB3\xC9\xBC\xA8";  // 成绩
  HKEY key = Create(name.c_str());
  SetDword(key, "\xB1\xED", 3);  // 表
  RegCloseKey(key);
  // Key names are converted like file names: GBK in the call, UTF-8 on disk.
  EXPECT_TRUE(std::filesystem::is_directory(
      m_dir.Linux("registry/HKEY_LOCAL_MACHINE/Software/\xE6\x88\x90\xE7\xBB\xA9")));
  HKEY opened = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, name.c_str(), 0, KEY_READ, &opened),
            static_cast<LONG>(ERROR_SUCCESS));
  DWORD value = 0, size = 4;
  EXPECT_EQ(RegQueryValueExA(opened, "\xB1\xED", nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                             &size),
            static_cast<LONG>(ERROR_SUCCESS));
  EXPECT_EQ(value, 3u);
  RegCloseKey(opened);
}

TEST_F(RegistryTest, OpensAKeyOfAnotherStoreForReadingOnly) {
  HKEY key = Create("Software\\Shared");
  SetDword(key, "Count", 5);
  RegCloseKey(key);
  const std::string other = m_dir.Linux("registry");
  // From here on the current root is a different one, so "Shared" can only be found through the
  // path passed in.
  SetRegistryRoot(m_dir.Linux("elsewhere"));

  HKEY opened = nullptr;
  ASSERT_EQ(RegOpenStoreKeyA(other, HKEY_LOCAL_MACHINE, "software\\SHARED", &opened),
            static_cast<LONG>(ERROR_SUCCESS));
  DWORD value = 0, size = 4;
  EXPECT_EQ(
      RegQueryValueExA(opened, "Count", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
      static_cast<LONG>(ERROR_SUCCESS));
  EXPECT_EQ(value, 5u);
  // RegOpenStoreKeyA takes no access argument; its handle reads and refuses every change, so
  // another store cannot be altered through it.
  EXPECT_EQ(RegSetValueExA(opened, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4),
            static_cast<LONG>(ERROR_ACCESS_DENIED));
  RegCloseKey(opened);

  EXPECT_EQ(RegOpenStoreKeyA(other, HKEY_LOCAL_MACHINE, "Software\\Missing", &opened),
            static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(RegOpenStoreKeyA(other, HKEY_LOCAL_MACHINE, "Software\\..", &opened),
            static_cast<LONG>(ERROR_BAD_PATHNAME));
  // Only predefined keys are accepted as the starting point here, and a handle left from an
  // earlier open is not one.
  EXPECT_EQ(RegOpenStoreKeyA(other, reinterpret_cast<HKEY>(opened), "Software", &opened),
            static_cast<LONG>(ERROR_INVALID_HANDLE));
  // This folder was only named as the root and nothing was ever created in it, so the open must
  // report a missing key.
  EXPECT_EQ(RegOpenStoreKeyA(m_dir.Linux("elsewhere"), HKEY_LOCAL_MACHINE, "Software", &opened),
            static_cast<LONG>(ERROR_FILE_NOT_FOUND));
}

TEST(RegistryRoot, ComesFromTheSettingThenTheEnvironment) {
  // Clears the setting first, since it would hide the environment. TABRIX_REGISTRY_ROOT is then
  // taken as it stands, while XDG_DATA_HOME is a general data folder and gets "tabrix/registry"
  // appended. Only the resulting path is compared, so none of these folders needs to exist.
  SetRegistryRoot("");
  ::setenv("TABRIX_REGISTRY_ROOT", "/srv/reg", 1);
  EXPECT_EQ(RegistryRoot(), "/srv/reg");
  ::unsetenv("TABRIX_REGISTRY_ROOT");
  ::setenv("XDG_DATA_HOME", "/home/ann/.data", 1);
  EXPECT_EQ(RegistryRoot(), "/home/ann/.data/tabrix/registry");
  ::unsetenv("XDG_DATA_HOME");
  SetRegistryRoot("/x");
  EXPECT_EQ(RegistryRoot(), "/x");
  // The setting outlives the test, so it is cleared for those that run later in the process.
  SetRegistryRoot("");
}

}  // namespace
