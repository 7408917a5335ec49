// Starting, terminating and releasing the spreadsheet instance against a small fake server
// registered under "Excel.Application", with virtual "excel.exe" processes and a virtual clock.
#include "OptTopic/Tabrix/ExcelConnection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/com.h"
#include "platform/win/clock.h"
#include "platform/win/message.h"
#include "platform/win/message_ids.h"
#include "platform/win/processes.h"
#include "platform/win/user_scripted.h"
#include "platform/win/window.h"
#include "platform/win/window_focus.h"
#include "platform/win/window_styles.h"

namespace {

// What the fake application saw; shared by the test and the server objects.
struct ServerLog {
  int quits = 0;
  std::vector<UINT> mainWindowMessages;
};
// The window procedure and the fake server object have no pointer to the fixture, so both write to
// this one global. SetUp replaces it before each test, which lets a test compare its counts with
// absolute numbers.
ServerLog g_log;

// Only the three message kinds the tests ask about are recorded, so creation and activation
// messages do not disturb an exact comparison of the list. WM_CLOSE destroys the window here,
// which lets a test tell with IsWindow whether a window was asked to close.
LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CLOSE || msg == WM_KEYDOWN || msg == WM_KEYUP) g_log.mainWindowMessages.push_back(msg);
  if (msg == WM_CLOSE) {
    DestroyWindow(hwnd);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class CFakeApplication : public CDispatchImpl<CFakeApplication> {
 public:
  static constexpr const char* s_szTypeName = "Application";
  static std::span<const CDispMember<CFakeApplication>> GetMemberTable() {
    // The table is static because the returned span only points at it and is used after this call
    // ends.
    static const CDispMember<CFakeApplication> kMembers[] = {
        {"Quit", nullptr, nullptr, &CFakeApplication::Quit},
    };
    return kMembers;
  }
  VARIANT Quit(CDispParams&) {
    ++g_log.quits;
    return VARIANT();
  }
};

// Registers the test's own class under name, replacing an idle class of that name that an
// earlier test (or the embedded application) left behind.
void RegisterWindowClass(const char* name) {
  UnregisterClassA(name, nullptr);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = name;
  RegisterClassA(&wc);
}

// Delivers what was posted to this thread, as the host's message loop does.
void PumpMessages() {
  // Loops until the queue is empty, since one call under test can post several messages, such as a
  // key down and a key up.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// With an owner the new window is a popup that belongs to that window; without one it stands
// alone, as a main window does.
HWND CreateTopLevel(const char* className, HWND owner = nullptr) {
  return CreateWindowExA(0, className, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, owner,
                         nullptr, nullptr, nullptr);
}

class ExcelConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log goes back to zero before any window or server exists, so nothing from an earlier
    // test is counted.
    g_log = ServerLog();
    RegisterWindowClass("XLMAIN");
    RegisterWindowClass("TestPopup");
  }
  void TearDown() override {
    // The registration goes first because its callback holds this fixture. Windows are destroyed
    // before their classes are unregistered, since a class with a living window cannot be removed.
    UnregisterProgId("Excel.Application");
    for (HWND w : windows_) {
      // A test may already have closed or destroyed the window, so the handle is checked first.
      if (IsWindow(w)) DestroyWindow(w);
    }
    for (DWORD id : processes_) UnregisterVirtualProcess(id);
    UnregisterClassA("XLMAIN", nullptr);
    UnregisterClassA("TestPopup", nullptr);
  }
  // Registers the fake application; with mainWindow it shows an "XLMAIN" window on creation.
  void RegisterFakeExcel(bool mainWindow) {
    RegisterProgId("Excel.Application", [this, mainWindow]() -> CComPtr<IDispatch> {
      // The window appears while the object is being created, so it is already there when
      // ConnectExcel looks for it. Keeping the handle lets TearDown remove it if the test does
      // not.
      if (mainWindow) windows_.push_back(CreateTopLevel("XLMAIN"));
      return CComPtr<IDispatch>(CreateComObject<CFakeApplication>());
    });
  }
  DWORD StartVirtualProcess(const char* name, int* teardowns) {
    // The callback counts through a pointer to the caller's variable, so several processes can
    // share one counter, and that variable must outlive their termination.
    DWORD id = RegisterVirtualProcess(name, [teardowns](UINT) { ++*teardowns; });
    processes_.push_back(id);
    return id;
  }

  ScopedVirtualClock clock_;
  CScriptedUser user_;
  // Declared after user_ because it is built from it: members are constructed in this order and
  // destroyed in reverse, so the scripted user outlives its installation.
  CScopedUser scopedUser_{user_};
  CExcelConnection excel_;
  std::vector<HWND> windows_;
  std::vector<DWORD> processes_;
};

// Nothing is registered under the program id here, so creating the instance fails. Pending() at 0
// proves the scripted answer was used, and the transcript size of 1 that no second box was shown.
TEST_F(ExcelConnectionTest, WithoutTheSpreadsheetTheUserIsToldAndConnectingFails) {
  user_.ExpectMessageBox("系统没有检测到Excel，请确认本机已正确安装Excel组件!", IDOK);
  EXPECT_FALSE(excel_.ConnectExcel());
  EXPECT_FALSE(excel_.m_bConnected);
  EXPECT_EQ(user_.Pending(), 0u);
  ASSERT_EQ(user_.Transcript().size(), 1u);
  EXPECT_EQ(user_.Transcript()[0].nType, static_cast<UINT>(MB_OK | MB_ICONSTOP));
}

