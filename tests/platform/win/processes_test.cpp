// Processes through the PSAPI table: a real child whose executable is a copy of sleep named
// EXCEL.EXE is found by "excel.exe" ignoring case and killed; a virtual process is listed and
// torn down by its callback; refused rights and stale ids fail.
#include "platform/win/processes.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/win/handles.h"
#include "platform/win/last_error.h"
#include "platform/win/library.h"
#include "platform/win/psapi.h"
#include "platform/win/version.h"
#include "temp_folder.h"

// Checks process listing, opening and termination, for real children and for virtual processes
// that exist as table entries. CPsapi looks its functions up by name in the loaded library and
// searches by executable name, while the tests open and terminate by process id. A real child must
// also be reaped with waitpid by the test that started it. The library and version tests at the
// end change process-wide state and put it back.
extern char** environ;

namespace {

// Finds a process by executable name the way a caller of PSAPI does: ids, first module,
// module file name, compare the part after the last "\" ignoring ASCII case.
struct CPsapi {
  // When the library can't be loaded, the function pointers stay null, so a test can check one of
  // them before searching.
  CPsapi() {
    m_hLib = LoadLibraryA("PSAPI.DLL");
    if (!m_hLib) return;
    m_enumProcesses = reinterpret_cast<PFN_EnumProcesses>(GetProcAddress(m_hLib, "EnumProcesses"));
    m_enumModules =
        reinterpret_cast<PFN_EnumProcessModules>(GetProcAddress(m_hLib, "EnumProcessModules"));
    m_moduleName =
        reinterpret_cast<PFN_GetModuleFileNameExA>(GetProcAddress(m_hLib, "GetModuleFileNameExA"));
  }
  // Gives back the load taken in the constructor, since loads are counted.
  ~CPsapi() {
    if (m_hLib) FreeLibrary(m_hLib);
  }
  // Every process whose executable is called name; other tests may run such processes too.
  std::vector<DWORD> FindAll(const std::string& name) {
    std::vector<DWORD> ids(1024), found;
    DWORD bytes = 0;
    m_enumProcesses(ids.data(), static_cast<DWORD>(ids.size() * sizeof(DWORD)), &bytes);
    // The call reports bytes, not ids: 12 bytes mean 3 ids.
    for (DWORD i = 0; i < bytes / sizeof(DWORD); ++i) {
      HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, ids[i]);
      // A process may have ended since the listing or may refuse these rights, so it is passed
      // over and the search goes on.
      if (!process) continue;
      HMODULE module = nullptr;
      DWORD needed = 0;
      char path[MAX_PATH] = "";
      // If the module can't be read, path stays empty and the process doesn't match a real name.
      if (m_enumModules(process, &module, sizeof module, &needed)) {
        m_moduleName(process, module, path, MAX_PATH);
      }
      CloseHandle(process);
      std::string file = path;
      // Keeps what follows the last backslash, or the whole text if there is none:
      // Z:\proc\virtual\excel.exe gives excel.exe.
      file = file.substr(file.rfind('\\') == std::string::npos ? 0 : file.rfind('\\') + 1);
      if (strcasecmp(file.c_str(), name.c_str()) == 0) found.push_back(ids[i]);
    }
    return found;
  }
  // Looks for one id among the matches, because a name alone could belong to a process started
  // elsewhere.
  bool Sees(const std::string& name, DWORD id) {
    std::vector<DWORD> found = FindAll(name);
    return std::find(found.begin(), found.end(), id) != found.end();
  }
  HMODULE m_hLib = nullptr;
  PFN_EnumProcesses m_enumProcesses = nullptr;
  PFN_EnumProcessModules m_enumModules = nullptr;
  PFN_GetModuleFileNameExA m_moduleName = nullptr;
};

