// Processes: the real ones of /proc and virtual ones that an in-process server registers under
// an executable name (the embedded spreadsheet application is one), behind the PSAPI-style
// calls. A virtual process is torn down by its registrant's callback when it is terminated.
// Zombies (exited, not yet reaped) are not listed: they are no longer running.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/win/win_types.h"

constexpr DWORD PROCESS_TERMINATE = 0x0001;
constexpr DWORD PROCESS_VM_READ = 0x0010;
constexpr DWORD PROCESS_QUERY_INFORMATION = 0x0400;
constexpr DWORD PROCESS_ALL_ACCESS = 0x001FFFFF;

// Registers a virtual process whose executable is exeName (GBK, e.g. "excel.exe"); its module
// path is "Z:\proc\virtual\" + exeName. teardown runs, with the exit code, when the process is
// terminated; the process is unregistered before it runs. Returns the new process id.
DWORD RegisterVirtualProcess(const std::string& exeName, std::function<void(UINT)> teardown);
// Forgets a virtual process without tearing it down (it ended by itself).
void UnregisterVirtualProcess(DWORD processId);

// Fills ids with the ids of real and virtual processes; *bytesReturned is the number of bytes
// used, equal to bytes when the buffer may have been too small.
BOOL EnumProcesses(DWORD* ids, DWORD bytes, DWORD* bytesReturned);
// Opens a process. Real processes need signal rights for PROCESS_TERMINATE
// (ERROR_ACCESS_DENIED otherwise); a missing id gives ERROR_INVALID_PARAMETER. Close the handle
// with CloseHandle.
HANDLE OpenProcess(DWORD desiredAccess, BOOL inheritHandle, DWORD processId);
// Every process has one module, its executable; *bytesNeeded is sizeof(HMODULE).
BOOL EnumProcessModules(HANDLE process, HMODULE* modules, DWORD bytes, DWORD* bytesNeeded);
// Module form of the executable's path ("Z:\usr\bin\sleep"), or only its name when the system
// does not reveal the path. Returns the length copied (truncated to size - 1), 0 on failure.
DWORD GetModuleFileNameExA(HANDLE process, HMODULE module, LPSTR fileName, DWORD size);
// Real process: SIGKILL. Virtual process: the teardown callback. FALSE with
// ERROR_ACCESS_DENIED when the handle lacks PROCESS_TERMINATE or the system refuses.
BOOL TerminateProcess(HANDLE process, UINT exitCode);

struct PROCESS_MEMORY_COUNTERS {
  DWORD cb;
  DWORD PageFaultCount;
  std::size_t PeakWorkingSetSize;
  std::size_t WorkingSetSize;
  std::size_t QuotaPeakPagedPoolUsage;
  std::size_t QuotaPagedPoolUsage;
  std::size_t QuotaPeakNonPagedPoolUsage;
  std::size_t QuotaNonPagedPoolUsage;
  std::size_t PagefileUsage;
  std::size_t PeakPagefileUsage;
};
// Resident and virtual sizes from /proc/<pid>/statm (zeros for a virtual process).
BOOL GetProcessMemoryInfo(HANDLE process, PROCESS_MEMORY_COUNTERS* counters, DWORD cb);
