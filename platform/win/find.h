// File search: FindFirstFileA / FindNextFileA / FindClose over one folder, with '*' and '?'
// in the last component matched ignoring ASCII case. A last component without wildcards is
// looked up exactly. Searches of a folder other than a drive root list "." and ".." first.
#pragma once

#include "platform/win/file_types.h"
#include "platform/win/win_types.h"

struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  char cFileName[MAX_PATH];     // GBK name of the entry, zero-terminated
  char cAlternateFileName[14];  // always empty
};

// Starts a search and fills data with the first entry. INVALID_HANDLE_VALUE with
// ERROR_FILE_NOT_FOUND when nothing matches, ERROR_PATH_NOT_FOUND when the folder is missing.
HANDLE FindFirstFileA(LPCSTR fileName, WIN32_FIND_DATAA* data);
// Next entry; FALSE with ERROR_NO_MORE_FILES after the last.
BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data);
BOOL FindClose(HANDLE find);
