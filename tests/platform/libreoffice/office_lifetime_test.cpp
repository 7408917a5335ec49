// The office a connection starts ends with it: by Quit, by closing the spreadsheet's main frame
// and by terminating its process as the module terminates stale spreadsheet processes; its
// objects then fail as disconnected.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "backend_fixture.h"
#include "platform/libreoffice/office_process.h"
#include "platform/win/handles.h"
#include "platform/win/message.h"
#include "platform/win/paths.h"
#include "platform/win/processes.h"
#include "platform/win/window.h"

namespace backend_test {
namespace {

// The office processes this test process started.
std::set<pid_t> OurOffices() {
  std::set<pid_t> offices;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name[0] < '0' || name[0] > '9') continue;
    std::ifstream file(entry.path() / "cmdline", std::ios::binary);
    std::string cmdline((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (OfficeStarterOf(cmdline) == getpid()) offices.insert(std::stoi(name));
  }
  return offices;
}

std::set<HWND> MainFrames() {
  std::set<HWND> frames;
  for (HWND hwnd = FindWindowExA(nullptr, nullptr, "XLMAIN", nullptr); hwnd != nullptr;
       hwnd = FindWindowExA(nullptr, hwnd, "XLMAIN", nullptr)) {
    frames.insert(hwnd);
  }
  return frames;
}

std::set<DWORD> SpreadsheetProcesses() {
  DWORD ids[4096];
  DWORD bytes = 0;
  std::set<DWORD> found;
  if (!EnumProcesses(ids, sizeof ids, &bytes)) return found;
  for (DWORD i = 0; i < bytes / sizeof(DWORD); ++i) {
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, ids[i]);
    if (process == nullptr) continue;
    char name[260] = {};
    HMODULE module = nullptr;
    DWORD needed = 0;
    if (EnumProcessModules(process, &module, sizeof module, &needed) &&
        GetModuleFileNameExA(process, module, name, sizeof name) > 0 &&
        std::strstr(name, "excel.exe") != nullptr) {
      found.insert(ids[i]);
    }
    CloseHandle(process);
  }
  return found;
}

template <class T>
std::set<T> Added(const std::set<T>& before, const std::set<T>& after) {
  std::set<T> added;
  for (const T& item : after) {
    if (before.count(item) == 0) added.insert(item);
  }
  return added;
}

bool AllEnded(const std::set<pid_t>& pids) {
  for (int i = 0; i < 500; ++i) {
    bool running = false;
    for (pid_t pid : pids) running = running || kill(pid, 0) == 0;
    if (!running) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

struct Ending {
  const char* what;
  std::function<void(IDispatch* app, HWND frame, DWORD process)> end;
};

TEST(OfficeLifetime, EachWayOfEndingTheSpreadsheetEndsItsOffice) {
  if (SharedOffice() == nullptr) GTEST_SKIP() << OfficeUnavailableReason();
  const Ending endings[] = {
      {"Quit", [](IDispatch* app, HWND, DWORD) { om_test::Call(app, "Quit"); }},
      {"closing the main frame", [](IDispatch*, HWND frame, DWORD) { SendMessageA(frame, WM_CLOSE, 0, 0); }},
      {"terminating the process",
       [](IDispatch*, HWND, DWORD process) {
         HANDLE handle = OpenProcess(PROCESS_TERMINATE, FALSE, process);
         ASSERT_NE(handle, nullptr);
         TerminateProcess(handle, 293);
         CloseHandle(handle);
       }},
  };
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.what);
    const std::set<pid_t> officesBefore = OurOffices();
    const std::set<HWND> framesBefore = MainFrames();
    const std::set<DWORD> processesBefore = SpreadsheetProcesses();
    CComPtr<IDispatch> app;
    ASSERT_EQ(CreateSpreadsheet(Backend::kLibreOffice, &app), S_OK);
    const std::set<pid_t> offices = Added(officesBefore, OurOffices());
    const std::set<HWND> frames = Added(framesBefore, MainFrames());
    const std::set<DWORD> processes = Added(processesBefore, SpreadsheetProcesses());
    ASSERT_FALSE(offices.empty());
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(processes.size(), 1u);

    ending.end(app, *frames.begin(), *processes.begin());
    EXPECT_TRUE(AllEnded(offices));
    EXPECT_FALSE(IsWindow(*frames.begin()));
    EXPECT_TRUE(Added(processesBefore, SpreadsheetProcesses()).empty());
    try {
      om_test::Get(app, "Workbooks");
      ADD_FAILURE() << "a call to an ended office succeeded";
    } catch (const CDispatchException& e) {
      EXPECT_EQ(e.GetHResult(), RPC_E_DISCONNECTED) << e.ToString();
    }
  }
}

// The module keeps office objects in globals made before the office starts: they are released
// when the process ends, after the runtime that reached the office has been torn down. The
// process must end cleanly, whether the office was quit before or ends with it.
TEST(OfficeLifetime, ObjectsReleasedAsTheProcessEndsLetItEndCleanly) {
  if (SharedOffice() == nullptr) GTEST_SKIP() << OfficeUnavailableReason();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const bool quit : {true, false}) {
    SCOPED_TRACE(quit ? "quit before the end" : "never quit");
    EXPECT_EXIT(
        {
          static CComPtr<IDispatch> kept;  // made first, so released last
          CComPtr<IDispatch> app;
          if (CreateSpreadsheet(Backend::kLibreOffice, &app) != S_OK) std::_Exit(3);
          CComPtr<IDispatch> books = om_test::Obj(app, "Workbooks");
          kept = om_test::CallObj(books, "Add");
          if (quit) om_test::Call(app, "Quit");
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

// A hidden workbook (the only kind a headless office has) has a selection too, and a range over
// merged cells is selected as given, as the embedded application selects it.
TEST(OfficeLifetime, TheSelectionIsTheRangeSelectedInTheActiveWorkbook) {
  IDispatch* app = SharedOffice();
  if (app == nullptr) GTEST_SKIP() << OfficeUnavailableReason();
  CComPtr<IDispatch> book = om_test::CallObj(om_test::Obj(app, "Workbooks"), "Add");
  CComPtr<IDispatch> sheet = om_test::Obj(book, "ActiveSheet");
  om_test::Call(om_test::Obj(sheet, "Range", {om_test::S("A1:E1")}), "Merge");
  const char* const selections[][2] = {{"A1:B2", "$A$1:$B$2"}, {"C4", "$C$4"}, {"B3:AB9", "$B$3:$AB$9"}};
  for (const auto& [range, address] : selections) {
    om_test::Call(om_test::Obj(sheet, "Range", {om_test::S(range)}), "Select");
    EXPECT_EQ(om_test::Describe(om_test::Get(om_test::Obj(app, "Selection"), "Address")),
              std::string("VT_BSTR \"") + address + "\"");
  }
  om_test::Call(book, "Close", {VARIANT::Bool(false)});
}

// A lock file left by an office that crashed stops nothing: the workbook opens, and for writing
// (a windowed office would ask whether to open it, a headless one opens it read-only).
TEST(OfficeLifetime, AStaleLockFileNeitherStopsNorWriteProtectsAWorkbook) {
  IDispatch* app = SharedOffice();
  if (app == nullptr) GTEST_SKIP() << OfficeUnavailableReason();
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / ("locked-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path book = folder / "locked.xlsx";
  std::filesystem::copy_file(std::string(TABRIX_TEST_DATA_DIR) + "/workbooks/base.xlsx", book,
                             std::filesystem::copy_options::overwrite_existing);
  std::ofstream(folder / ".~lock.locked.xlsx#")
      << ",someone,elsewhere,05.01.2027 01:00,file:///home/someone/.config/libreoffice/4;";
  CComPtr<IDispatch> opened = om_test::CallObj(om_test::Obj(app, "Workbooks"), "Open",
                                               {VARIANT::BstrGbk(LinuxToModulePath(book.string()))});
  om_test::Call(opened, "Save");
  om_test::Call(opened, "Close", {VARIANT::Bool(false)});
  std::filesystem::remove_all(folder);
}

// The module closes every workbook through one Workbooks collection, always its first item:
// each item must be a workbook still open, and the office must outlive its last document.
TEST(OfficeLifetime, ClosingEveryWorkbookThroughOneCollectionLeavesTheOfficeRunning) {
  IDispatch* app = SharedOffice();
  if (app == nullptr) GTEST_SKIP() << OfficeUnavailableReason();
  om_test::Call(om_test::Obj(app, "Workbooks"), "Add");
  om_test::Call(om_test::Obj(app, "Workbooks"), "Add");
  CComPtr<IDispatch> books = om_test::Obj(app, "Workbooks");
  const long count = om_test::Get(books, "Count").ChangeType(VT_I4).GetI4();
  ASSERT_GE(count, 2);
  for (long i = 0; i < count; ++i) {
    CComPtr<IDispatch> first = om_test::CallObj(books, "Item", {VARIANT::I2(1)});
    om_test::Call(first, "Close", {VARIANT::I2(0)});
  }
  EXPECT_EQ(om_test::Get(books, "Count").ChangeType(VT_I4).GetI4(), 0);
  EXPECT_EQ(om_test::Get(om_test::Obj(app, "Workbooks"), "Count").ChangeType(VT_I4).GetI4(), 0);
  CComPtr<IDispatch> added = om_test::CallObj(om_test::Obj(app, "Workbooks"), "Add");
  EXPECT_EQ(om_test::Get(books, "Count").ChangeType(VT_I4).GetI4(), 1);  // the office still answers
  om_test::Call(added, "Close", {VARIANT::I2(0)});
}

}  // namespace
}  // namespace backend_test
