// Module paths against Linux paths: drive Z:, mapped drives, relative paths, GBK names whose
// trail byte is '\', normalisation that never climbs above a drive's root.
#include "platform/win/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The drive table is shared by the whole process, so it is reset before and after each test;
// otherwise a mapping for D: would carry over into a test that expects none.
class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("TABRIX_DRIVES");
    // The reset reads the environment again, so the variable has to be gone before this call.
    ResetDriveMappings();
  }
  void TearDown() override { ResetDriveMappings(); }
};

// "表" is B1 ED in GBK; "乗" is 81 5C: its trail byte is a backslash.
const std::string kBiao = "\xB1\xED";
const std::string kTrailBackslash = "\x81\x5C";

TEST_F(PathsTest, MapsModulePathsToLinuxPaths) {
  // The lower-case letter and the final slash are both deliberate: the rows below use "D:", and
  // "D:\\x\\y.xls" must give "/data/x/y.xls" without a doubled slash.
  ASSERT_TRUE(SetDriveMapping('d', "/data/"));
  struct Case {
    const char* what;
    std::string module;
    std::string linux;
  };
  // Each ".." removes one component but stops at the drive's root, so "D:\\..\\..\\etc\\passwd"
  // stays under "/data". Splitting has to go by GBK character: in 81 5C 78 the middle byte belongs
  // to the first character, and the result is one name.
  const Case cases[] = {
      {"drive Z is the root", "Z:\\home\\ann\\q.dat", "/home/ann/q.dat"},
      {"lower-case drive letter", "z:\\tmp", "/tmp"},
      {"drive root", "Z:\\", "/"},
      {"final backslash kept", "Z:\\tmp\\", "/tmp/"},
      {"mapped drive", "D:\\x\\y.xls", "/data/x/y.xls"},
      {"mapped drive root", "D:\\", "/data/"},
      {"forward slashes accepted", "Z:/tmp/a.txt", "/tmp/a.txt"},
      {"doubled separators collapse", "Z:\\tmp\\\\a", "/tmp/a"},
      {"relative stays relative", "sub\\a.dat", "sub/a.dat"},
      {"dot relative", ".\\a.dat", "./a.dat"},
      {"root of the current drive", "\\etc\\hosts", "/etc/hosts"},
      {"dot-dot resolved", "Z:\\tmp\\x\\..\\y", "/tmp/y"},
      {"dot-dot stops at the drive root", "D:\\..\\..\\etc\\passwd", "/data/etc/passwd"},
      {"GBK name becomes UTF-8", "Z:\\tmp\\" + kBiao + ".xls", "/tmp/\xE8\xA1\xA8.xls"},
      {"trail byte 0x5C is no separator", "Z:\\tmp\\" + kTrailBackslash + "x",
       "/tmp/\xE4\xB9\x97x"},
      {"nor is it a final separator", "Z:\\tmp\\" + kTrailBackslash, "/tmp/\xE4\xB9\x97"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string linux;
    ASSERT_TRUE(ModuleToLinuxPath(c.module, &linux));
    EXPECT_EQ(linux, c.linux);
  }
}

TEST_F(PathsTest, RefusesUnmappedDrivesAndNetworkPaths) {
  std::string linux;
  EXPECT_FALSE(ModuleToLinuxPath("C:\\x.xls", &linux));
  EXPECT_FALSE(ModuleToLinuxPath("\\\\server\\share\\x", &linux));
  EXPECT_FALSE(SetDriveMapping('Z', "/srv"));  // Z: is always the root
  EXPECT_FALSE(SetDriveMapping('1', "/srv"));
  // A mapped root has to be absolute, or the drive would move with the current directory.
  EXPECT_FALSE(SetDriveMapping('C', "relative/root"));
}

TEST_F(PathsTest, MapsLinuxPathsBackIntoTheDriveThatHoldsThem) {
  // Nested on purpose: "/data/deep/x" lies under both roots, and the longer one must win, giving
  // "E:\\x" and not "D:\\deep\\x". "/database/x" shares only the letters of "/data", with no '/'
  // after them, so it falls back to Z:.
  ASSERT_TRUE(SetDriveMapping('D', "/data"));
  ASSERT_TRUE(SetDriveMapping('E', "/data/deep"));
  struct Case {
    const char* what;
    std::string linux;
    std::string module;
  };
  const Case cases[] = {
      {"plain path on Z", "/home/ann/q.dat", "Z:\\home\\ann\\q.dat"},
      {"root", "/", "Z:\\"},
      {"inside a mapped drive", "/data/x.xls", "D:\\x.xls"},
      {"longest mapping wins", "/data/deep/x", "E:\\x"},
      {"mapped root itself", "/data", "D:\\"},
      {"a prefix that is not a folder", "/database/x", "Z:\\database\\x"},
      {"relative", "a/b", "a\\b"},
      {"UTF-8 name becomes GBK", "/tmp/\xE8\xA1\xA8", "Z:\\tmp\\" + kBiao},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LinuxToModulePath(c.linux), c.module);
  }
}

