// Real processes are read from /proc each time; virtual ones live in a table. Virtual ids are
// above the largest Linux pid (2^22), so the two never collide.
#include "platform/win/processes.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/win/handles.h"
#include "platform/win/last_error.h"
#include "platform/win/paths.h"

namespace {

// Offers one set of process calls over two kinds of process: real ones looked up in /proc and
// virtual ones registered in a table with a teardown callback. The id alone decides which kind is
// meant. OpenProcess stores the id and the requested access in a handle object, and the later
// calls look the process up again by that id, so a handle can outlast its process. The table's
// mutex guards the virtual entries and is released before a callback runs.
constexpr DWORD kFirstVirtualId = 0x40000000;
// GetModuleFileNameExA puts this before the name of a virtual process, so "a.exe" is reported as
// "Z:\proc\virtual\a.exe".
const char kVirtualFolder[] = "Z:\\proc\\virtual\\";

// The callback may be empty; ending the process then just removes its entry.
struct CVirtualProcess {
  std::string m_strExeName;
  std::function<void(UINT)> m_teardown;
};

struct CVirtualTable {
  std::mutex m_mutex;
  DWORD m_dwNext = kFirstVirtualId;
  std::map<DWORD, CVirtualProcess> m_processes;
};

CVirtualTable& Virtuals() {
  static CVirtualTable table;
  return table;
}

bool IsVirtualId(DWORD id) { return id >= kFirstVirtualId; }

// The name is copied while the lock is held, because the entry may be erased as soon as it is
// released. exeName may be null when only existence matters.
bool VirtualExists(DWORD id, std::string* exeName) {
  CVirtualTable& table = Virtuals();
  std::lock_guard<std::mutex> lock(table.m_mutex);
  auto it = table.m_processes.find(id);
  if (it == table.m_processes.end()) return false;
  if (exeName) *exeName = it->second.m_strExeName;
  return true;
}

std::string ProcFile(DWORD pid, const char* name) {
  return "/proc/" + std::to_string(pid) + "/" + name;
}

// The state letter of /proc/<pid>/stat (after the parenthesised name), or 0 when unreadable.
char RealState(DWORD pid) {
  std::ifstream in(ProcFile(pid, "stat"));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The name may itself contain parentheses and spaces, so the last ')' marks its end. In "42 (my
  // app) S 1" the state letter S stands two characters after it.
  std::size_t close = text.rfind(')');
  if (close == std::string::npos || close + 2 >= text.size()) return 0;
  return text[close + 2];
}

bool RealRunning(DWORD pid) {
  char state = RealState(pid);
  // A zombie (Z) has ended but keeps its /proc entry until its parent collects it, so the
  // existence of the entry does not prove that it runs.
  return state != 0 && state != 'Z' && state != 'X';
}

// Module-form path of the executable, or its bare name when the link is not readable.
bool RealExePath(DWORD pid, std::string* path) {
  char buffer[4096];
  ssize_t length = ::readlink(ProcFile(pid, "exe").c_str(), buffer, sizeof buffer - 1);
  if (length > 0) {
    std::string target(buffer, static_cast<std::size_t>(length));
    const std::string deleted = " (deleted)";
    if (target.size() > deleted.size() &&
        target.compare(target.size() - deleted.size(), deleted.size(), deleted) == 0) {
      target.resize(target.size() - deleted.size());
    }
    return LinuxToModulePath(target, path);
  }
  std::ifstream in(ProcFile(pid, "comm"));
  std::string name;
  if (!std::getline(in, name) || name.empty()) return false;
  return LinuxToModulePath(name, path);
}

std::vector<DWORD> RealIds() {
  std::vector<DWORD> ids;
  DIR* dir = ::opendir("/proc");
  if (!dir) return ids;
  while (struct dirent* entry = ::readdir(dir)) {
    char* end = nullptr;
    unsigned long pid = std::strtoul(entry->d_name, &end, 10);
    // Entries such as "self" have no leading digits and ones such as "12x" have characters left
    // over; only names that are entirely a number are processes.
    if (end == entry->d_name || *end != '\0' || pid == 0) continue;
    if (RealRunning(static_cast<DWORD>(pid))) ids.push_back(static_cast<DWORD>(pid));
  }
  ::closedir(dir);
  return ids;
}

// Remembers which process was opened and with which rights. It holds nothing of the process
// itself, so closing the handle does not affect it.
class CProcessObject : public CKernelObject {
 public:
  CProcessObject(DWORD id, DWORD access) : m_dwId(id), m_dwAccess(access) {}
  DWORD m_dwId;
  DWORD m_dwAccess;
};

// Sets the last error itself, so callers just return their failure value on nullptr.
CProcessObject* ProcessOf(HANDLE handle) {
  CProcessObject* process = LookupHandle<CProcessObject>(handle);
  if (!process) SetLastError(ERROR_INVALID_HANDLE);
  return process;
}

// The module handle that stands for a process's executable.
HMODULE ExeModule(DWORD id) {
  // The final 1 keeps the handle from being null, and the shift keeps ids distinct: id 5 gives
  // 0x51. The id is widened before the shift because virtual ids would lose their top bits in 32.
  return reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(id) << 4 | 1);
}

