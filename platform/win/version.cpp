// A fixed version word: 5.1, build 2600.
#include "platform/win/version.h"

#include <atomic>

namespace {
// Comes to 0x0A280105: build 0x0A28, minor 1, major 5.
constexpr DWORD kDefaultVersion = (2600u << 16) | (1u << 8) | 5u;
// Zero means no override, so zero itself can never be reported.
std::atomic<DWORD> g_dwReported{0};
}  // namespace

DWORD GetVersion() {
  DWORD reported = g_dwReported.load();
  return reported != 0 ? reported : kDefaultVersion;
}

void SetReportedVersion(DWORD version) { g_dwReported.store(version); }
