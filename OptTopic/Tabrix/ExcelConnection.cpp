// Starting, finding, terminating and releasing the spreadsheet instance.
#include "OptTopic/Tabrix/ExcelConnection.h"

#include <set>
#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/mfc/win_app.h"
#include "platform/win/clock.h"
#include "platform/win/handles.h"
#include "platform/win/keyboard.h"
#include "platform/win/library.h"
#include "platform/win/message.h"
#include "platform/win/message_ids.h"
#include "platform/win/processes.h"
#include "platform/win/psapi.h"
#include "platform/win/version.h"
#include "platform/win/window.h"
#include "platform/win/window_focus.h"

namespace {

// Starts the spreadsheet by automation, remembers its main window, and later quits it or
// terminates its processes. ConnectExcel sets the dispatch pointer, window handle and connected
// flag that ReleaseExcel depends on. The process search takes a fresh list of ids on each call and
// compares executable names, so termination reaches every excel.exe it can open, including one the
// user started.
constexpr UINT kTerminateExitCode = 293;
// Termination completes asynchronously, so the pause gives the process time to disappear before
// the next listing.
constexpr DWORD kKillWaitMs = 500;
// A process that survives termination would be found on every pass; the loop skips ids it has
// already tried and gives up after this many passes in any case.
constexpr int kMaxKillPasses = 256;
// EnumProcesses' buffer doubles while it may be too small; this bounds it (256 Ki ids).
constexpr DWORD kMaxEnumBytes = 1u << 20;

// The part of path after its last "\" (double-byte aware).
CString FileNamePart(const char* path) {
  // Without a backslash ReverseFind gives -1, so Mid(0) keeps the whole text. For
  // "C:\Office\EXCEL.EXE" it gives 9, and Mid(10) leaves "EXCEL.EXE".
  CString text(path);
  return text.Mid(text.ReverseFind('\\') + 1);
}

// The PSAPI functions, loaded at run time.
struct Psapi {
  HMODULE module = nullptr;
  PFN_EnumProcesses enumProcesses = nullptr;
  PFN_EnumProcessModules enumProcessModules = nullptr;
  PFN_GetModuleFileNameExA getModuleFileName = nullptr;
  PFN_GetProcessMemoryInfo getProcessMemoryInfo = nullptr;

  // Succeeds only when the library and all four functions are found. After a failure the
  // destructor still frees a loaded library.
  bool Load() {
    module = LoadLibraryA("PSAPI.DLL");
    if (module == nullptr) return false;
    enumProcesses = reinterpret_cast<PFN_EnumProcesses>(GetProcAddress(module, "EnumProcesses"));
    enumProcessModules =
        reinterpret_cast<PFN_EnumProcessModules>(GetProcAddress(module, "EnumProcessModules"));
    getModuleFileName =
        reinterpret_cast<PFN_GetModuleFileNameExA>(GetProcAddress(module, "GetModuleFileNameExA"));
    getProcessMemoryInfo = reinterpret_cast<PFN_GetProcessMemoryInfo>(
        GetProcAddress(module, "GetProcessMemoryInfo"));
    return enumProcesses && enumProcessModules && getModuleFileName && getProcessMemoryInfo;
  }
  ~Psapi() {
    if (module != nullptr) FreeLibrary(module);
  }
};

bool EnumerateIds(const Psapi& psapi, std::vector<DWORD>& ids) {
  DWORD bytes = 1024;
  for (;;) {
    ids.assign(bytes / sizeof(DWORD), 0);
    DWORD returned = 0;
    if (!psapi.enumProcesses(ids.data(), bytes, &returned)) return false;
    // EnumProcesses does not report a short buffer, so a completely filled one may be truncated.
    // 1024 bytes hold 256 ids; if all 1024 come back, the listing is repeated with 2048.
    if (returned != bytes || bytes >= kMaxEnumBytes) {
      ids.resize(returned / sizeof(DWORD));
      return true;
    }
    bytes *= 2;
  }
}

bool ProcessHasName(const Psapi& psapi, DWORD id, const char* name) {
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id);
  // A process that may not be opened counts as not matching, so the search goes on.
  if (process == nullptr) return false;
  bool match = false;
  HMODULE module = nullptr;
  DWORD needed = 0;
  // Room for one handle is enough, because the first module listed is the executable itself.
  if (psapi.enumProcessModules(process, &module, sizeof module, &needed)) {
    char fileName[MAX_PATH] = {};
    if (psapi.getModuleFileName(process, module, fileName, MAX_PATH) > 0) {
      match = FileNamePart(fileName).CompareNoCase(name) == 0;
    }
  }
  CloseHandle(process);
  return match;
}