BOOL TerminateVirtual(DWORD id, UINT exitCode) {
  std::function<void(UINT)> teardown;
  {
    CVirtualTable& table = Virtuals();
    std::lock_guard<std::mutex> lock(table.m_mutex);
    auto it = table.m_processes.find(id);
    if (it == table.m_processes.end()) {
      SetLastError(ERROR_ACCESS_DENIED);  // it has already ended
      return FALSE;
    }
    // The callback is moved out and the entry erased under the lock, then called after it. It may
    // therefore call UnregisterVirtualProcess, which takes the same mutex, and of two threads
    // ending the same process only one finds the entry and runs it.
    teardown = std::move(it->second.m_teardown);
    table.m_processes.erase(it);
  }
  if (teardown) teardown(exitCode);
  return TRUE;
}

}  // namespace

DWORD RegisterVirtualProcess(const std::string& exeName, std::function<void(UINT)> teardown) {
  CVirtualTable& table = Virtuals();
  std::lock_guard<std::mutex> lock(table.m_mutex);
  DWORD id = table.m_dwNext;
  // Ids go up in steps of 4: 0x40000000, 0x40000004 and so on. An ended process does not give its
  // id back.
  table.m_dwNext += 4;
  table.m_processes[id] = CVirtualProcess{exeName, std::move(teardown)};
  return id;
}

// For a process that ends by itself: the entry goes without its callback being run, and an unknown
// id is ignored.
void UnregisterVirtualProcess(DWORD processId) {
  CVirtualTable& table = Virtuals();
  std::lock_guard<std::mutex> lock(table.m_mutex);
  table.m_processes.erase(processId);
}

BOOL EnumProcesses(DWORD* ids, DWORD bytes, DWORD* bytesReturned) {
  if (!ids || !bytesReturned) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<DWORD> all = RealIds();
  {
    CVirtualTable& table = Virtuals();
    std::lock_guard<std::mutex> lock(table.m_mutex);
    for (const auto& entry : table.m_processes) all.push_back(entry.first);
  }
  // Only whole ids are stored: 10 bytes have room for two. A list that is cut still succeeds, so a
  // caller that gets its buffer back full should try a larger one.
  std::size_t room = bytes / sizeof(DWORD);
  std::size_t count = all.size() < room ? all.size() : room;
  std::memcpy(ids, all.data(), count * sizeof(DWORD));
  *bytesReturned = static_cast<DWORD>(count * sizeof(DWORD));
  return TRUE;
}

