// MessageBeep: there is no sound; each beep is recorded so tests can see that one was made.
#pragma once

#include <vector>

#include "platform/win/win_types.h"

// Records the beep type (MB_OK, MB_ICONHAND, ..., 0xFFFFFFFF for the simple beep).
BOOL MessageBeep(UINT type);
// The beeps recorded since the last clear, oldest first.
std::vector<UINT> GetRecordedBeeps();
void ClearRecordedBeeps();
