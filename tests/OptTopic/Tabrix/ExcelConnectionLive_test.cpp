// The spreadsheet connection against the embedded spreadsheet application itself: a real
// instance with its "XLMAIN" window and its "excel.exe" process.
#include <gtest/gtest.h>

#include "OptTopic/Tabrix/ExcelConnection.h"
#include "platform/com/dispatch_exception.h"
#include "platform/excel/object_model/instance.h"
#include "platform/excel/object_model/registration.h"
#include "platform/win/clock.h"
#include "platform/win/message.h"
#include "platform/win/message_ids.h"
#include "platform/win/window.h"

namespace {

namespace om = tabrix::excel::om;

// Drives the connection through connecting, releasing, killing and closing popups, and checks the
// outcome from outside through the list of running instances, the windows and the process list.
// The application must be registered before ConnectExcel can start it, so SetUp does that.
// TearDown ends whatever a test left running before it removes the registration. A virtual clock
// replaces real time, and its recorded sleeps can be compared.
class ExcelConnectionLive : public ::testing::Test {
 protected:
  void SetUp() override { om::RegisterExcelApplication(); }
  void TearDown() override {
    for (const auto& instance : om::RunningInstances()) instance->End();
    om::UnregisterExcelApplication();
  }
  ScopedVirtualClock clock_;
};

TEST_F(ExcelConnectionLive, ConnectsToANewInstanceAndQuitsItOnRelease) {
  CExcelConnection excel;
  ASSERT_TRUE(excel.ConnectExcel());
  ASSERT_TRUE(IsWindow(excel.m_hMainWnd));
  ASSERT_EQ(om::RunningInstances().size(), 1u);
  // The upper-case spelling must find the process as well, so the name is matched without regard
  // to case.
  EXPECT_EQ(CExcelConnection::FindProcessByName("EXCEL.EXE") != 0, true);
  excel.ReleaseExcel(excel.m_hMainWnd, FALSE);
  EXPECT_FALSE(excel.m_bConnected);
  EXPECT_TRUE(om::RunningInstances().empty());
  EXPECT_FALSE(IsWindow(excel.m_hMainWnd));
  EXPECT_EQ(CExcelConnection::FindProcessByName("excel.exe"), 0u);
}

TEST_F(ExcelConnectionLive, KillStaleExcelEndsEveryRunningInstance) {
  CExcelConnection first, second;
  ASSERT_TRUE(first.ConnectExcel());
  first.m_App.SetProperty("Visible", VARIANT::Bool(true));  // a visible instance stays running
  ASSERT_TRUE(second.ConnectExcel());
  second.m_App.SetProperty("Visible", VARIANT::Bool(true));
  ASSERT_EQ(om::RunningInstances().size(), 2u);
  // Forgets the waits made while connecting, so the list checked below holds only those of
  // KillStaleExcel: one of 500 for each of the two instances.
  clock_.clock().ClearSleeps();
  first.KillStaleExcel();
  EXPECT_TRUE(om::RunningInstances().empty());
  EXPECT_EQ(clock_.clock().sleeps(), (std::vector<std::uint64_t>{500, 500}));
  // Calls through a driver of an ended instance throw.
  EXPECT_THROW(first.m_App.GetProperty("Visible"), CDispatchException);
}

TEST_F(ExcelConnectionLive, ReleaseAfterTheCandidateClosedTheMainWindowDoesNotQuit) {
  CExcelConnection excel;
  ASSERT_TRUE(excel.ConnectExcel());
  // Kept because ReleaseExcel takes the main window as an argument, and here it must get the
  // handle of a window that no longer exists.
  HWND saved = excel.m_hMainWnd;
  // SendMessageA returns only after the window has handled the close, so its effect can be checked
  // at once.
  SendMessageA(saved, WM_CLOSE, 0, 0);  // what a candidate closing the application does
  EXPECT_FALSE(IsWindow(saved));
  bool closedAll = false;
  // The callback records whether the release tries to close the workbooks. With the main window
  // gone it must not be called, although TRUE is passed; the connection is still marked as ended.
  excel.SetCloseAll([&] { closedAll = true; });
  excel.ReleaseExcel(saved, TRUE);
  EXPECT_FALSE(closedAll);
  EXPECT_FALSE(excel.m_bConnected);
  EXPECT_EQ(CExcelConnection::FindProcessByName("excel.exe"), 0u);
}

TEST_F(ExcelConnectionLive, ClosesTheApplicationsPopup) {
  CExcelConnection excel;
  ASSERT_TRUE(excel.ConnectExcel());
  HWND popup = om::RunningInstances().front()->ShowPopup("Microsoft Excel");
  ASSERT_TRUE(IsWindow(popup));
  // Only the popup may go; the main window, passed as the first argument, has to survive.
  CExcelConnection::CloseExcelPopups(excel.m_hMainWnd, TRUE, nullptr);
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_TRUE(IsWindow(excel.m_hMainWnd));
  excel.ReleaseExcel(excel.m_hMainWnd, FALSE);
}

}  // namespace
