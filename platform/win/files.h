// Win32-style file and folder calls: CreateFileA and the calls on its handle, delete, copy,
// folders and attributes. Every call maps its path (paths.h) and goes through the current
// file system (file_system.h). Share modes are accepted but not enforced: Linux has no
// mandatory sharing, and nothing here relies on being locked out.
#pragma once

#include "platform/win/file_types.h"
#include "platform/win/win_types.h"

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD FILE_SHARE_READ = 0x00000001;
constexpr DWORD FILE_SHARE_WRITE = 0x00000002;
constexpr DWORD FILE_SHARE_DELETE = 0x00000004;

constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;

constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;

using LPSECURITY_ATTRIBUTES = void*;
using LPOVERLAPPED = void*;

// Opens or creates a file. INVALID_HANDLE_VALUE and the last error on failure; a folder cannot
// be opened (ERROR_ACCESS_DENIED). CREATE_ALWAYS and OPEN_ALWAYS set ERROR_ALREADY_EXISTS when
// the file was there.
HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode,
                   LPSECURITY_ATTRIBUTES securityAttributes, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);
// Reads up to toRead bytes; *read is 0 at the end of the file (success, as in Windows).
BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* written,
               LPOVERLAPPED overlapped);
// Moves the file pointer. With distanceHigh, the distance is the 64-bit value of both halves
// and the new position's high half is stored back. A position before the start fails
// (ERROR_NEGATIVE_SEEK). Returns the low half of the new position or INVALID_SET_FILE_POINTER.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod);
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh);
// Cuts or extends the file to the current position.
BOOL SetEndOfFile(HANDLE file);

BOOL DeleteFileA(LPCSTR fileName);
// Copies contents, permissions and modification time. With failIfExists an existing
// destination fails with ERROR_FILE_EXISTS; otherwise it is overwritten.
BOOL CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists);
// Renames a file. With MOVEFILE_REPLACE_EXISTING an existing destination is replaced in one step
// (a reader sees the old file or the new one, never a part); without it an existing destination
// fails with ERROR_ALREADY_EXISTS.
constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags);
BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES securityAttributes);
BOOL RemoveDirectoryA(LPCSTR pathName);

DWORD GetFileAttributesA(LPCSTR fileName);

enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard = 0 };
struct WIN32_FILE_ATTRIBUTE_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
};
BOOL GetFileAttributesExA(LPCSTR fileName, GET_FILEEX_INFO_LEVELS level, void* information);
