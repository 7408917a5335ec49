// File times and attributes as the Win32-style file calls report them, and their conversion
// from what the file system says.
#pragma once

#include <cstdint>

#include "platform/win/file_system.h"
#include "platform/win/win_types.h"

// 100-nanosecond intervals since 1601-01-01 UTC, split in two halves.
struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x00000004;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x00000400;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

FILETIME FileTimeFromUnixSeconds(std::int64_t seconds);
// Whole seconds since 1970, rounding down.
std::int64_t UnixSecondsFromFileTime(const FILETIME& time);
// Folders are FILE_ATTRIBUTE_DIRECTORY, files FILE_ATTRIBUTE_ARCHIVE; either may add READONLY,
// and a symbolic link adds REPARSE_POINT (as a Windows link does), so tree walks can leave it.
DWORD AttributesFromInfo(const CFileInfo& info);