// Returns the child's id, or 0 if it could not be spawned. The child sleeps for 60 seconds, which
// bounds its life if a test stops before killing it.
pid_t StartCopyOfSleep(const std::string& exe) {
  std::filesystem::copy_file("/bin/sleep", exe);
  std::string arg0 = exe, arg1 = "60";
  // argv needs writable strings and a null at the end; arg0 and arg1 own the text and outlive the
  // spawn call.
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  pid_t pid = 0;
  if (::posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ) != 0) return 0;
  return pid;
}

TEST(Processes, FindsARealExcelProcessIgnoringCaseAndKillsIt) {
  CTempFolder dir;
  pid_t child = StartCopyOfSleep(dir.Linux("EXCEL.EXE"));
  ASSERT_GT(child, 0);
  CPsapi psapi;
  ASSERT_NE(psapi.m_enumProcesses, nullptr);
  DWORD found = static_cast<DWORD>(child);
  bool seen = false;
  // Tries up to 100 times with 10 ms between attempts, so about one second of waiting in all.
  for (int attempt = 0; attempt < 100 && !seen; ++attempt) {
    seen = psapi.Sees("excel.exe", found);  // the exec may not have happened yet
    if (!seen) ::usleep(10000);
  }
  ASSERT_TRUE(seen);

  HANDLE queryOnly = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, found);
  ASSERT_NE(queryOnly, nullptr);
  // The handle was opened without PROCESS_TERMINATE, so the child must survive this call; the next
  // part still needs it alive.
  EXPECT_FALSE(TerminateProcess(queryOnly, 293));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseHandle(queryOnly);

  HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, found);
  ASSERT_NE(process, nullptr);
  EXPECT_TRUE(TerminateProcess(process, 293));
  EXPECT_TRUE(CloseHandle(process));
  int status = 0;
  // Waits for the child to die and reaps it. The status shows SIGKILL, so the code 293 does not
  // reach the parent this way.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_FALSE(psapi.Sees("excel.exe", found));
}

TEST(Processes, ZombiesAreNotListed) {
  CTempFolder dir;
  pid_t child = StartCopyOfSleep(dir.Linux("ZOMBIE.EXE"));
  ASSERT_GT(child, 0);
  ::kill(child, SIGKILL);
  ::usleep(50000);  // dead but not reaped
  // The zombie still holds its process id, but opening it fails just as for an id that no process
  // has.
  EXPECT_EQ(OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(child)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  ::waitpid(child, nullptr, 0);
}

TEST(Processes, VirtualProcessIsListedAndTornDownByTerminate) {
  std::vector<UINT> torn;
  // The callback holds a reference to torn, so the vector has to outlive the registration.
  DWORD id = RegisterVirtualProcess("excel.exe", [&torn](UINT code) { torn.push_back(code); });
  CPsapi psapi;
  EXPECT_TRUE(psapi.Sees("EXCEL.EXE", id));

  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id);
  char path[MAX_PATH];
  // A null module asks for the executable itself.
  ASSERT_GT(GetModuleFileNameExA(process, nullptr, path, MAX_PATH), 0u);
  EXPECT_STREQ(path, "Z:\\proc\\virtual\\excel.exe");
  PROCESS_MEMORY_COUNTERS counters;
  EXPECT_TRUE(GetProcessMemoryInfo(process, &counters, sizeof counters));
  CloseHandle(process);

  process = OpenProcess(PROCESS_TERMINATE, FALSE, id);
  ASSERT_NE(process, nullptr);
  EXPECT_TRUE(TerminateProcess(process, 293));
  // The teardown ran once and received the code given to TerminateProcess.
  EXPECT_EQ(torn, std::vector<UINT>{293});
  EXPECT_FALSE(TerminateProcess(process, 293)) << "already gone";
  CloseHandle(process);
  // Termination also removed the entry, so neither a search nor a new open finds the id.
  EXPECT_FALSE(psapi.Sees("excel.exe", id));
  EXPECT_EQ(OpenProcess(PROCESS_TERMINATE, FALSE, id), nullptr);
}

