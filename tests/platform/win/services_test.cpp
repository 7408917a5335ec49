// GUIDs from libuuid and ShellExecuteA through a recording launcher.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "platform/win/guid.h"
#include "platform/win/last_error.h"
#include "platform/win/shell.h"
#include "temp_folder.h"

namespace {

// Covers two services, GUID creation and opening files through the shell. The shell tests swap in
// a launcher that records requests, so nothing is really opened and the recorded verb and path can
// be compared. ShellExecuteA checks the verb and file and reports its outcome as a number in the
// returned handle.
TEST(Guid, IsRandomVersionFourAndNeverRepeats) {
  std::set<std::tuple<DWORD, WORD, WORD>> seen;
  for (int i = 0; i < 100; ++i) {
    GUID guid{};
    ASSERT_EQ(CoCreateGuid(&guid), 0);
    EXPECT_EQ(guid.Data3 >> 12, 4) << "version nibble";
    EXPECT_EQ(guid.Data4[0] & 0xC0, 0x80) << "variant bits";
    seen.insert({guid.Data1, guid.Data2, guid.Data3});
  }
  EXPECT_EQ(seen.size(), 100u);
  EXPECT_NE(CoCreateGuid(nullptr), 0);
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override { SetShellLauncher(&m_launcher); }
  // Removes the pointer while m_launcher still exists, as the launcher is a member of the fixture.
  void TearDown() override { SetShellLauncher(nullptr); }
  CRecordingLauncher m_launcher;
  CTempFolder m_dir;
};

// Values above 32 mean success; smaller ones are error codes.
std::intptr_t Code(HINSTANCE result) { return reinterpret_cast<std::intptr_t>(result); }

TEST_F(ShellTest, OpensExistingFilesAndFoldersAsOneArgument) {
  // The leading dash and the space would turn into an option or two arguments if the name went
  // through a command line unguarded.
  m_dir.WriteFile("-help me.chm", "");
  std::string file = m_dir.Module("-help me.chm");
  EXPECT_GT(Code(ShellExecuteA(nullptr, "open", file.c_str(), nullptr, nullptr, 1)), 32);
  EXPECT_GT(Code(ShellExecuteA(nullptr, "explore", m_dir.Module().c_str(), nullptr, nullptr, 1)),
            32);
  EXPECT_GT(Code(ShellExecuteA(nullptr, nullptr, file.c_str(), nullptr, nullptr, 1)), 32);
  ASSERT_EQ(m_launcher.m_launches.size(), 3u);
  EXPECT_EQ(m_launcher.m_launches[0].m_strVerb, "open");
  EXPECT_EQ(m_launcher.m_launches[0].m_strLinuxPath, m_dir.Linux("-help me.chm"));
  EXPECT_EQ(m_launcher.m_launches[1].m_strVerb, "explore");
  // A null verb is recorded as "open".
  EXPECT_EQ(m_launcher.m_launches[2].m_strVerb, "open");
}

TEST_F(ShellTest, ReportsWhyNothingWasOpened) {
  m_dir.WriteFile("a.chm", "");
  struct Case {
    const char* what;
    const char* verb;
    std::string file;
    bool launcherWorks;
    std::intptr_t code;
  };
  const Case cases[] = {
      {"missing file", "open", m_dir.Module("none.chm"), true, ERROR_FILE_NOT_FOUND},
      {"unmapped drive", "open", "Q:\\x.chm", true, ERROR_PATH_NOT_FOUND},
      {"unknown verb", "print", m_dir.Module("a.chm"), true, SE_ERR_NOASSOC},
      {"no handler", "open", m_dir.Module("a.chm"), false, SE_ERR_NOASSOC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The launcher is shared by the rows, so its outcome is set anew for each.
    m_launcher.m_bSucceed = c.launcherWorks;
    EXPECT_EQ(Code(ShellExecuteA(nullptr, c.verb, c.file.c_str(), nullptr, nullptr, 1)), c.code);
  }
}

}  // namespace
