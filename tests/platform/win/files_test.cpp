// The Win32-style file calls on a real temporary folder, and through the fault-injecting file
// system: dispositions, access checks, seeking, copying, folders, GBK names on disk.
#include "platform/win/files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/win/faulty_file_system.h"
#include "platform/win/handles.h"
#include "platform/win/last_error.h"
#include "temp_folder.h"

namespace {

// "成绩表" in GBK and in UTF-8.
const std::string kGbkName = "\xB3\xC9\xBC\xA8\xB1\xED.dat";
const std::string kUtf8Name = "\xE6\x88\x90\xE7\xBB\xA9\xE8\xA1\xA8.dat";

// Failure comes back as INVALID_HANDLE_VALUE, not as null, so callers compare with that. A good
// handle belongs to the caller, who must close it.
HANDLE Open(const std::string& path, DWORD access, DWORD disposition) {
  return CreateFileA(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition, 0, nullptr);
}

// Reads from the current position to the end and leaves the position there. The small buffer
// forces several reads: 10 bytes would arrive as 7, then 3, then 0, which ends the loop. A failing
// read ends it too, so a failure shows up only as missing text.
std::string ReadAll(HANDLE file) {
  std::string out;
  char buffer[7];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) out.append(buffer, got);
  return out;
}

TEST(Files, DispositionsCreateOpenAndTruncateAsWindowsDoes) {
  CTempFolder dir;
  dir.WriteFile("old.txt", "old contents");
  struct Case {
    const char* what;
    const char* name;
    DWORD disposition;
    bool opens;
    // Checked after a successful open as well: OPEN_ALWAYS and CREATE_ALWAYS give a good handle
    // and still report ERROR_ALREADY_EXISTS when the file was there before.
    DWORD lastError;
    const char* contentAfter;  // nullptr: file absent afterwards
  };
  const Case cases[] = {
      {"open existing", "old.txt", OPEN_EXISTING, true, ERROR_SUCCESS, "old contents"},
      {"open missing", "none.txt", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
      {"create new over existing", "old.txt", CREATE_NEW, false, ERROR_FILE_EXISTS, "old contents"},
      {"create new", "new1.txt", CREATE_NEW, true, ERROR_SUCCESS, ""},
      {"open always keeps", "old.txt", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "old contents"},
      {"open always creates", "new2.txt", OPEN_ALWAYS, true, ERROR_SUCCESS, ""},
      {"truncate existing", "old.txt", TRUNCATE_EXISTING, true, ERROR_SUCCESS, ""},
      {"create always over existing", "old.txt", CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
      {"in a missing folder", "no\\x.txt", CREATE_ALWAYS, false, ERROR_PATH_NOT_FOUND, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written afresh for each row, because the truncating rows leave it empty and the next row
    // expects the full text. The new1.txt and new2.txt files stay behind, so each of those names
    // may serve only one row.
    dir.WriteFile("old.txt", "old contents");
    HANDLE file = Open(dir.Module(c.name), GENERIC_READ | GENERIC_WRITE, c.disposition);
    EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
    // Read before CloseHandle, which could replace the last error with its own.
    EXPECT_EQ(GetLastError(), c.lastError);
    if (file != INVALID_HANDLE_VALUE) {
      EXPECT_TRUE(CloseHandle(file));
    }
    std::string linux = dir.Linux(c.name);
    EXPECT_EQ(std::filesystem::exists(linux), c.contentAfter != nullptr);
    if (c.contentAfter) {
      EXPECT_EQ(dir.ReadFile(c.name), c.contentAfter);
    }
  }
}

TEST(Files, ReadsWritesSeeksAndSetsTheEnd) {
  CTempFolder dir;
  HANDLE file = Open(dir.Module("a.bin"), GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, "0123456789", 10, &written, nullptr));
  EXPECT_EQ(written, 10u);
  EXPECT_EQ(GetFileSize(file, nullptr), 10u);
  // Three back from the end of ten bytes is offset 7, so the read that follows yields bytes 7 to
  // 9, "789", and leaves the position at 10.
  EXPECT_EQ(SetFilePointer(file, -3, nullptr, FILE_END), 7u);
  EXPECT_EQ(ReadAll(file), "789");
  EXPECT_EQ(SetFilePointer(file, 2, nullptr, FILE_BEGIN), 2u);
  EXPECT_EQ(SetFilePointer(file, 2, nullptr, FILE_CURRENT), 4u);
  // From 4 this would land at -1. The call must fail without moving the position, since
  // SetEndOfFile below cuts the file at wherever the position is.
  EXPECT_EQ(SetFilePointer(file, -5, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
  ASSERT_TRUE(SetEndOfFile(file));  // still at 4
  EXPECT_EQ(GetFileSize(file, nullptr), 4u);
  // Passing a high word selects the 64-bit form of the distance; here both halves are zero, which
  // means the start of the file.
  LONG high = 0;
  EXPECT_EQ(SetFilePointer(file, 0, &high, FILE_BEGIN), 0u);
  EXPECT_EQ(ReadAll(file), "0123");
  // Starts at a value no one-byte read can give, so the zero expected below must have been stored
  // by ReadFile.
  DWORD got = 99;
  char byte;
  EXPECT_TRUE(ReadFile(file, &byte, 1, &got, nullptr));  // the end is no error
  EXPECT_EQ(got, 0u);
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_FALSE(CloseHandle(file));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(Files, RefusesCallsTheHandleWasNotOpenedFor) {
  CTempFolder dir;
  dir.WriteFile("r.txt", "abc");
  HANDLE reader = Open(dir.Module("r.txt"), GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  EXPECT_FALSE(WriteFile(reader, "x", 1, &written, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // Moving the end changes the file, so it needs write access just as WriteFile does.
  EXPECT_FALSE(SetEndOfFile(reader));
  CloseHandle(reader);
  HANDLE writer = Open(dir.Module("r.txt"), GENERIC_WRITE, OPEN_EXISTING);
  char buffer[4];
  DWORD got = 0;
  EXPECT_FALSE(ReadFile(writer, buffer, 3, &got, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseHandle(writer);
  EXPECT_EQ(Open(dir.Module(), GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);  // a folder
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // A value that no open returned here must be recognised as no handle and not be followed as a
  // pointer.
  EXPECT_FALSE(ReadFile(reinterpret_cast<HANDLE>(0x4), buffer, 1, &got, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // A drive without a mapping counts as a missing path, not as a missing file.
  EXPECT_EQ(Open("Q:\\unmapped.txt", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(Files, GbkNamesAreUtf8NamesOnDisk) {
  CTempFolder dir;
  // The name goes in as GBK through the file calls and is looked for on disk in UTF-8, so passing
  // the bytes through unchanged would fail the test.
  HANDLE file = Open(dir.Module(kGbkName), GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  EXPECT_TRUE(std::filesystem::exists(dir.Linux(kUtf8Name)));
  EXPECT_NE(GetFileAttributesA(dir.Module(kGbkName).c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(DeleteFileA(dir.Module(kGbkName).c_str()));
  EXPECT_FALSE(std::filesystem::exists(dir.Linux(kUtf8Name)));
}

TEST(Files, NamesWithoutAnExactUtf8FormAreRefused) {
  // Replaced, "\x81/" would become U+FFFD and a real '/': a path into that folder.
  CTempFolder dir;
  // This folder has the name that a replacing conversion would produce, and the file in it really
  // exists. A call that replaced the bad byte would therefore succeed and be noticed, instead of
  // failing for want of a file.
  std::filesystem::create_directory(dir.Linux("\xEF\xBF\xBD"));
  dir.WriteFile("\xEF\xBF\xBD/evil.xlsx", "kept");
  // 0x81 opens a two-byte GBK character, but '/' (0x2F) lies below the range of second bytes, so
  // the pair is no character.
  const std::string hostile = dir.Module("\x81/evil.xlsx");
  EXPECT_FALSE(DeleteFileA(hostile.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
  EXPECT_EQ(Open(hostile, GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
  EXPECT_EQ(GetFileAttributesA(hostile.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
  EXPECT_EQ(dir.ReadFile("\xEF\xBF\xBD/evil.xlsx"), "kept");
}

TEST(Files, CopiesWithAndWithoutOverwriting) {
  CTempFolder dir;
  dir.WriteFile("src.txt", "source");
  dir.WriteFile("dst.txt", "old");
  std::string src = dir.Module("src.txt"), dst = dir.Module("dst.txt");
  // TRUE asks the copy to fail if the target exists, and the old target must then be left
  // untouched.
  EXPECT_FALSE(CopyFileA(src.c_str(), dst.c_str(), TRUE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  EXPECT_EQ(dir.ReadFile("dst.txt"), "old");
  EXPECT_TRUE(CopyFileA(src.c_str(), dst.c_str(), FALSE));
  EXPECT_EQ(dir.ReadFile("dst.txt"), "source");
  // The copy takes over the source's modification time instead of being stamped with the time of
  // copying.
  EXPECT_EQ(std::filesystem::last_write_time(dir.Linux("src.txt")),
            std::filesystem::last_write_time(dir.Linux("dst.txt")));
  // Onto itself: refused, and the file keeps its contents.
  EXPECT_FALSE(CopyFileA(src.c_str(), src.c_str(), FALSE));
  EXPECT_EQ(dir.ReadFile("src.txt"), "source");
  // Overwriting is allowed here, so the error can only come from the missing source.
  EXPECT_FALSE(CopyFileA(dir.Module("none").c_str(), dst.c_str(), FALSE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(Files, CreatesAndRemovesFoldersAndReportsAttributes) {
  CTempFolder dir;
  std::string sub = dir.Module("sub");
  EXPECT_TRUE(CreateDirectoryA(sub.c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryA(sub.c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  // Only the last component is created; the missing parent "a" is not made on the way.
  EXPECT_FALSE(CreateDirectoryA(dir.Module("a\\b").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(GetFileAttributesA(sub.c_str()), FILE_ATTRIBUTE_DIRECTORY);
  dir.WriteFile("sub/f.txt", "12345");
  EXPECT_FALSE(RemoveDirectoryA(sub.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
  // A folder is not deleted as a file: the call is refused, and RemoveDirectoryA has to be used
  // once the folder is empty.
  EXPECT_FALSE(DeleteFileA(sub.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExA(dir.Module("sub\\f.txt").c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_EQ(data.nFileSizeLow, 5u);
  // The file was written moments ago, so its time must be close to now; the minute of slack
  // absorbs a slow run and rounding.
  EXPECT_NEAR(static_cast<double>(UnixSecondsFromFileTime(data.ftLastWriteTime)),
              static_cast<double>(std::time(nullptr)), 60.0);
  // Replaces all permissions with owner read, and the missing write permission shows up as
  // FILE_ATTRIBUTE_READONLY. Unlike on Windows, the file can still be deleted below, because Linux
  // asks for write permission on the folder and not on the file.
  std::filesystem::permissions(dir.Linux("sub/f.txt"), std::filesystem::perms::owner_read);
  EXPECT_EQ(GetFileAttributesA(dir.Module("sub\\f.txt").c_str()),
            FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
  EXPECT_TRUE(DeleteFileA(dir.Module("sub\\f.txt").c_str()));
  EXPECT_TRUE(RemoveDirectoryA(sub.c_str()));
  EXPECT_EQ(GetFileAttributesA(sub.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(Files, FileTimesConvertBothWays) {
  // FILETIME counts 100-nanosecond steps from 1601, so a time before 1970 is still a positive
  // count there. The negative case, one day before 1970, checks that it comes back negative and
  // not as a huge unsigned number.
  for (std::int64_t seconds : {0LL, 1700000000LL, -86400LL}) {
    SCOPED_TRACE(seconds);
    EXPECT_EQ(UnixSecondsFromFileTime(FileTimeFromUnixSeconds(seconds)), seconds);
  }
}

TEST(FaultyFileSystem, FailsTheNthCallAndCallsOnAMatchingPath) {
  CTempFolder dir;
  dir.WriteFile("a.txt", "a");
  dir.WriteFile("b.txt", "b");
  CFaultyFileSystem faulty(RealFileSystem());
  // Declared after faulty, so it is destroyed before the object it was given.
  CScopedFileSystem installed(faulty);

  // The count starts here: the next call fails, and the same query right after it succeeds, so the
  // fault is used up by one failure.
  faulty.FailNthCall(1, EACCES);
  EXPECT_EQ(GetFileAttributesA(dir.Module("a.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_NE(GetFileAttributesA(dir.Module("a.txt").c_str()), INVALID_FILE_ATTRIBUTES);

  // Limited to reads on paths containing "b.txt". Both opens below go through, and only the read
  // on b fails, which shows that a handle's reads are matched by the path it was opened with.
  CFault readsOfB;
  readsOfB.m_call = CFsCall::kRead;
  readsOfB.m_strPathPart = "b.txt";
  readsOfB.m_nError = EIO;
  faulty.AddFault(readsOfB);
  HANDLE a = Open(dir.Module("a.txt"), GENERIC_READ, OPEN_EXISTING);
  HANDLE b = Open(dir.Module("b.txt"), GENERIC_READ, OPEN_EXISTING);
  char byte;
  DWORD got = 0;
  EXPECT_TRUE(ReadFile(a, &byte, 1, &got, nullptr));
  EXPECT_FALSE(ReadFile(b, &byte, 1, &got, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE);
  CloseHandle(a);
  CloseHandle(b);

  // No path is set, so a delete of any file matches. The first two attempts fail and the third
  // reaches the real file system.
  CFault twice;
  twice.m_call = CFsCall::kDelete;
  twice.m_nTimes = 2;
  twice.m_nError = EBUSY;
  faulty.AddFault(twice);
  EXPECT_FALSE(DeleteFileA(dir.Module("a.txt").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_FALSE(DeleteFileA(dir.Module("a.txt").c_str()));
  EXPECT_TRUE(DeleteFileA(dir.Module("a.txt").c_str()));
  // One attribute query, one read and two deletes make four; calls that were let through are not
  // counted.
  EXPECT_EQ(faulty.FailureCount(), 4);
}

}  // namespace
