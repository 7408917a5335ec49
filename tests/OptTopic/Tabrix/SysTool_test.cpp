// CSysTool on a temporary folder mapped as drive D: folder trees, path parts, same-path tests,
// GUID names, byte ranges, the retrying routines on a virtual clock with injected faults, the
// module folder and the trace line. Compiled with GBK literals, as the module is.
#include "OptTopic/Tabrix/SysTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/win/clock.h"
#include "platform/win/faulty_file_system.h"
#include "platform/win/paths.h"
#include "platform/win/version.h"
#include "tests/platform/win/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Drive D: is a fresh temporary folder for each test.
class SysToolTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp keeps the test body from running, so no test works on an unmapped
  // drive D:.
  void SetUp() override { ASSERT_TRUE(SetDriveMapping('D', m_dir.Linux())); }
  // TearDown runs before the fixture's members are destroyed, so m_dir still exists while the
  // mapping is reset. The mapping is held outside the fixture and would otherwise outlast it.
  void TearDown() override { SetDriveMapping('D', ""); }
  // Gives the Linux spelling of a path on the drive, for checks through std::filesystem. The tool
  // itself is given the "D:\\..." spelling of the same file.
  std::string D(const std::string& rest) const { return m_dir.Linux(rest); }

  CTempFolder m_dir;
  CSysTool m_tool;
};

TEST_F(SysToolTest, DeleteTreeRefusesDriveRootsAndEmptyText) {
  m_dir.WriteFile("keep.txt", "k");
  // "D:\\." and "D:\\x\\.." name the root only once the dots are resolved, so comparing the text
  // with "D:\\" would not be enough to refuse them. The fixture maps no drive Z:.
  for (const char* folder : {"", "D:\\", "D:", "Z:\\", "D:\\.", "D:\\x\\..", "D:\\\\"}) {
    SCOPED_TRACE(folder);
    EXPECT_FALSE(m_tool.DeleteTree(folder));
  }
  // A false result alone could also follow a partial deletion; the surviving file shows that
  // nothing on the drive was touched.
  EXPECT_TRUE(fs::exists(D("keep.txt")));
}

TEST_F(SysToolTest, DeleteTreeRemovesTheFolderEntirelyWithoutFollowingLinks) {
  fs::create_directories(D("x/sub/deeper"));
  m_dir.WriteFile("x/a.txt", "a");
  m_dir.WriteFile("x/sub/deeper/b.txt", "b");
  fs::create_directories(D("outside"));
  m_dir.WriteFile("outside/precious.txt", "p");
  // The link points out of the tree. Deleting has to remove the link itself, because descending
  // through it would delete precious.txt.
  fs::create_directory_symlink(D("outside"), D("x/sub/link"));
  // The target does not exist, and a test that follows links, such as fs::exists, reports such a
  // link as absent. Skipping it would leave x non-empty and impossible to remove.
  fs::create_symlink(D("nowhere"), D("x/dangling"));
  EXPECT_TRUE(m_tool.DeleteTree("D:\\x"));
  EXPECT_FALSE(fs::exists(D("x")));
  EXPECT_TRUE(fs::exists(D("outside/precious.txt")));
  EXPECT_FALSE(m_tool.DeleteTree("D:\\x\\")) << "already gone";
}

TEST_F(SysToolTest, CreatePathMakesEveryComponentAFolder) {
  // The last component becomes a folder as well, even though c.txt looks like a file name. A
  // caller that wants only the parent folders must leave the file name off.
  EXPECT_TRUE(m_tool.CreatePath("D:\\a\\b\\c.txt"));
  EXPECT_TRUE(fs::is_directory(D("a")));
  EXPECT_TRUE(fs::is_directory(D("a/b")));
  EXPECT_TRUE(fs::is_directory(D("a/b/c.txt")));
  EXPECT_TRUE(m_tool.CreatePath("D:\\a\\b\\")) << "existing folders are fine";
  // A plain file in the place of a parent folder makes the call fail, unlike an existing folder,
  // which is accepted.
  m_dir.WriteFile("file", "");
  EXPECT_FALSE(m_tool.CreatePath("D:\\file\\x"));
  EXPECT_FALSE(m_tool.CreatePath("D:\\"));
  EXPECT_FALSE(m_tool.CreatePath("D:"));
  EXPECT_FALSE(m_tool.CreatePath("Q:\\unmapped\\x"));
  EXPECT_TRUE(m_tool.CreatePath("D:\\成绩\\表"));
  // The expected name is spelled in UTF-8 bytes because literals here are compiled as GBK, while
  // the folder on the Linux side carries a UTF-8 name.
  EXPECT_TRUE(fs::is_directory(D("\xE6\x88\x90\xE7\xBB\xA9/\xE8\xA1\xA8")));
}