TEST(Processes, UnregisteredVirtualProcessIsGoneWithoutTeardown) {
  bool torn = false;
  DWORD id = RegisterVirtualProcess("excel.exe", [&torn](UINT) { torn = true; });
  // Unregistering drops the entry without running the callback, unlike TerminateProcess.
  UnregisterVirtualProcess(id);
  EXPECT_EQ(OpenProcess(PROCESS_TERMINATE, FALSE, id), nullptr);
  EXPECT_FALSE(torn);
}

TEST(Processes, EnumerationReportsAFullBufferAndOurOwnProcess) {
  DWORD ids[2];
  DWORD bytes = 0;
  ASSERT_TRUE(EnumProcesses(ids, sizeof ids, &bytes));
  // Two ids take 8 bytes. A completely filled buffer can't be told from an exact fit, so a caller
  // has to treat it as too small.
  EXPECT_EQ(bytes, sizeof ids) << "more processes than room: the caller doubles and retries";
  std::vector<DWORD> all(4096);
  ASSERT_TRUE(EnumProcesses(all.data(), static_cast<DWORD>(all.size() * sizeof(DWORD)), &bytes));
  all.resize(bytes / sizeof(DWORD));
  EXPECT_NE(std::find(all.begin(), all.end(), static_cast<DWORD>(::getpid())), all.end());
  EXPECT_FALSE(TerminateProcess(reinterpret_cast<HANDLE>(0x4), 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(Library, BuiltInPsapiHasTheFourFunctionsAndCountsLoads) {
  // Starts from the built-in set, so that the load counts below don't depend on earlier tests.
  ResetBuiltinLibraries();
  for (const char* name : {"PSAPI.DLL", "psapi.dll", "psapi", "C:\\WINDOWS\\system32\\PSAPI.DLL"}) {
    SCOPED_TRACE(name);
    HMODULE lib = LoadLibraryA(name);
    ASSERT_NE(lib, nullptr);
    for (const char* proc :
         {"EnumProcesses", "EnumProcessModules", "GetModuleFileNameExA", "GetProcessMemoryInfo"}) {
      EXPECT_NE(GetProcAddress(lib, proc), nullptr) << proc;
    }
    EXPECT_EQ(GetProcAddress(lib, "enumprocesses"), nullptr);  // export names keep their case
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    // Each spelling refers to the same library, and the load of the previous round has been freed,
    // so the count is 1 every time.
    EXPECT_EQ(LoadCount("PSAPI.DLL"), 1);
    EXPECT_TRUE(FreeLibrary(lib));
  }
  EXPECT_EQ(LoadCount("PSAPI.DLL"), 0);
  EXPECT_EQ(LoadLibraryA("KERNEL99.DLL"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  // Removal ignores case too, and the later reset makes the library loadable again.
  UnregisterBuiltinLibrary("psapi.dll");
  EXPECT_EQ(LoadLibraryA("PSAPI.DLL"), nullptr);
  ResetBuiltinLibraries();
  HMODULE lib = LoadLibraryA("PSAPI.DLL");
  EXPECT_NE(lib, nullptr);
  FreeLibrary(lib);
  // The single load was already given back, so a second free has nothing to release.
  EXPECT_FALSE(FreeLibrary(lib));
}

TEST(Version, ReportsTheNtFamilyUnlessToldOtherwise) {
  // A clear top bit in the result stands for the NT family.
  EXPECT_EQ(GetVersion() & 0x80000000u, 0u);
  // 0xC0000A04 has the top bit set, so masking it with 0x80000000 leaves a non-zero value.
  SetReportedVersion(0xC0000A04u);
  EXPECT_NE(GetVersion() & 0x80000000u, 0u);
  // Zero returns to the default answer, which later tests in this process would otherwise not get.
  SetReportedVersion(0);
  EXPECT_EQ(GetVersion() & 0x80000000u, 0u);
}

}  // namespace
