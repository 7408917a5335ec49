// Run-time loading of libraries by name: LoadLibraryA / GetProcAddress / FreeLibrary over a
// table of built-in libraries, each a fixed table of exported functions. "PSAPI.DLL" is built in;
// other layers register theirs. Nothing is loaded from disk, so no outside code runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/win_types.h"

// Cast to the export's own type before calling (void (*)() converts to any function type).
using FARPROC = void (*)();

struct CLibraryExport {
  std::string m_strName;
  FARPROC m_pfnProc;
};

// Adds or replaces a built-in library. name is a file name such as "PANEFIT.DLL"; lookups
// ignore case, any folder, and a missing ".dll".
void RegisterBuiltinLibrary(const std::string& name, std::vector<CLibraryExport> exports);
// Removes a built-in library so that loading it fails (tests of a missing library).
void UnregisterBuiltinLibrary(const std::string& name);
// Restores the built-in table to its initial contents.
void ResetBuiltinLibraries();

// Handle of the library, counted per load; nullptr with ERROR_MOD_NOT_FOUND when unknown.
HMODULE LoadLibraryA(LPCSTR fileName);
// The named export; nullptr with ERROR_PROC_NOT_FOUND (or ERROR_INVALID_HANDLE).
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// Drops one load of the library; FALSE with ERROR_INVALID_HANDLE when it is not loaded.
BOOL FreeLibrary(HMODULE module);
// How many loads of the library are outstanding (tests check that every load is freed).
int LoadCount(const std::string& name);
