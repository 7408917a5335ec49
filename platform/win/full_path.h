// GetFullPathNameA and the GetShortPathNameA stand-in. Linux has no 8.3 names, so the "short"
// form of an existing path is its canonical absolute module path (links, "." and ".." resolved),
// which makes two spellings of one file compare equal, as short names do on Windows.
#pragma once

#include <string>

#include "platform/win/win_types.h"

// Absolute module form of fileName, resolved lexically against the current folder (the file
// need not exist). Returns the length copied without the zero, or the size needed with it when
// the buffer is too small (buffer untouched), or 0 with the last error.
DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart);
// Canonical form of an existing file or folder. 0 with ERROR_FILE_NOT_FOUND (or
// ERROR_PATH_NOT_FOUND) when it does not exist. longPath and shortPath may be the same buffer.
// Returns as GetFullPathNameA does.
DWORD GetShortPathNameA(LPCSTR longPath, LPSTR shortPath, DWORD bufferLength);

// Copies text into buffer with the Win32 convention for returned strings: the length without
// the zero when it fits, else the size needed with the zero and the buffer left untouched.
DWORD CopyPathResult(const std::string& text, LPSTR buffer, DWORD bufferLength);
