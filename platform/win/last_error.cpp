// The per-thread last-error code.
#include "platform/win/last_error.h"

namespace {
thread_local DWORD t_dwLastError = ERROR_SUCCESS;
}  // namespace

DWORD GetLastError() { return t_dwLastError; }

void SetLastError(DWORD error) { t_dwLastError = error; }
