// CFile and CFileStatus on a temporary folder: open modes, reading and writing, seeking and
// length, the exceptions of failing calls (also injected ones), status of files and folders,
// and Chinese file names (this test is compiled with GBK literals).
#include "platform/mfc/file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/win/faulty_file_system.h"
#include "tests/platform/win/temp_folder.h"

namespace {

// The tests drive CFile on real files in a temporary folder and check the results from outside
// through std::filesystem and the folder's own helpers. Module gives the path handed to CFile and
// Linux the path of the same file for the standard library. CauseOf turns the outcome of a call
// into a value: the cause of the CFileException it threw, or none if it returned, so failure and
// success are compared alike; other exceptions pass through. For faults a real disk will not
// produce on demand, one test installs a wrapper around the real file system that fails chosen
// calls.
int CauseOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const CFileException& e) {
    return e.m_cause;
  }
  return CFileException::none;
}

TEST(CFile, OpenModesCreateKeepOrRequireTheFile) {
  CTempFolder dir;
  struct Case {
    const char* what;
    UINT flags;
    bool existsBefore;
    BOOL opens;
    int cause;
    const char* contentAfter;  // nullptr: no file
  };
  // modeCreate empties an existing file unless modeNoTruncate is given too, and either way makes a
  // missing one. Without modeCreate the file must already exist, even for writing.
  const Case cases[] = {
      {"read a missing file", CFile::modeRead, false, FALSE, CFileException::fileNotFound, nullptr},
      {"read an existing file", CFile::modeRead | CFile::shareDenyNone, true, TRUE, 0, "old"},
      {"create truncates", CFile::modeCreate | CFile::modeWrite, true, TRUE, 0, ""},
      {"create makes a new file", CFile::modeCreate | CFile::modeReadWrite, false, TRUE, 0, ""},
      {"no-truncate keeps", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite, true,
       TRUE, 0, "old"},
      {"no-truncate creates", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite, false,
       TRUE, 0, ""},
      {"write without create needs the file", CFile::modeWrite, false, FALSE,
       CFileException::fileNotFound, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the case before left behind; removing a file that is not there is no error.
    std::filesystem::remove(dir.Linux("f.dat"));
    if (c.existsBefore) dir.WriteFile("f.dat", "old");
    CFile file;
    CFileException error;
    // This form of Open reports failure through its result and the exception object it is given,
    // whereas the constructor that takes a path throws.
    EXPECT_EQ(file.Open(dir.Module("f.dat").c_str(), c.flags, &error), c.opens);
    EXPECT_EQ(error.m_cause, c.cause);
    if (!c.opens) {
      EXPECT_EQ(error.m_strFileName, CString(dir.Module("f.dat")));
    }
    // Also runs after a failed Open, so Close has to accept a file that was never opened.
    file.Close();
    EXPECT_EQ(std::filesystem::exists(dir.Linux("f.dat")), c.contentAfter != nullptr);
    if (c.contentAfter) {
      EXPECT_EQ(dir.ReadFile("f.dat"), c.contentAfter);
    }
  }
}

TEST(CFile, ReadsWritesSeeksAndChangesTheLength) {
  CTempFolder dir;
  CFile file(dir.Module("a.bin").c_str(), CFile::modeCreate | CFile::modeReadWrite);
  EXPECT_EQ(file.GetFilePath(), CString(dir.Module("a.bin")));
  EXPECT_EQ(file.GetFileName(), CString("a.bin"));
  file.Write("0123456789", 10);
  EXPECT_EQ(file.GetLength(), 10u);
  EXPECT_EQ(file.GetPosition(), 10u);
  // Four back from the end of ten bytes is position 6, which leaves "6789" to read.
  EXPECT_EQ(file.Seek(-4, CFile::end), 6);
  char buffer[16] = {};
  // Asking for 16 bytes with 4 left is a short read, not an error. The buffer started out zeroed,
  // so the four characters are terminated for the string comparison.
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 4u);
  EXPECT_STREQ(buffer, "6789");
  // At the end of the file Read returns 0 and does not throw.
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
  EXPECT_EQ(file.Seek(2, CFile::begin), 2);
  EXPECT_EQ(file.Seek(3, CFile::current), 5);
  // From position 5, six back would be -1, before the start of the file.
  EXPECT_EQ(CauseOf([&] { file.Seek(-6, CFile::current); }), CFileException::badSeek);
  // SetLength also moves the position to the new end, here from 5 to 3.
  file.SetLength(3);
  EXPECT_EQ(file.GetLength(), 3u);
  EXPECT_EQ(file.GetPosition(), 3u);
  file.SetLength(8);
  EXPECT_EQ(file.GetLength(), 8u);
  file.SeekToBegin();
  EXPECT_EQ(file.Read(buffer, 8), 8u);
  // Growing from 3 to 8 fills the gap with zero bytes. The explicit length keeps them in the
  // expected string, which would otherwise end after "012".
  EXPECT_EQ(std::string(buffer, 8), std::string("012\0\0\0\0\0", 8));
  EXPECT_EQ(file.SeekToEnd(), 8u);
  file.Close();
  EXPECT_EQ(file.m_hFile, INVALID_HANDLE_VALUE);
  EXPECT_EQ(CauseOf([&] { file.Read(buffer, 1); }), CFileException::invalidFile);
}