TEST_F(PathsTest, RefusesPathsThatHaveNoExactFormOnTheOtherSide) {
  // Replacing what cannot be converted would name another file: "work?" for "work😀", a
  // subfolder for "\x81/" (no GBK character; U+FFFD and a real '/' once replaced).
  const std::string modulePaths[] = {
      "Z:\\tmp\\\x81/evil.xlsx",
      "Z:\\tmp\\book\x81",
      "Z:\\tmp\\\xFF.xls",
      "rel\\\x81..",
  };
  // The rows cover a first byte followed by '/', by nothing and by '.', and 0xFF, which starts no
  // GBK character.
  for (const std::string& path : modulePaths) {
    SCOPED_TRACE(path);
    // Filled beforehand to check that a refusal leaves the caller's string as it was.
    std::string linux = "unchanged";
    EXPECT_FALSE(ModuleToLinuxPath(path, &linux));
    EXPECT_EQ(linux, "unchanged");
  }
  // An emoji is valid UTF-8 but has no GBK form; 0xFF never occurs in UTF-8; E8 A1 is a three-byte
  // character cut short. All are refused alike, in absolute and relative paths.
  const std::string linuxPaths[] = {
      "/tmp/work\xF0\x9F\x98\x80",
      "/tmp/\xFF",
      "relative/\xE8\xA1",
      "\xF0\x9F\x98\x80",
  };
  for (const std::string& path : linuxPaths) {
    SCOPED_TRACE(path);
    std::string module = "unchanged";
    EXPECT_FALSE(LinuxToModulePath(path, &module));
    EXPECT_EQ(module, "unchanged");
    // The form that returns the path has no other way to report failure, so it throws where the
    // two-argument form returns false.
    EXPECT_THROW(LinuxToModulePath(path), CUnrepresentablePath);
  }
  EXPECT_EQ(UnrepresentablePathMessage("work\xF0\x9F\x98\x80"),
            "the path 'work\xF0\x9F\x98\x80' cannot be given to the module: it has characters "
            "outside GBK");
}

TEST_F(PathsTest, ReadsTheDriveTableFromTheEnvironment) {
  ::setenv("TABRIX_DRIVES", "C=/srv/c;d=/data;;bad;X=relative", 1);
  // Loads the table from the variable. The empty entry, the one without '=' and the relative root
  // are passed over without losing C: and D:, and the lower-case "d" counts as D:.
  ResetDriveMappings();
  std::string linux;
  ASSERT_TRUE(ModuleToLinuxPath("C:\\q.dat", &linux));
  EXPECT_EQ(linux, "/srv/c/q.dat");
  ASSERT_TRUE(ModuleToLinuxPath("D:\\q.dat", &linux));
  EXPECT_EQ(linux, "/data/q.dat");
  EXPECT_FALSE(ModuleToLinuxPath("X:\\q.dat", &linux));
  EXPECT_FALSE(LoadDriveMappings("C=/a;oops"));  // the valid entry is still taken
  ASSERT_TRUE(ModuleToLinuxPath("C:\\q.dat", &linux));
  // The later entry for C: has replaced "/srv/c" from the environment.
  EXPECT_EQ(linux, "/a/q.dat");
  ::unsetenv("TABRIX_DRIVES");
}

}  // namespace
