// CFile, CFileException and CFileStatus: binary files by Win32-style handle, with MFC's modes
// and its error behaviour. Open reports failure by its result; Read, Write, Seek, GetLength,
// SetLength and Close throw CFileException (by value; catch it as const CFileException&).
// Share modes are accepted and not enforced (see platform/win/files.h).
// This header must not include anything from OptTopic or platform/excel.
#pragma once

#include <stdexcept>

#include "platform/mfc/cstring.h"
#include "platform/mfc/ctime.h"
#include "platform/win/win_types.h"

class CFileException : public std::runtime_error {
 public:
  enum {
    none = 0,
    genericException = 1,
    fileNotFound = 2,
    badPath = 3,
    tooManyOpenFiles = 4,
    accessDenied = 5,
    invalidFile = 6,
    removeCurrentDir = 7,
    directoryFull = 8,
    badSeek = 9,
    hardIO = 10,
    sharingViolation = 11,
    lockViolation = 12,
    diskFull = 13,
    endOfFile = 14
  };

  explicit CFileException(int cause = none, LONG osError = -1, const CString& fileName = CString());

  // The cause for a Win32 error code.
  static int OsErrorToException(LONG osError);
  [[noreturn]] static void ThrowOsError(LONG osError, const CString& fileName = CString());

  int m_cause;
  LONG m_lOsError;        // the Win32 error, -1 when there was none
  CString m_strFileName;  // the file concerned, when known
};

struct CFileStatus {
  CTime m_ctime;                     // creation (the modification time where the system keeps none)
  CTime m_mtime;                     // last write
  CTime m_atime;                     // last access
  LONG m_size = 0;                   // bytes (low 32 bits)
  BYTE m_attribute = 0;              // CFile::Attribute bits
  char m_szFullName[MAX_PATH] = {};  // absolute module path, zero-terminated
};

class CFile {
 public:
  enum OpenFlags {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000
  };
  enum Attribute {
    normal = 0x00,
    readOnly = 0x01,
    hidden = 0x02,
    system = 0x04,
    volume = 0x08,
    directory = 0x10,
    archive = 0x20
  };
  enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };

  CFile() = default;
  // Opens at once; throws CFileException when that fails.
  CFile(LPCSTR fileName, UINT openFlags);
  // Closes an open file without throwing.
  virtual ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Opens fileName. modeCreate creates or truncates it (with modeNoTruncate an existing file
  // keeps its contents); without modeCreate it must exist. A file already open is closed first.
  // FALSE on failure, with *error (when given) describing why.
  virtual BOOL Open(LPCSTR fileName, UINT openFlags, CFileException* error = nullptr);
  // Bytes read, fewer than count at the end of the file.
  virtual UINT Read(void* buffer, UINT count);
  // Writes all count bytes or throws (diskFull when only part was written).
  virtual void Write(const void* buffer, UINT count);
  // Moves to offset from begin, current or end; returns the new position.
  virtual LONG Seek(LONG offset, UINT from);
  void SeekToBegin() { Seek(0, begin); }
  DWORD SeekToEnd() { return static_cast<DWORD>(Seek(0, end)); }
  virtual DWORD GetPosition() const;
  virtual DWORD GetLength() const;
  // Cuts or extends the file to newLength; the position is then newLength.
  virtual void SetLength(DWORD newLength);
  virtual void Flush() {}
  // Closes the file; throws when the system reports a failure (the file is closed anyway).
  virtual void Close();
  // Closes the file, ignoring failures.
  virtual void Abort();

  // The absolute path the file was opened with, and its file-name part.
  CString GetFilePath() const { return m_strFileName; }
  CString GetFileName() const;
  BOOL GetStatus(CFileStatus& status) const;
  // Status of the file or folder at fileName; FALSE when it does not exist.
  static BOOL GetStatus(LPCSTR fileName, CFileStatus& status);
  // Deletes a file; throws CFileException on failure.
  static void Remove(LPCSTR fileName);

  HANDLE m_hFile = INVALID_HANDLE_VALUE;  // INVALID_HANDLE_VALUE while closed

 protected:
  CString m_strFileName;
};