TEST_F(SysToolTest, FileExistsFindsFilesFoldersAndWildcards) {
  m_dir.WriteFile("q.dat", "");
  fs::create_directory(D("sub"));
  struct Case {
    const char* path;
    BOOL exists;
  };
  // "?.DAT" matches q.dat, so a question mark stands for one character and case is ignored. The
  // last case has a matching file name but a missing folder, which must not be found.
  const Case cases[] = {{"D:\\q.dat", TRUE},       {"D:\\sub", TRUE},       {"D:\\*.dat", TRUE},
                        {"D:\\?.DAT", TRUE},       {"D:\\none.dat", FALSE}, {"D:\\*.xls", FALSE},
                        {"D:\\none\\q.dat", FALSE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(m_tool.FileExists(c.path), c.exists);
  }
}

TEST(SysTool, SplitsPathsAtTheLastBackslashAndDot) {
  CSysTool tool;
  struct Case {
    const char* path;
    const char* name;
    const char* folder;
    const char* extension;
    const char* stripped;
  };
  // The four routines differ when a separator is absent. "book" has no backslash, so FolderPart
  // returns the whole text, and no dot, so StripExtension returns empty text. In
  // "D:\\old.files\\book" the last dot belongs to the folder: FileExtension gives nothing, yet
  // StripExtension still cuts there and returns "D:\\old".
  const Case cases[] = {
      {"D:\\x\\book.xls", "book.xls", "D:\\x\\", ".xls", "D:\\x\\book"},
      {"D:\\old.files\\book", "book", "D:\\old.files\\", "", "D:\\old"},
      {"book", "book", "book", "", ""},
      {"a.b.c", "a.b.c", "a.b.c", ".c", "a.b"},
      {"D:\\x\\", "", "D:\\x\\", "", ""},
      // 0x81 0x5C is one GBK character whose second byte equals '\'.
      {"D:\\\x81\x5C.xls", "\x81\x5C.xls", "D:\\", ".xls", "D:\\\x81\x5C"},
      {"D:\\\x81\x5C", "\x81\x5C", "D:\\", "", ""},
      {"D:\\成绩表.dat", "成绩表.dat", "D:\\", ".dat", "D:\\成绩表"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(tool.FileNamePart(c.path), CString(c.name));
    EXPECT_EQ(tool.FolderPart(c.path), CString(c.folder));
    EXPECT_EQ(tool.FileExtension(c.path), CString(c.extension));
    EXPECT_EQ(tool.StripExtension(c.path), CString(c.stripped));
  }
}

TEST_F(SysToolTest, SamePathComparesShortFormsIgnoringCaseAndFileUrls) {
  m_dir.WriteFile("x.xls", "");
  m_dir.WriteFile("y.xls", "");
  fs::create_directory(D("sub"));
  // SamePath has to resolve this link to its target; the two names have no text in common that
  // would make them equal.
  fs::create_symlink(D("x.xls"), D("link.xls"));
  struct Case {
    const char* what;
    const char* a;
    const char* b;
    BOOL same;
  };
  // Existing files are compared by what they resolve to. Missing ones cannot be resolved, so their
  // text is compared without regard to case: none.xls equals NONE.xls, but none1.xls differs from
  // none2.xls.
  const Case cases[] = {
      {"file URL against the path", "file:///D:/x.xls", "D:\\x.xls", TRUE},
      {"file URL in upper case", "FILE:///D:/x.xls", "D:\\x.xls", TRUE},
      {"same path, other case of the drive", "d:\\x.xls", "D:\\x.xls", TRUE},
      {"through a folder and back", "D:\\sub\\..\\x.xls", "D:\\x.xls", TRUE},
      {"a link and its target", "D:\\link.xls", "D:\\x.xls", TRUE},
      {"two different files", "D:\\x.xls", "D:\\y.xls", FALSE},
      {"missing files compare as written", "D:\\none.xls", "d:\\NONE.xls", TRUE},
      {"two different missing files", "D:\\none1.xls", "D:\\none2.xls", FALSE},
      {"prefix alone is no path", "file:///", "file:///", TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(m_tool.SamePath(c.a, c.b), c.same);
  }
}

TEST(SysTool, NewGuidNameIs32UpperCaseHexDigitsInWordOrder) {
  CSysTool tool;
  std::set<std::string> seen;
  // Fifty rounds make it unlikely that a wrong digit order passes the version and variant checks
  // by luck, and they give the set enough names to reveal repeats.
  for (int i = 0; i < 50; ++i) {
    CString name = tool.NewGuidName();
    ASSERT_EQ(name.GetLength(), 32);
    for (int k = 0; k < 32; ++k) {
      char c = name[k];
      ASSERT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << name.c_str();
    }
    // Random GUIDs: version 4 in the third field; the variant byte (Data4[0]) is the LOW byte
    // of the first little-endian word, so it appears at digits 18-19.
    EXPECT_EQ(name[12], '4');
    // The variant bits are binary 10 at the top of Data4[0], so its high digit is 8, 9, A or B.
    // With Data4 starting 8A 3C, the little-endian word is 0x3C8A and prints as "3C8A" at digits
    // 16 to 19, which puts the 8 at index 18.
    EXPECT_NE(std::string("89AB").find(name[18]), std::string::npos) << name.c_str();
    seen.insert(name.str());
  }
  // The set drops duplicates, so a size below 50 means that a name was repeated.
  EXPECT_EQ(seen.size(), 50u);
}

class AppendFileRangeTest : public SysToolTest {
 protected:
  // This override replaces the base SetUp, so it has to call it to get drive D: mapped.
  void SetUp() override {
    SysToolTest::SetUp();
    // The alphabet repeats every 26 bytes and 1024 is 39 * 26 + 10, so a 1024-byte block that is
    // skipped, repeated or misplaced shifts the letters and shows up in the comparison.
    for (int i = 0; i < 5000; ++i) m_source += static_cast<char>('a' + i % 26);
    m_dir.WriteFile("src.bin", m_source);
    m_dir.WriteFile("dst.bin", "HEAD");
  }
  std::string m_source;
};

TEST_F(AppendFileRangeTest, CopiesTheRangeAndLeavesTheSourceAfterIt) {
  struct Case {
    const char* what;
    LONG start;
    LONG length;
    std::size_t appended;
    DWORD sourceAfter;
  };
  // In the first case two 1024-byte blocks take the source from 100 to 2148, and it must then be
  // moved back to 100 + 1500 = 1600. A length of -1 copies to the end: 5000 - 300 = 4700 bytes. A
  // length beyond the end is cut to what is left, 5000 - 4000 = 1000.
  const Case cases[] = {
      {"1500 of 5000: two blocks, cut back", 100, 1500, 1500, 1600},
      {"a whole block", 0, 1024, 1024, 1024},
      {"nothing", 10, 0, 0, 10},
      {"more than is left", 4000, 3000, 1000, 5000},
      {"to the end", 300, -1, 4700, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs the four-byte file again, because the previous case has appended to it.
    m_dir.WriteFile("dst.bin", "HEAD");
    // The file is opened at its start and never positioned here, so AppendFileRange itself must
    // move to the end; otherwise "HEAD" would be overwritten.
    CFile destination("D:\\dst.bin", CFile::modeReadWrite);
    CFile source("D:\\src.bin", CFile::modeRead);
    // The range starts at the source's current position, so the caller seeks first and passes only
    // a length.
    source.Seek(c.start, CFile::begin);
    m_tool.AppendFileRange(destination, source, c.length);
    EXPECT_EQ(source.GetPosition(), c.sourceAfter);
    // The destination is closed before its contents are read through the Linux path, so that the
    // check sees everything written to it.
    destination.Close();
    EXPECT_EQ(m_dir.ReadFile("dst.bin"),
              "HEAD" + m_source.substr(static_cast<std::size_t>(c.start), c.appended));
  }
}

TEST_F(AppendFileRangeTest, FileErrorsEndTheCopyWithoutThrowing) {
  CFaultyFileSystem faulty(RealFileSystem());
  // Installed before the files are opened, so that their reads meet the fault. Locals are
  // destroyed in reverse order, so the files go before the file system they use.
  CScopedFileSystem installed(faulty);
  CFile destination("D:\\dst.bin", CFile::modeReadWrite);
  CFile source("D:\\src.bin", CFile::modeRead);
  CFault secondRead;
  secondRead.m_call = CFsCall::kRead;
  // One read is let through and the next one fails. Copying 3000 bytes takes more than two blocks,
  // so the error falls in the middle of the copy.
  secondRead.m_nSkip = 1;
  secondRead.m_nTimes = 1;
  faulty.AddFault(secondRead);
  EXPECT_NO_THROW(m_tool.AppendFileRange(destination, source, 3000));
  destination.Close();
  // The block copied before the error stays in the destination. The routine reports nothing
  // through an exception, so a short copy shows only in the file's length.
  EXPECT_EQ(m_dir.ReadFile("dst.bin"), "HEAD" + m_source.substr(0, 1024));
}

TEST_F(SysToolTest, RetriesTwentyOneTimesWithPausesOf200Ms) {
  // Pauses are recorded on the virtual clock instead of being waited for; 21 pauses of 200 ms
  // would otherwise cost 4.2 seconds for each failing routine.
  ScopedVirtualClock clock;
  m_dir.WriteFile("busy.xls", "data");
  std::vector<std::uint64_t> allPauses(21, 200);

  CFile file;
  EXPECT_FALSE(m_tool.OpenWithRetry(file, "D:\\none.xls", CFile::modeRead));
  EXPECT_EQ(clock.clock().sleeps(), allPauses) << "a pause after every attempt, the last too";
  // The clock collects the pauses of all routines in one list, so it is emptied before the next
  // routine is measured.
  clock.clock().ClearSleeps();
  EXPECT_FALSE(m_tool.DeleteWithRetry("D:\\none.xls"));
  EXPECT_EQ(clock.clock().sleeps(), allPauses);
  clock.clock().ClearSleeps();
  EXPECT_FALSE(m_tool.CopyWithRetry("D:\\none.xls", "D:\\copy.xls"));
  EXPECT_EQ(clock.clock().sleeps(), allPauses);
  clock.clock().ClearSleeps();
  EXPECT_TRUE(m_tool.OpenWithRetry(file, "D:\\busy.xls", CFile::modeRead));
  EXPECT_TRUE(clock.clock().sleeps().empty()) << "no pause when the first attempt works";
  file.Close();
}

TEST_F(SysToolTest, RetryingRoutinesOutlastAFileThatIsBusyForAWhile) {
  ScopedVirtualClock clock;
  CFaultyFileSystem faulty(RealFileSystem());
  CScopedFileSystem installed(faulty);
  // The routine is held as a callable, so that opening, copying and deleting can share one loop.
  // The lambdas capture file and the fixture by reference and run only inside this test.
  struct Case {
    const char* what;
    CFsCall call;
    int failures;
    BOOL result;
    std::function<BOOL()> routine;
  };
  CFile file;
  // The limit is 21 attempts: after 20 failures the last attempt still succeeds, while 21 failures
  // use them all up. The successful deletion comes last because the check after the loop expects
  // busy.xls to be gone.
  const Case cases[] = {
      {"open busy 5 times", CFsCall::kOpen, 5, TRUE,
       [&] { return m_tool.OpenWithRetry(file, "D:\\busy.xls", CFile::modeRead); }},
      {"copy busy 20 times", CFsCall::kCopy, 20, TRUE,
       [&] { return m_tool.CopyWithRetry("D:\\busy.xls", "D:\\copy.xls"); }},
      {"delete busy 21 times", CFsCall::kDelete, 21, FALSE,
       [&] { return m_tool.DeleteWithRetry("D:\\busy.xls"); }},
      {"delete busy 3 times", CFsCall::kDelete, 3, TRUE,
       [&] { return m_tool.DeleteWithRetry("D:\\busy.xls"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The file is written anew for each case, as an earlier case may have deleted it, and before
    // the fault is added.
    m_dir.WriteFile("busy.xls", "data");
    faulty.ClearFaults();
    CFault busy;
    busy.m_call = c.call;
    // The fault is limited to paths containing busy.xls and to one kind of call, so other file
    // work in the case goes through normally.
    busy.m_strPathPart = "busy.xls";
    busy.m_nTimes = c.failures;
    busy.m_nError = EBUSY;
    faulty.AddFault(busy);
    clock.clock().ClearSleeps();
    EXPECT_EQ(c.routine(), c.result);
    // Every failed attempt is followed by one pause and a successful one by none, so the number of
    // pauses equals the number of failures, also when all 21 attempts fail.
    EXPECT_EQ(clock.clock().sleeps(),
              std::vector<std::uint64_t>(static_cast<std::size_t>(c.failures), 200));
    // The open case leaves the file open, and it has to be closed before busy.xls is written
    // again. The other cases never open it, so Abort also runs on a closed file.
    file.Abort();
  }
  EXPECT_EQ(m_dir.ReadFile("copy.xls"), "data");
  EXPECT_FALSE(fs::exists(D("busy.xls")));
}

TEST(SysTool, ModuleFolderIsTheExecutablesFolderWithItsBackslash) {
  CSysTool tool;
  // On Linux this link names the running program, which gives the expected folder independently of
  // the tool.
  fs::path exe = fs::read_symlink("/proc/self/exe");
  fs::path above = exe.parent_path().parent_path();
  // For a program /work/bin/test, D: is mapped to /work and the module folder must be "D:\\bin\\".
  // A program just one folder below the root is left out, since D: would then stand for the whole
  // file system.
  if (above != "/") {  // a host in D:\<folder>\ when D: is the folder above
    ASSERT_TRUE(SetDriveMapping('D', above.string()));
    EXPECT_EQ(tool.ModuleFolder(nullptr),
              CString("D:\\" + exe.parent_path().filename().string() + "\\"));
    SetDriveMapping('D', "");
  }
  // With D: no longer mapped to the folder above, the expected text comes from the general path
  // conversion. The trailing backslash lets callers append a file name directly.
  EXPECT_EQ(tool.ModuleFolder(nullptr),
            CString(LinuxToModulePath(exe.parent_path().string()) + "\\"));
  // The handle is a made-up value that belongs to no loaded module, and the routine then falls
  // back to "C:\\" rather than to empty text.
  EXPECT_EQ(tool.ModuleFolder(reinterpret_cast<HMODULE>(0x10)), CString("C:\\"))
      << "no such module";
}

TEST(SysTool, TraceWritesOneLineInEitherFormat) {
  CSysTool tool;
  struct Case {
    const char* label;
    const char* source;
    int number;
    std::string line;
  };
  // The source decides the number format. With a source the number is decimal, padded to eight
  // digits, so 272 gives 00000272. With a null source it is hexadecimal: 255 gives 0x000000ff, and
  // -1 gives 0xffffffff because its 32 bits are printed as unsigned.
  const Case cases[] = {
      {"SaveTQ", "OptTopic/ComFile/OptData", 272, "SaveTQ (00000272 : OptTopic/ComFile/OptData)\n"},
      {"JudgeOpt", nullptr, 255, "JudgeOpt (0x000000ff)\n"},
      {"JudgeOpt", nullptr, -1, "JudgeOpt (0xffffffff)\n"},
      {"新建答题文档失败，文件名为:", "D:\\a.xls", 7,
       std::string("新建答题文档失败，文件名为:") + " (00000007 : D:\\a.xls)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    ::testing::internal::CaptureStdout();
    tool.Trace(c.label, c.source, c.number);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.line);
  }
}

TEST(SysTool, IsNtPlatformReadsTheTopBitOfTheVersion) {
  CSysTool tool;
  EXPECT_TRUE(tool.IsNtPlatform());
  // As in the Windows GetVersion result, a set top bit marks a platform that is not NT; the low
  // byte 4 is the major version and plays no part in the answer.
  SetReportedVersion(0x80000004u);
  EXPECT_FALSE(tool.IsNtPlatform());
  // The reported version outlasts this test, so the value with the top bit set must not be left
  // for later ones.
  SetReportedVersion(0);
}

}  // namespace