HANDLE OpenProcess(DWORD desiredAccess, BOOL /*inheritHandle*/, DWORD processId) {
  if (IsVirtualId(processId)) {
    if (!VirtualExists(processId, nullptr)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
  } else {
    if (processId == 0 || !RealRunning(processId)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    // Signal 0 sends nothing and only checks whether signalling is permitted. Asking at open time
    // reports a lack of rights here, and only to callers that want to terminate.
    if ((desiredAccess & PROCESS_TERMINATE) && ::kill(static_cast<pid_t>(processId), 0) != 0 &&
        errno == EPERM) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
  }
  return InsertHandle(std::make_unique<CProcessObject>(processId, desiredAccess));
}

BOOL EnumProcessModules(HANDLE process, HMODULE* modules, DWORD bytes, DWORD* bytesNeeded) {
  CProcessObject* object = ProcessOf(process);
  if (!object) return FALSE;
  if (!bytesNeeded) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *bytesNeeded = sizeof(HMODULE);
  // Each process has one module, its executable. The needed size is reported even when the array
  // is null or too small, so a caller can ask for the size first.
  if (modules && bytes >= sizeof(HMODULE)) modules[0] = ExeModule(object->m_dwId);
  return TRUE;
}

DWORD GetModuleFileNameExA(HANDLE process, HMODULE module, LPSTR fileName, DWORD size) {
  CProcessObject* object = ProcessOf(process);
  if (!object) return 0;
  // A null module means the executable as well. Any other value must be the one EnumProcessModules
  // gives for this same process.
  if (module && module != ExeModule(object->m_dwId)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (!fileName || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::string path;
  std::string exeName;
  if (IsVirtualId(object->m_dwId)) {
    if (!VirtualExists(object->m_dwId, &exeName)) {
      SetLastError(ERROR_PARTIAL_COPY);
      return 0;
    }
    path = kVirtualFolder + exeName;
  } else if (!RealExePath(object->m_dwId, &path)) {
    SetLastError(ERROR_PARTIAL_COPY);
    return 0;
  }
  // Leaves a byte for the final zero: a path of 20 bytes in a buffer of 10 is cut to 9 and returns
  // 9. The cut sets no last error, unlike in GetModuleFileNameA.
  std::size_t length = path.size() < size ? path.size() : size - 1;
  std::memcpy(fileName, path.data(), length);
  fileName[length] = '\0';
  return static_cast<DWORD>(length);
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
  CProcessObject* object = ProcessOf(process);
  if (!object) return FALSE;
  // The rights come from OpenProcess, so a handle opened without PROCESS_TERMINATE is refused
  // before either kind of process is touched.
  if (!(object->m_dwAccess & PROCESS_TERMINATE)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (IsVirtualId(object->m_dwId)) return TerminateVirtual(object->m_dwId, exitCode);
  // A Linux exit status cannot be chosen from outside; the process ends by SIGKILL.
  if (::kill(static_cast<pid_t>(object->m_dwId), SIGKILL) != 0) {
    // A process that is already gone gives the same error as a virtual one that has ended.
    SetLastError(errno == ESRCH ? ERROR_ACCESS_DENIED : Win32ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL GetProcessMemoryInfo(HANDLE process, PROCESS_MEMORY_COUNTERS* counters, DWORD cb) {
  CProcessObject* object = ProcessOf(process);
  if (!object) return FALSE;
  if (!counters || cb < sizeof(PROCESS_MEMORY_COUNTERS)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memset(counters, 0, sizeof *counters);
  counters->cb = sizeof *counters;
  // A virtual process has no memory figures of its own and reports zeros with success.
  if (IsVirtualId(object->m_dwId)) return TRUE;
  std::ifstream in(ProcFile(object->m_dwId, "statm"));
  std::size_t pages = 0, resident = 0;
  // The first two numbers are the total and the resident size in pages, so 250 resident pages of
  // 4096 bytes give 1,024,000. There are no peak values among them, so the current ones fill both
  // fields.
  if (!(in >> pages >> resident)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  std::size_t pageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  counters->WorkingSetSize = counters->PeakWorkingSetSize = resident * pageSize;
  counters->PagefileUsage = counters->PeakPagefileUsage = pages * pageSize;
  return TRUE;
}
