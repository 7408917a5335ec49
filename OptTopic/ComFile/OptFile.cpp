// COptFile and the folder and trace helpers of the question-data layer, on the Win32-style
// file calls of platform/win.
#include "OptTopic/ComFile/OptFile.h"

#include <cstdio>
#include <string>

#include "platform/mfc/cstring.h"
#include "platform/win/clock.h"
#include "platform/win/files.h"
#include "platform/win/find.h"
#include "platform/win/handles.h"

namespace {

// Wraps a single file handle, where INVALID_HANDLE_VALUE means closed, and adds helpers that trace
// failures and make or remove folder trees. Open stores the handle, and reading, writing and
// seeking then share its one file position, so the order of calls decides where bytes land. Seek,
// SeekToEnd and SetLength do not test the handle, so Open must have succeeded first.
constexpr int kOpenRetries = 20;
constexpr DWORD kRetryPauseMs = 200;
constexpr UINT kCopyBlock = 1024;

}  // namespace

bool COptFile::Open(const char* path, OpenMode mode) {
  // Dropping the old handle first keeps a reused object from leaking it; a failed Open therefore
  // leaves the object closed.
  Close();
  DWORD access = mode == modeRead ? GENERIC_READ : mode == modeCreateWrite ? GENERIC_WRITE : GENERIC_READ | GENERIC_WRITE;
  DWORD disposition = (mode == modeRead || mode == modeReadWrite) ? OPEN_EXISTING : CREATE_ALWAYS;
  m_hFile = CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition, 0, nullptr);
  return IsOpen();
}

bool COptFile::OpenWithRetry(const char* path, OpenMode mode) {
  // The inclusive bound gives 21 attempts and 21 pauses, so a file that never opens blocks the
  // caller for about 4.2 seconds.
  for (int attempt = 0; attempt <= kOpenRetries; ++attempt) {
    if (Open(path, mode)) return true;
    Sleep(kRetryPauseMs);
  }
  return false;
}

void COptFile::Close() {
  if (IsOpen()) CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
}

UINT COptFile::Read(void* buffer, UINT count) {
  DWORD done = 0;
  if (!IsOpen() || !ReadFile(m_hFile, buffer, count, &done, nullptr)) return 0;
  return done;
}

UINT COptFile::Write(const void* buffer, UINT count) {
  DWORD done = 0;
  if (!IsOpen() || count == 0 || !WriteFile(m_hFile, buffer, count, &done, nullptr)) return 0;
  return done;
}

unsigned long long COptFile::Seek(unsigned long long position) {
  // high goes in as the upper half and comes back as the upper half of the new position:
  // 0x100000005 is passed as high 1 and low 5.
  LONG high = static_cast<LONG>(position >> 32);
  DWORD low = SetFilePointer(m_hFile, static_cast<LONG>(position & 0xFFFFFFFFu), &high, FILE_BEGIN);
  return (static_cast<unsigned long long>(static_cast<DWORD>(high)) << 32) | low;
}

unsigned long long COptFile::SeekToEnd() {
  LONG high = 0;
  DWORD low = SetFilePointer(m_hFile, 0, &high, FILE_END);
  return (static_cast<unsigned long long>(static_cast<DWORD>(high)) << 32) | low;
}

unsigned long long COptFile::GetLength() const {
  if (!IsOpen()) return 0;
  DWORD high = 0;
  DWORD low = GetFileSize(m_hFile, &high);
  return (static_cast<unsigned long long>(high) << 32) | low;
}

bool COptFile::SetLength(unsigned long long length) {
  // SetEndOfFile cuts at the current position, so the move must come first.
  Seek(length);
  return SetEndOfFile(m_hFile) != FALSE;
}

unsigned long long COptFile::AppendFrom(COptFile& source, long long length) {
  SeekToEnd();
  unsigned long long total = 0;
  char block[kCopyBlock];
  while (length < 0 || total < static_cast<unsigned long long>(length)) {
    UINT want = kCopyBlock;
    // A length of 2500 is read as 1024, 1024 and 452 bytes.
    if (length >= 0 && static_cast<unsigned long long>(length) - total < want)
      want = static_cast<UINT>(static_cast<unsigned long long>(length) - total);
    UINT got = source.Read(block, want);
    if (got == 0) break;
    total += Write(block, got);
    if (got < want) break;
  }
  return total;
}

void OptTrace(const char* label, const char* source, int number) {
  if (source)
    std::printf("%s (%08d : %s)\n", label, number, source);
  else
    std::printf("%s (0x%08x)\n", label, static_cast<unsigned>(number));
  std::fflush(stdout);
}

bool OptCreatePath(const char* path) {
  CString text(path ? path : "");
  if (text.IsEmpty() || text[text.GetLength() - 1] != '\\') text += '\\';
  if (text.GetLength() <= 3) return false;
  bool handled = false;
  // The search starts past the drive root, so "C:\a\b\" yields "C:\a" and then "C:\a\b", each
  // parent before its child.
  for (int at = text.Find('\\', 3); at >= 0; at = text.Find('\\', at + 1)) {
    CString prefix = text.Left(at);
    DWORD attributes = GetFileAttributesA(prefix);
    bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    if (!folder && !CreateDirectoryA(prefix, nullptr)) return false;
    handled = true;
  }
  return handled;
}

bool OptDeleteTree(const char* folder) {
  CString text(folder ? folder : "");
  if (text.GetLength() < 4) return false;
  if (text[text.GetLength() - 1] != '\\') text += '\\';
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(text + "*", &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      CString name = found.cFileName;
      // Following these two entries would recurse into this folder again or climb to its parent.
      if (name == "." || name == "..") continue;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        OptDeleteTree(text + name);
      else
        DeleteFileA(text + name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  // Fails while anything is left inside, so an entry that could not be deleted above still turns
  // the result false.
  return RemoveDirectoryA(text.Left(text.GetLength() - 1)) != FALSE;
}
