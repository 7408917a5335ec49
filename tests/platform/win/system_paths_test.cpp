// Paths the system gives: full and "short" (canonical) names, the temporary folder, the
// executable and a shared object's file.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/win/full_path.h"
#include "platform/win/last_error.h"
#include "platform/win/module_path.h"
#include "platform/win/temp_path.h"
#include "temp_folder.h"

namespace {

// Checks the Win32-style path functions against real Linux folders, links and environment
// settings, comparing module-form text, returned lengths and last-error codes. CTempFolder makes
// the files and gives each path in both forms, so one name can be created through Linux() and
// asked for through Module(). The current folder and TMPDIR belong to the whole process, so the
// tests that change them first keep the old value.
std::string Full(const std::string& path) {
  char buffer[MAX_PATH];
  DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, buffer, nullptr);
  // 0 is a failure, and MAX_PATH or more is the size a longer path would need, with no usable text
  // in buffer.
  return length > 0 && length < MAX_PATH ? std::string(buffer) : std::string("<failed>");
}

TEST(SystemPaths, FullPathResolvesAgainstTheCurrentFolder) {
  CTempFolder dir;
  std::string cwd = std::filesystem::current_path().string();
  ASSERT_EQ(::chdir(dir.Linux().c_str()), 0);
  std::string base = dir.Module();
  EXPECT_EQ(Full("a.dat"), base + "a.dat");
  // No folder x was made, so x\.. has to cancel as text.
  EXPECT_EQ(Full(".\\x\\..\\b.dat"), base + "b.dat");
  EXPECT_EQ(Full("Z:\\tmp\\.\\q\\..\\r"), "Z:\\tmp\\r");
  char small[4];
  // The size needed counts the NUL: five characters of "a.dat" and one more make the 6.
  EXPECT_EQ(GetFullPathNameA("a.dat", sizeof small, small, nullptr), base.size() + 6);
  LPSTR filePart = nullptr;
  char buffer[MAX_PATH];
  GetFullPathNameA("Z:\\tmp\\q.xls", MAX_PATH, buffer, &filePart);
  EXPECT_STREQ(filePart, "q.xls");
  // EXPECT goes on after a failure, so a wrong path above still reaches this restore.
  ASSERT_EQ(::chdir(cwd.c_str()), 0);
}

TEST(SystemPaths, ShortPathIsTheCanonicalPathOfAnExistingFile) {
  CTempFolder dir;
  dir.WriteFile("x.xls", "");
  std::filesystem::create_symlink(dir.Linux("x.xls"), dir.Linux("link.xls"));
  char a[MAX_PATH], b[MAX_PATH];
  ASSERT_GT(GetShortPathNameA(dir.Module("x.xls").c_str(), a, MAX_PATH), 0u);
  ASSERT_GT(GetShortPathNameA(dir.Module("link.xls").c_str(), b, MAX_PATH), 0u);
  EXPECT_STREQ(a, b);
  std::string slashed = dir.Module("sub\\..\\x.xls");
  // On Linux sub/.. resolves only while sub exists.
  std::filesystem::create_directory(dir.Linux("sub"));
  char inPlace[MAX_PATH];
  std::strcpy(inPlace, slashed.c_str());
  // Input and output are one buffer, so the name must be read before it is overwritten.
  ASSERT_GT(GetShortPathNameA(inPlace, inPlace, MAX_PATH), 0u);
  EXPECT_STREQ(inPlace, a);
  EXPECT_EQ(GetShortPathNameA(dir.Module("none.xls").c_str(), a, MAX_PATH), 0u);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_STREQ(b, a) << "buffer of a failed call is left alone";
}

TEST(SystemPaths, TempPathIsTmpdirWithAFinalBackslash) {
  const char* saved = std::getenv("TMPDIR");
  // A copy, because setenv may invalidate the pointer getenv returned; saved is later tested for
  // null only.
  std::string keep = saved ? saved : "";
  char buffer[MAX_PATH];
  ::setenv("TMPDIR", "/var/tmp/", 1);
  EXPECT_EQ(GetTempPathA(MAX_PATH, buffer), 11u);
  EXPECT_STREQ(buffer, "Z:\\var\\tmp\\");
  ::unsetenv("TMPDIR");
  GetTempPathA(MAX_PATH, buffer);
  EXPECT_STREQ(buffer, "Z:\\tmp\\");
  EXPECT_EQ(GetTempPathA(3, buffer), 8u);  // too small: the size needed
  ::setenv("TMPDIR", "/tmp/\xE4\xB9\x97", 1);  // 乗, 81 5C in GBK: its trail byte is a '\'
  GetTempPathA(MAX_PATH, buffer);
  // The last byte of the name is already 0x5C, but as half of a character, so the separator must
  // still follow it.
  EXPECT_STREQ(buffer, "Z:\\tmp\\\x81\x5C\\");
  ::setenv("TMPDIR", "/tmp/work\xF0\x9F\x98\x80", 1);  // no GBK form
  EXPECT_EQ(GetTempPathA(MAX_PATH, buffer), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
  if (saved) ::setenv("TMPDIR", keep.c_str(), 1);
}

TEST(SystemPaths, ModuleFileNameOfTheExecutableAndOfASharedObject) {
  char buffer[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  ASSERT_GT(length, 0u);
  std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  EXPECT_EQ(std::string(buffer, length), LinuxToModulePath(exe));

  // A module handle is an address inside the module; libc's file holds gnu_get_libc_version.
  HMODULE libc = ModuleHandleFromAddress(::dlsym(RTLD_DEFAULT, "gnu_get_libc_version"));
  ASSERT_NE(libc, nullptr);
  length = GetModuleFileNameA(libc, buffer, MAX_PATH);
  ASSERT_GT(length, 0u);
  EXPECT_NE(std::string(buffer).find("libc"), std::string::npos) << buffer;
  EXPECT_EQ(std::string(buffer).rfind("Z:\\", 0), 0u);

  char small[5];
  // A short buffer is filled, not left alone: four characters and a NUL in five bytes, with the
  // buffer's size as the result.
  EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), sizeof small);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::string(small), LinuxToModulePath(exe).substr(0, 4));
}

}  // namespace
