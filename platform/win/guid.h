// GUIDs: the GUID record and CoCreateGuid, made from random (version 4) UUIDs.
#pragma once

#include "platform/win/win_types.h"

struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};

// Fills guid with a new random GUID. Returns 0 (S_OK), or E_POINTER (0x80004003) for null.
HRESULT CoCreateGuid(GUID* guid);