// The object is created but no "XLMAIN" window appears, which counts as a failed connection. The
// instance must still get one Quit and its pointer must be let go, with no message box.
TEST_F(ExcelConnectionTest, AnInstanceWithoutMainWindowIsQuitSilently) {
  RegisterFakeExcel(false);
  EXPECT_FALSE(excel_.ConnectExcel());
  EXPECT_EQ(g_log.quits, 1);
  EXPECT_EQ(excel_.m_App.m_lpDispatch, nullptr);
  EXPECT_TRUE(user_.Transcript().empty());
}

TEST_F(ExcelConnectionTest, ConnectingFindsTheMainWindowAndReleasingQuits) {
  RegisterFakeExcel(true);
  ASSERT_TRUE(excel_.ConnectExcel());
  EXPECT_TRUE(excel_.m_bConnected);
  ASSERT_NE(excel_.m_hMainWnd, nullptr);
  bool closedAll = false;
  // The callback stands for the closing of open documents; ReleaseExcel has to run it while it
  // still holds the connection.
  excel_.SetCloseAll([&] { closedAll = true; });
  excel_.ReleaseExcel(excel_.m_hMainWnd, FALSE);
  EXPECT_TRUE(closedAll);
  EXPECT_EQ(g_log.quits, 1);
  EXPECT_FALSE(excel_.m_bConnected);
  EXPECT_EQ(excel_.m_App.m_lpDispatch, nullptr);
}

TEST_F(ExcelConnectionTest, ReleasingAfterTheMainWindowClosedDoesNotQuitButStillTerminates) {
  RegisterFakeExcel(true);
  ASSERT_TRUE(excel_.ConnectExcel());
  HWND saved = excel_.m_hMainWnd;
  // DestroyWindow ends the window without a WM_CLOSE, leaving the connection object with a handle
  // that is no longer valid, as when the user has closed the application.
  DestroyWindow(saved);
  int teardowns = 0;
  StartVirtualProcess("excel.exe", &teardowns);
  // The handle is dead, so no Quit is sent, but TRUE still asks for running "excel.exe" processes
  // to be terminated: the counter goes from 0 to 1.
  excel_.ReleaseExcel(saved, TRUE);
  EXPECT_EQ(g_log.quits, 0);
  EXPECT_FALSE(excel_.m_bConnected);
  EXPECT_EQ(teardowns, 1);
  // Released while disconnected: nothing at all happens.
  StartVirtualProcess("excel.exe", &teardowns);
  excel_.ReleaseExcel(saved, TRUE);
  EXPECT_EQ(teardowns, 1);
}

TEST_F(ExcelConnectionTest, KillStaleExcelTerminatesEachInstanceWithOneWaitAfterEach) {
  struct Case {
    const char* what;
    std::vector<const char*> names;
    int expectedTeardowns;
  };
  const Case cases[] = {
      {"none running: one search, no wait", {}, 0},
      {"two running", {"excel.exe", "excel.exe"}, 2},
      {"upper-case executable name", {"EXCEL.EXE"}, 1},
      {"other programs are left alone", {"excelx.exe", "notexcel.exe"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The sleeps of the previous case are dropped, so the list checked below belongs to this case
    // alone.
    clock_.clock().ClearSleeps();
    int teardowns = 0;
    for (const char* name : c.names) StartVirtualProcess(name, &teardowns);
    excel_.KillStaleExcel();
    EXPECT_EQ(teardowns, c.expectedTeardowns);
    // One 500 ms wait is expected for each terminated process: two instances give {500, 500}, and
    // none gives an empty list.
    EXPECT_EQ(clock_.clock().sleeps(), std::vector<std::uint64_t>(c.expectedTeardowns, 500));
    // Processes that were left alone would be found again by the next case, and their callbacks
    // point at this pass's counter, so they are removed before it goes out of scope.
    for (DWORD id : processes_) UnregisterVirtualProcess(id);
    processes_.clear();
  }
}

TEST_F(ExcelConnectionTest, ClosesThePopupAboveTheMainWindowButNotTheKeptOne) {
  HWND main = CreateTopLevel("XLMAIN");
  windows_.push_back(main);
  CExcelConnection::CloseExcelPopups(main, TRUE, nullptr);
  // The Escape key is posted, not sent, so the window procedure sees it only after the queue is
  // pumped.
  PumpMessages();
  EXPECT_TRUE(IsWindow(main));  // no popup: only the Escape key
  EXPECT_EQ(g_log.mainWindowMessages, (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));

  HWND popup = CreateTopLevel("TestPopup", main);
  windows_.push_back(popup);
  // The popup is made the active window, so it is the one in front of its owner when the search is
  // made.
  SetActiveWindow(popup);
  // The third argument names the popup to keep. It is the one in front, so nothing may be closed.
  CExcelConnection::CloseExcelPopups(main, FALSE, popup);
  EXPECT_TRUE(IsWindow(popup));
  // The same call without a kept window closes the popup. No PumpMessages comes before the check,
  // so the popup must be gone when the call returns.
  CExcelConnection::CloseExcelPopups(main, FALSE, nullptr);
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_TRUE(IsWindow(main));
}

}  // namespace
