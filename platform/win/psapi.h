// The export table of the built-in "PSAPI.DLL": EnumProcesses, EnumProcessModules,
// GetModuleFileNameExA and GetProcessMemoryInfo of processes.h, reached by GetProcAddress.
#pragma once

#include <vector>

#include "platform/win/library.h"
#include "platform/win/processes.h"

// The function types a caller casts GetProcAddress's result to.
using PFN_EnumProcesses = BOOL (*)(DWORD*, DWORD, DWORD*);
using PFN_EnumProcessModules = BOOL (*)(HANDLE, HMODULE*, DWORD, DWORD*);
using PFN_GetModuleFileNameExA = DWORD (*)(HANDLE, HMODULE, LPSTR, DWORD);
using PFN_GetProcessMemoryInfo = BOOL (*)(HANDLE, PROCESS_MEMORY_COUNTERS*, DWORD);

std::vector<CLibraryExport> PsapiExports();