TEST(CFile, FailingCallsThrowWithTheirCause) {
  CTempFolder dir;
  dir.WriteFile("r.dat", "abc");
  CFile reader(dir.Module("r.dat").c_str(), CFile::modeRead);
  EXPECT_EQ(CauseOf([&] { reader.Write("x", 1); }), CFileException::accessDenied);
  EXPECT_EQ(CauseOf([&] { reader.SetLength(1); }), CFileException::accessDenied);
  EXPECT_EQ(CauseOf([&] { CFile missing(dir.Module("none").c_str(), CFile::modeRead); }),
            CFileException::fileNotFound);
  EXPECT_EQ(CauseOf([&] { CFile::Remove(dir.Module("none").c_str()); }),
            CFileException::fileNotFound);
  // A path on drive Q: gives badPath, as distinct from the fileNotFound of a missing name in an
  // existing folder.
  EXPECT_EQ(CauseOf([&] { CFile bad("Q:\\x.dat", CFile::modeRead); }), CFileException::badPath);
}

TEST(CFile, InjectedFaultsSurfaceAsExceptions) {
  CTempFolder dir;
  CFaultyFileSystem faulty(RealFileSystem());
  // The order of declarations matters: locals are destroyed in reverse, so the file goes first,
  // then the installation is undone, and only then does the wrapper it refers to disappear.
  CScopedFileSystem installed(faulty);
  CFile file(dir.Module("f.dat").c_str(), CFile::modeCreate | CFile::modeReadWrite);
  struct Case {
    const char* what;
    CFsCall call;
    int error;
    std::function<void()> action;
    int cause;
  };
  char buffer[4];
  const Case cases[] = {
      {"read error", CFsCall::kRead, EIO, [&] { file.Read(buffer, 4); }, CFileException::hardIO},
      {"disk full", CFsCall::kWrite, ENOSPC, [&] { file.Write("abcd", 4); },
       CFileException::diskFull},
      {"length", CFsCall::kLength, EIO, [&] { file.GetLength(); }, CFileException::hardIO},
      {"set length", CFsCall::kSetLength, ENOSPC, [&] { file.SetLength(9); },
       CFileException::diskFull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CFault fault;
    fault.m_call = c.call;
    // One failure per fault, so it is used up by the first call and cannot reach the next case.
    fault.m_nTimes = 1;
    fault.m_nError = c.error;
    faulty.AddFault(fault);
    EXPECT_EQ(CauseOf(c.action), c.cause);
    // Runs the same action again. For the read the file is still empty, and reading nothing at its
    // end counts as success.
    EXPECT_EQ(CauseOf(c.action), CFileException::none) << "the next call works again";
  }
  CFault close;
  close.m_call = CFsCall::kClose;
  close.m_nError = EIO;
  faulty.AddFault(close);
  EXPECT_EQ(CauseOf([&] { file.Close(); }), CFileException::hardIO);
  EXPECT_EQ(file.m_hFile, INVALID_HANDLE_VALUE) << "closed even though the close failed";
}

TEST(CFileStatus, DescribesFilesAndFolders) {
  CTempFolder dir;
  dir.WriteFile("s.xls", "12345");
  std::filesystem::create_directory(dir.Linux("sub"));
  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus(dir.Module("s.xls").c_str(), status));
  EXPECT_EQ(status.m_size, 5);
  EXPECT_EQ(status.m_attribute, CFile::archive);
  EXPECT_STREQ(status.m_szFullName, dir.Module("s.xls").c_str());
  std::time_t now = std::time(nullptr);
  // A minute of slack allows for a slow run and for clocks that differ slightly from the file
  // system's.
  EXPECT_LE(std::abs(status.m_mtime.GetTime() - now), 60);
  EXPECT_LE(std::abs(status.m_atime.GetTime() - now), 60);
  EXPECT_NE(status.m_ctime.GetTime(), 0);

  // A later write moves the write time; whole seconds are compared.
  std::filesystem::last_write_time(
      dir.Linux("s.xls"),
      std::filesystem::last_write_time(dir.Linux("s.xls")) + std::chrono::seconds(5));
  CFileStatus later;
  ASSERT_TRUE(CFile::GetStatus(dir.Module("s.xls").c_str(), later));
  // Moving the time by exactly five seconds keeps its fraction, so the difference stays 5 after
  // cutting to whole seconds.
  EXPECT_EQ(later.m_mtime.GetTime() - status.m_mtime.GetTime(), 5);

  ASSERT_TRUE(CFile::GetStatus(dir.Module("sub").c_str(), status));
  EXPECT_EQ(status.m_attribute, CFile::directory);
  EXPECT_FALSE(CFile::GetStatus(dir.Module("none.xls").c_str(), status));
  // The same status object described the folder a moment ago, so an empty name shows that a failed
  // call clears it.
  EXPECT_STREQ(status.m_szFullName, "");

  CFile open(dir.Module("s.xls").c_str(), CFile::modeRead);
  ASSERT_TRUE(open.GetStatus(status));
  EXPECT_EQ(status.m_size, 5);
}

TEST(CFile, ChineseNamesAreUtf8OnDisk) {
  CTempFolder dir;
  std::string name = "成绩表.dat";  // GBK here
  // Guards the encoding of this source: three characters of two bytes plus ".dat" make 10 in GBK,
  // while UTF-8 would make 13.
  ASSERT_EQ(name.size(), 10u);
  {
    CFile file((dir.Module() + name).c_str(), CFile::modeCreate | CFile::modeWrite);
    file.Write("x", 1);
    EXPECT_EQ(file.GetFileName(), CString(name));
  }
  // The expected name is spelled as UTF-8 bytes because the literals here are GBK.
  EXPECT_TRUE(std::filesystem::exists(dir.Linux("\xE6\x88\x90\xE7\xBB\xA9\xE8\xA1\xA8.dat")));
  CFileStatus status;
  EXPECT_TRUE(CFile::GetStatus((dir.Module() + name).c_str(), status));
  EXPECT_EQ(status.m_size, 1);
}

}  // namespace
