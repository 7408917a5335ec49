// GetModuleFileNameA: the module form of the process's executable (null handle) or of the shared
// object that contains the address a module handle stands for.
#pragma once

#include "platform/win/win_types.h"

// The handle of the module that contains address: the base address of the executable or shared
// object, as a Windows module handle is. nullptr when address belongs to no module.
HMODULE ModuleHandleFromAddress(const void* address);
// Copies the module's path. When it does not fit, the buffer receives as much as fits with a
// final zero, the result is size and the last error ERROR_INSUFFICIENT_BUFFER. Otherwise
// returns the length without the zero; 0 with ERROR_MOD_NOT_FOUND for an unknown handle.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
