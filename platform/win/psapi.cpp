// The four PSAPI entry points as a built-in library table.
#include "platform/win/psapi.h"

namespace {
// Supplies the named entry points of process inspection as one table, with AsProc erasing each
// signature to FARPROC, so a caller must cast back to the matching PFN_ type before calling.
template <class F>
FARPROC AsProc(F function) {
  return reinterpret_cast<FARPROC>(function);
}
}  // namespace

std::vector<CLibraryExport> PsapiExports() {
  return {
      {"EnumProcesses", AsProc(static_cast<PFN_EnumProcesses>(&EnumProcesses))},
      {"EnumProcessModules", AsProc(static_cast<PFN_EnumProcessModules>(&EnumProcessModules))},
      {"GetModuleFileNameExA",
       AsProc(static_cast<PFN_GetModuleFileNameExA>(&GetModuleFileNameExA))},
      {"GetProcessMemoryInfo",
       AsProc(static_cast<PFN_GetProcessMemoryInfo>(&GetProcessMemoryInfo))},
  };
}
