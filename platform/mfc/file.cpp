// CFile over the Win32-style file calls of platform/win; errors become CFileException with the
// system's error code and the file's name.
#include "platform/mfc/file.h"

#include <cstring>

#include "platform/win/files.h"
#include "platform/win/full_path.h"
#include "platform/win/handles.h"
#include "platform/win/last_error.h"

namespace {

// An open file is one system handle plus its full name, and failed calls on it turn into
// exceptions carrying both the system's code and a portable cause. Open translates the flags,
// stores handle and name only on success, and reports failure through its return value, while the
// constructor, reading, writing, seeking and Close throw. An invalid handle marks the closed
// state, which Close and Abort both restore. The status queries return FALSE on failure instead of
// throwing.
std::string Describe(int cause, LONG osError, const CString& fileName) {
  std::string text = "file error " + std::to_string(cause);
  // -1 stands for a failure without a system code, such as the short write in CFile::Write.
  if (osError != -1) text += " (system error " + std::to_string(osError) + ")";
  if (!fileName.IsEmpty()) text += ": " + fileName.str();
  return text;
}

DWORD AccessOf(UINT flags) {
  // The low two bits are one field, not separate flags; any value other than the two named means
  // reading.
  switch (flags & 0x3) {
    case CFile::modeWrite:
      return GENERIC_WRITE;
    case CFile::modeReadWrite:
      return GENERIC_READ | GENERIC_WRITE;
    default:
      return GENERIC_READ;
  }
}

DWORD DispositionOf(UINT flags) {
  // modeNoTruncate counts only together with modeCreate: both open an existing file with its
  // content kept, modeCreate alone empties it.
  if (!(flags & CFile::modeCreate)) return OPEN_EXISTING;
  return (flags & CFile::modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
}

CString FullPathOf(LPCSTR fileName) {
  char buffer[MAX_PATH];
  DWORD length = GetFullPathNameA(fileName, MAX_PATH, buffer, nullptr);
  // For a path that does not fit, the call returns the size it needs, so a length of MAX_PATH or
  // more means buffer holds no path and the given name is kept.
  return length > 0 && length < MAX_PATH ? CString(buffer) : CString(fileName);
}

CTime TimeOf(const FILETIME& time) {
  // An all-zero time means none was recorded; converted, it would become a date in 1601, far below
  // zero in Unix seconds.
  if (time.dwLowDateTime == 0 && time.dwHighDateTime == 0) return CTime();
  return CTime(static_cast<std::time_t>(UnixSecondsFromFileTime(time)));
}

}  // namespace

CFileException::CFileException(int cause, LONG osError, const CString& fileName)
    : std::runtime_error(Describe(cause, osError, fileName)),
      m_cause(cause),
      m_lOsError(osError),
      m_strFileName(fileName) {}

int CFileException::OsErrorToException(LONG osError) {
  // Several system codes share one cause, so code that must tell them apart has to use the stored
  // system code.
  switch (static_cast<DWORD>(osError)) {
    case ERROR_SUCCESS:
      return none;
    case ERROR_FILE_NOT_FOUND:
      return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
      return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return accessDenied;
    case ERROR_INVALID_HANDLE:
      return invalidFile;
    case ERROR_NEGATIVE_SEEK:
      return badSeek;
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
      return hardIO;
    case ERROR_SHARING_VIOLATION:
      return sharingViolation;
    case ERROR_DISK_FULL:
      return diskFull;
    case ERROR_HANDLE_EOF:
      return endOfFile;
    default:
      return genericException;
  }
}

void CFileException::ThrowOsError(LONG osError, const CString& fileName) {
  throw CFileException(OsErrorToException(osError), osError, fileName);
}

CFile::CFile(LPCSTR fileName, UINT openFlags) {
  CFileException error;
  if (!Open(fileName, openFlags, &error)) throw error;
}

// Abort rather than Close, because an exception leaving a destructor would end the program.
CFile::~CFile() { Abort(); }

BOOL CFile::Open(LPCSTR fileName, UINT openFlags, CFileException* error) {
  // A file still open is dropped first, with errors ignored, and stays closed even if the new open
  // fails.
  Abort();
  if (!fileName) {
    if (error)
      *error = CFileException(CFileException::badPath, static_cast<LONG>(ERROR_INVALID_PARAMETER));
    return FALSE;
  }
  CString fullName = FullPathOf(fileName);
  // Any share mode other than shareDenyNone asks for no sharing at all.
  DWORD share = (openFlags & 0x70) == shareDenyNone ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0;
  HANDLE handle = CreateFileA(fileName, AccessOf(openFlags), share, nullptr,
                              DispositionOf(openFlags), 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    if (error) {
      // Fetched before the exception is built, since later calls could replace the last error.
      LONG osError = static_cast<LONG>(GetLastError());
      *error = CFileException(CFileException::OsErrorToException(osError), osError, fullName);
    }
    return FALSE;
  }
  m_hFile = handle;
  m_strFileName = fullName;
  return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
  if (count == 0) return 0;
  DWORD read = 0;
  if (!ReadFile(m_hFile, buffer, count, &read, nullptr)) {
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
  }
  // Fewer bytes than asked is no error; 0 for a nonzero count means the end of the file.
  return read;
}

void CFile::Write(const void* buffer, UINT count) {
  if (count == 0) return;
  DWORD written = 0;
  if (!WriteFile(m_hFile, buffer, count, &written, nullptr)) {
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
  }
  // The system reported success here, so there is no code to pass on, and a short write is taken
  // as a full disk.
  if (written != count) throw CFileException(CFileException::diskFull, -1, m_strFileName);
}

LONG CFile::Seek(LONG offset, UINT from) {
  DWORD position = SetFilePointer(m_hFile, offset, nullptr, from);
  // The failure value is also a possible position, 0xFFFFFFFF, so only the last error tells the
  // two apart. GetPosition, GetLength and SetLength test the same way.
  if (position == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) {
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
  }
  return static_cast<LONG>(position);
}

DWORD CFile::GetPosition() const {
  // Moving by 0 from the current place reports the position without changing it.
  DWORD position = SetFilePointer(m_hFile, 0, nullptr, FILE_CURRENT);
  if (position == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) {
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
  }
  return position;
}

DWORD CFile::GetLength() const {
  DWORD length = GetFileSize(m_hFile, nullptr);
  if (length == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) {
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
  }
  return length;
}

void CFile::SetLength(DWORD newLength) {
  // With a high part given, the low part is read as unsigned. Without it, a length of 0x80000000
  // would count as a negative distance.
  LONG high = 0;
  DWORD position = SetFilePointer(m_hFile, static_cast<LONG>(newLength), &high, FILE_BEGIN);
  if (position == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) {
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
  }
  // Cuts or extends the file at the position just set, so the position is left at the new end.
  if (!SetEndOfFile(m_hFile)) {
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
  }
}

void CFile::Close() {
  if (m_hFile == INVALID_HANDLE_VALUE) return;
  BOOL closed = CloseHandle(m_hFile);
  LONG osError = closed ? 0 : static_cast<LONG>(GetLastError());
  // Handle and name are cleared before the throw, so a failed Close still leaves the object closed
  // and the destructor does not close the handle again. The copy keeps the name for the message.
  CString name = m_strFileName;
  m_hFile = INVALID_HANDLE_VALUE;
  m_strFileName.Empty();
  if (!closed) CFileException::ThrowOsError(osError, name);
}

void CFile::Abort() {
  if (m_hFile == INVALID_HANDLE_VALUE) return;
  CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
  m_strFileName.Empty();
}

CString CFile::GetFileName() const {
  // The search skips double-byte characters, so a trail byte equal to '\' does not cut the name.
  // Without any separator the whole name is returned.
  int slash = m_strFileName.ReverseFind('\\');
  return slash < 0 ? m_strFileName : m_strFileName.Mid(slash + 1);
}

BOOL CFile::GetStatus(CFileStatus& status) const {
  if (m_hFile == INVALID_HANDLE_VALUE) return FALSE;
  return GetStatus(m_strFileName, status);
}

BOOL CFile::GetStatus(LPCSTR fileName, CFileStatus& status) {
  // Emptied first, so that after a failure the name is empty; the other fields are then left as
  // they were.
  status.m_szFullName[0] = '\0';
  if (!fileName) return FALSE;
  char fullName[MAX_PATH];
  DWORD length = GetFullPathNameA(fileName, MAX_PATH, fullName, nullptr);
  if (length == 0 || length >= MAX_PATH) return FALSE;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(fileName, GetFileExInfoStandard, &data)) return FALSE;
  // The extra byte is the terminating zero, which length does not count.
  std::memcpy(status.m_szFullName, fullName, length + 1);
  // Only the low eight attribute bits are kept.
  status.m_attribute = static_cast<BYTE>(data.dwFileAttributes & 0xFF);
  status.m_size = static_cast<LONG>(data.nFileSizeLow);
  status.m_ctime = TimeOf(data.ftCreationTime);
  status.m_atime = TimeOf(data.ftLastAccessTime);
  status.m_mtime = TimeOf(data.ftLastWriteTime);
  return TRUE;
}

void CFile::Remove(LPCSTR fileName) {
  if (!DeleteFileA(fileName)) {
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), fileName);
  }
}
