// FILETIME arithmetic and attribute mapping.
#include "platform/win/file_types.h"

namespace {
// Converts between Unix seconds and 100-nanosecond ticks split into two 32-bit halves, and maps
// file information to attribute bits.
constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kUnixEpochTicks = 116444736000000000;  // 1970-01-01 in FILETIME ticks
}  // namespace

FILETIME FileTimeFromUnixSeconds(std::int64_t seconds) {
  std::int64_t ticks = seconds * kTicksPerSecond + kUnixEpochTicks;
  // Times before 1601, below -11644473600 seconds, have no FILETIME and become 0.
  if (ticks < 0) ticks = 0;
  std::uint64_t value = static_cast<std::uint64_t>(ticks);
  return FILETIME{static_cast<DWORD>(value & 0xFFFFFFFFu), static_cast<DWORD>(value >> 32)};
}

std::int64_t UnixSecondsFromFileTime(const FILETIME& time) {
  std::uint64_t value =
      (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  std::int64_t ticks = static_cast<std::int64_t>(value) - kUnixEpochTicks;
  std::int64_t seconds = ticks / kTicksPerSecond;
  // Division truncates toward zero: -15000000 ticks give -1 with remainder -5000000, so the step
  // down makes it -2.
  if (ticks % kTicksPerSecond < 0) --seconds;
  return seconds;
}

DWORD AttributesFromInfo(const CFileInfo& info) {
  DWORD attributes = info.m_bFolder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  if (info.m_bReadOnly) attributes |= FILE_ATTRIBUTE_READONLY;
  if (info.m_bLink) attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
  return attributes;
}
