// Open files are kernel objects holding a descriptor of the current file system and the access
// they were opened with; reads and writes check that access as Windows does.
#include "platform/win/files.h"

#include <fcntl.h>

#include <cerrno>
#include <memory>
#include <string>

#include "platform/win/file_system.h"
#include "platform/win/handles.h"
#include "platform/win/last_error.h"
#include "platform/win/paths.h"

namespace {

// Implements Win32-style file calls over the replaceable file system. Opening maps the path, turns
// access and disposition into open flags, and keeps the descriptor with its access bits in an
// object behind a handle. Later calls look that object up and pass the descriptor to the file
// system in force at that moment, so it must still be the one that opened the file. Calls that
// take a path need no handle. Errno results are translated into the last error, and the caller
// gets the Win32 failure value.
class CFileObject : public CKernelObject {
 public:
  CFileObject(int fd, DWORD access) : m_nFd(fd), m_dwAccess(access) {}
  bool Close() override {
    int error = CurrentFileSystem().Close(m_nFd);
    if (error != 0) FailWithErrno(error);
    return error == 0;
  }
  int m_nFd;
  DWORD m_dwAccess;
};

CFileObject* FileOf(HANDLE handle) {
  CFileObject* file = LookupHandle<CFileObject>(handle);
  if (!file) SetLastError(ERROR_INVALID_HANDLE);
  return file;
}

// Access and disposition combine independently: read and write with CREATE_ALWAYS gives O_RDWR |
// O_CREAT | O_TRUNC. With neither access bit the file is opened O_RDONLY, but ReadFile still
// refuses it because it checks the stored access.
int OpenFlags(DWORD access, DWORD disposition) {
  bool read = (access & GENERIC_READ) != 0;
  bool write = (access & GENERIC_WRITE) != 0;
  int flags = read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
  switch (disposition) {
    case CREATE_NEW:
      return flags | O_CREAT | O_EXCL;
    case CREATE_ALWAYS:
      return flags | O_CREAT | O_TRUNC;
    case OPEN_ALWAYS:
      return flags | O_CREAT;
    case TRUNCATE_EXISTING:
      return flags | O_TRUNC;
    default:
      return flags;
  }
}

bool ValidDisposition(DWORD disposition, DWORD access) {
  // The dispositions run from 1 to 5 without gaps, so 0 and 6 fail the range test alone.
  if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) return false;
  return disposition != TRUNCATE_EXISTING || (access & GENERIC_WRITE) != 0;
}

DWORD CreateError(int error, int flags) {
  if (error == EEXIST) return ERROR_FILE_EXISTS;
  // With O_CREAT a missing file would have been created, so ENOENT points to a missing folder in
  // the path.
  if (error == ENOENT && (flags & O_CREAT)) return ERROR_PATH_NOT_FOUND;
  return Win32ErrorFromErrno(error);
}

bool StatusOf(LPCSTR fileName, CFileInfo* info) {
  std::string path;
  if (!MapPathArgument(fileName, &path)) return false;
  int error = CurrentFileSystem().Status(path, info);
  if (error != 0) FailWithErrno(error);
  return error == 0;
}

}  // namespace

HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD /*shareMode*/,
                   LPSECURITY_ATTRIBUTES /*securityAttributes*/, DWORD creationDisposition,
                   DWORD /*flagsAndAttributes*/, HANDLE /*templateFile*/) {
  std::string path;
  if (!MapPathArgument(fileName, &path)) return INVALID_HANDLE_VALUE;
  if (!ValidDisposition(creationDisposition, desiredAccess)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  IFileSystem& fs = CurrentFileSystem();
  CFileInfo info;
  // Asked before Open, which may create the file and so hide that it was new. A failed status
  // counts as not existing.
  bool existed = fs.Status(path, &info) == 0;
  int flags = OpenFlags(desiredAccess, creationDisposition);
  int fd = -1;
  if (int error = fs.Open(path, flags, &fd)) {
    SetLastError(CreateError(error, flags));
    return INVALID_HANDLE_VALUE;
  }
  HANDLE handle = InsertHandle(std::make_unique<CFileObject>(fd, desiredAccess));
  bool reportsExisting = creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS;
  // Set even on success: opening an existing file with OPEN_ALWAYS returns a usable handle and
  // ERROR_ALREADY_EXISTS, which is information and not a failure. It comes after InsertHandle so
  // that nothing there overwrites it.
  SetLastError(reportsExisting && existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

BOOL ReadFile(HANDLE handle, void* buffer, DWORD toRead, DWORD* read, LPOVERLAPPED) {
  if (read) *read = 0;
  CFileObject* file = FileOf(handle);
  if (!file) return FALSE;
  if (!(file->m_dwAccess & GENERIC_READ)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // A null buffer is accepted when no bytes are asked for.
  if (!buffer && toRead > 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::size_t done = 0;
  if (int error = CurrentFileSystem().Read(file->m_nFd, buffer, toRead, &done)) {
    return FailWithErrno(error);
  }
  // Reaching the end is success: 5 bytes asked with 2 left gives TRUE and 2, and the next call
  // gives TRUE and 0.
  if (read) *read = static_cast<DWORD>(done);
  return TRUE;
}

BOOL WriteFile(HANDLE handle, const void* buffer, DWORD toWrite, DWORD* written, LPOVERLAPPED) {
  if (written) *written = 0;
  CFileObject* file = FileOf(handle);
  if (!file) return FALSE;
  if (!(file->m_dwAccess & GENERIC_WRITE)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!buffer && toWrite > 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::size_t done = 0;
  int error = CurrentFileSystem().Write(file->m_nFd, buffer, toWrite, &done);
  // Stored before the error test: if the disk fills after 4096 of 10000 bytes, the caller gets
  // FALSE and 4096.
  if (written) *written = static_cast<DWORD>(done);
  if (error != 0) return FailWithErrno(error);
  return TRUE;
}

// Works out the absolute target itself and then seeks with SEEK_SET, so a target before the start
// is caught while the file pointer is still where it was.
DWORD SetFilePointer(HANDLE handle, LONG distance, LONG* distanceHigh, DWORD moveMethod) {
  CFileObject* file = FileOf(handle);
  if (!file) return INVALID_SET_FILE_POINTER;
  if (moveMethod > FILE_END) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  // Without a high half the signed 32-bit distance is widened, so -1 stays -1.
  std::int64_t offset = distance;
  if (distanceHigh) {
    // The low half goes through DWORD first, since sign extension of -1 would overwrite the high
    // half. High 1 and low -1 give 0x1FFFFFFFF, or 8589934591.
    std::uint64_t both = (static_cast<std::uint64_t>(static_cast<DWORD>(*distanceHigh)) << 32) |
                         static_cast<DWORD>(distance);
    offset = static_cast<std::int64_t>(both);
  }
  IFileSystem& fs = CurrentFileSystem();
  std::int64_t base = 0;
  int error = 0;
  if (moveMethod == FILE_CURRENT) error = fs.Seek(file->m_nFd, 0, SEEK_CUR, &base);
  if (moveMethod == FILE_END) {
    std::uint64_t length = 0;
    error = fs.Length(file->m_nFd, &length);
    base = static_cast<std::int64_t>(length);
  }
  if (error != 0) {
    FailWithErrno(error);
    return INVALID_SET_FILE_POINTER;
  }
  // From the end of a 10-byte file, -10 lands on 0 and is allowed; -11 gives -1 and is refused.
  if (offset < 0 && base + offset < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  std::int64_t position = 0;
  if (int seekError = fs.Seek(file->m_nFd, base + offset, SEEK_SET, &position)) {
    FailWithErrno(seekError);
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(position) >> 32);
  // A low half that equals INVALID_SET_FILE_POINTER is told apart by the last error.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(static_cast<std::uint64_t>(position) & 0xFFFFFFFFu);
}

DWORD GetFileSize(HANDLE handle, DWORD* sizeHigh) {
  CFileObject* file = FileOf(handle);
  if (!file) return INVALID_FILE_SIZE;
  std::uint64_t length = 0;
  if (int error = CurrentFileSystem().Length(file->m_nFd, &length)) {
    FailWithErrno(error);
    return INVALID_FILE_SIZE;
  }
  if (sizeHigh) *sizeHigh = static_cast<DWORD>(length >> 32);
  // A file of 4294967295 bytes has a low half equal to INVALID_FILE_SIZE; the last error shows
  // that the call succeeded.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(length & 0xFFFFFFFFu);
}

// Cuts or extends the file to the current position: at 100 in a 40-byte file, it grows to 100
// bytes.
BOOL SetEndOfFile(HANDLE handle) {
  CFileObject* file = FileOf(handle);
  if (!file) return FALSE;
  if (!(file->m_dwAccess & GENERIC_WRITE)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  IFileSystem& fs = CurrentFileSystem();
  std::int64_t position = 0;
  // A move of 0 from the current position only asks where the pointer is.
  if (int error = fs.Seek(file->m_nFd, 0, SEEK_CUR, &position)) return FailWithErrno(error);
  if (int error = fs.SetLength(file->m_nFd, static_cast<std::uint64_t>(position))) {
    return FailWithErrno(error);
  }
  return TRUE;
}

BOOL DeleteFileA(LPCSTR fileName) {
  std::string path;
  if (!MapPathArgument(fileName, &path)) return FALSE;
  if (int error = CurrentFileSystem().Delete(path)) return FailWithErrno(error);
  return TRUE;
}

BOOL CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists) {
  std::string from, to;
  if (!MapPathArgument(existingFileName, &from) || !MapPathArgument(newFileName, &to)) {
    return FALSE;
  }
  // The flag is inverted: failIfExists means no overwriting, and an existing target then comes
  // back as EEXIST.
  if (int error = CurrentFileSystem().Copy(from, to, !failIfExists)) {
    SetLastError(error == EEXIST ? ERROR_FILE_EXISTS : Win32ErrorFromErrno(error));
    return FALSE;
  }
  return TRUE;
}

BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags) {
  std::string from, to;
  if (!MapPathArgument(existingFileName, &from) || !MapPathArgument(newFileName, &to)) {
    return FALSE;
  }
  CFileInfo existing;
  if (!(flags & MOVEFILE_REPLACE_EXISTING) && CurrentFileSystem().Status(to, &existing) == 0) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  if (int error = CurrentFileSystem().Rename(from, to)) return FailWithErrno(error);
  return TRUE;
}

BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES) {
  std::string path;
  if (!MapPathArgument(pathName, &path)) return FALSE;
  if (int error = CurrentFileSystem().CreateFolder(path)) {
    // The folder itself is not expected to exist yet, so ENOENT means that a folder above it is
    // missing.
    SetLastError(error == ENOENT ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(error));
    return FALSE;
  }
  return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR pathName) {
  std::string path;
  if (!MapPathArgument(pathName, &path)) return FALSE;
  if (int error = CurrentFileSystem().RemoveFolder(path)) {
    // ENOTDIR arises when the path names a file, and is reported as ERROR_DIRECTORY.
    SetLastError(error == ENOTDIR ? ERROR_DIRECTORY : Win32ErrorFromErrno(error));
    return FALSE;
  }
  return TRUE;
}

DWORD GetFileAttributesA(LPCSTR fileName) {
  CFileInfo info;
  if (!StatusOf(fileName, &info)) return INVALID_FILE_ATTRIBUTES;
  return AttributesFromInfo(info);
}

BOOL GetFileAttributesExA(LPCSTR fileName, GET_FILEEX_INFO_LEVELS level, void* information) {
  // Just one level is supported, and the caller's structure is left untouched unless the status
  // call succeeds.
  if (level != GetFileExInfoStandard || !information) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  CFileInfo info;
  if (!StatusOf(fileName, &info)) return FALSE;
  auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(information);
  data->dwFileAttributes = AttributesFromInfo(info);
  data->ftCreationTime = FileTimeFromUnixSeconds(info.m_tCreation);
  data->ftLastAccessTime = FileTimeFromUnixSeconds(info.m_tAccessed);
  data->ftLastWriteTime = FileTimeFromUnixSeconds(info.m_tModified);
  // A size of 5368709120 bytes splits into high 1 and low 1073741824.
  data->nFileSizeHigh = static_cast<DWORD>(info.m_nSize >> 32);
  data->nFileSizeLow = static_cast<DWORD>(info.m_nSize & 0xFFFFFFFFu);
  return TRUE;
}