DWORD FindProcessSkipping(const char* name, const std::set<DWORD>& skip) {
  if (GetVersion() & 0x80000000u) return 0;  // only the NT family lists processes this way
  Psapi psapi;
  if (!psapi.Load()) return 0;
  std::vector<DWORD> ids;
  if (!EnumerateIds(psapi, ids)) return 0;
  for (DWORD id : ids) {
    // Id 0 is the system's idle process and also this function's "not found" result, so it must
    // never be returned as a match.
    if (id != 0 && skip.count(id) == 0 && ProcessHasName(psapi, id, name)) return id;
  }
  return 0;
}

}  // namespace

BOOL CExcelConnection::ConnectExcel() {
  if (!m_App.CreateDispatch("Excel.Application")) {
    AfxMessageBox("系统没有检测到Excel，请确认本机已正确安装Excel组件!", MB_OK | MB_ICONSTOP);
    return FALSE;
  }
  // The search goes by window class alone and could find another instance's window, which is why
  // the exports call KillStaleExcel before connecting.
  m_hMainWnd = FindWindowA("XLMAIN", nullptr);
  if (m_hMainWnd == nullptr) {
    try {
      m_App.InvokeMethod("Quit");
    } catch (...) {
      // The instance is being discarded; a failing Quit changes nothing.
    }
    m_App.ReleaseDispatch();
    m_bConnected = false;
    return FALSE;
  }
  m_bConnected = true;
  return TRUE;
}

void CExcelConnection::KillStaleExcel() {
  std::set<DWORD> tried;
  for (int pass = 0; pass < kMaxKillPasses; ++pass) {
    DWORD id = FindProcessSkipping("excel.exe", tried);
    if (id == 0) return;
    TerminateProcessById(id);
    // Recorded even if termination failed, so that the next pass moves on to another process.
    tried.insert(id);
    Sleep(kKillWaitMs);
  }
}

void CExcelConnection::ReleaseExcel(HWND savedMainWnd, BOOL terminateProcesses) {
  // A second release does nothing, not even the termination asked for by terminateProcesses.
  if (!m_bConnected) return;
  if (savedMainWnd != nullptr && IsWindow(savedMainWnd)) {
    // Workbooks are closed before Quit, because an unsaved one could make the spreadsheet stop and
    // ask.
    if (m_fnCloseAll) m_fnCloseAll();
    try {
      m_App.InvokeMethod("Quit");
    } catch (...) {
      // An instance that no longer answers is released all the same.
    }
    m_App.ReleaseDispatch();
  }
  m_bConnected = false;
  if (terminateProcesses) KillStaleExcel();
}

void CExcelConnection::CloseExcelPopups(HWND excelWnd, BOOL pressEscape, HWND keepWnd) {
  if (excelWnd == nullptr || !IsWindow(excelWnd)) return;
  if (pressEscape) {
    // Simulated keys go to the foreground window, so the spreadsheet has to be brought forward
    // first.
    SetForegroundWindow(excelWnd);
    keybd_event(VK_ESCAPE, 0, 0, 0);
    keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
  }
  HWND popup = GetLastActivePopup(excelWnd);
  // GetLastActivePopup returns the window itself when it has no popup; without the first test the
  // main window would be closed.
  if (popup != excelWnd && popup != keepWnd) SendMessageA(popup, WM_CLOSE, 0, 0);
}

DWORD CExcelConnection::FindProcessByName(const char* name) {
  return FindProcessSkipping(name, {});
}

void CExcelConnection::TerminateProcessById(DWORD id) {
  HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, id);
  if (process == nullptr) return;
  TerminateProcess(process, kTerminateExitCode);
  CloseHandle(process);
}
