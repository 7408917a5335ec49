// GetTempPathA: the module form of $TMPDIR (default /tmp), always with a final "\".
#pragma once

#include "platform/win/win_types.h"

// Returns the length copied without the zero, or the size needed with it when the buffer is too
// small (buffer untouched).
DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer);
