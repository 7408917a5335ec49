// The authoring window bench.
#include "MakeTopicWnd_test.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "OptTopic/Tabrix/ExcelConnection.h"
#include "platform/panefit/panefit.h"
#include "platform/win/message.h"
#include "platform/win/window_pos.h"

namespace {

constexpr const char* kHostClass = "AuthoringWindowTestHost";
std::vector<CHostNote> g_notes;

LRESULT HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 1) {
    g_notes.push_back({wParam, lParam != 0 ? reinterpret_cast<const char*>(lParam) : "", lParam});
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND CreateHost() {
  WNDCLASSA wc{};
  if (!GetClassInfoA(nullptr, kHostClass, &wc)) {
    wc.lpfnWndProc = HostProc;
    wc.lpszClassName = kHostClass;
    RegisterClassA(&wc);
  }
  return CreateWindowExA(0, kHostClass, "host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                         nullptr);
}

}  // namespace

AuthoringWindowBench::AuthoringWindowBench() {
  tabrix::panefit::RegisterLibrary();
  g_notes.clear();
  op().m_strTempDir = temp_.Module();
  op().m_strQuestionDir = questions_.Module();
  op().m_strDescDir = descs_.Module();
  op().SetCatalog(&catalog_);
  host_ = CreateHost();
  excelWnd_ = excel_.connection().m_hMainWnd;
  wnd_.SetWorkspace(&op(), &excel_.connection(), &catalog_);
  wnd_.m_hHostWnd = host_;
  wnd_.m_hExcelWnd = excelWnd_;
  EXPECT_TRUE(wnd_.CreateAuthoringWindow());
  ShowWindow(excelWnd_, SW_SHOWMAXIMIZED);
}

AuthoringWindowBench::~AuthoringWindowBench() {
  op().m_Target.ReleaseDispatch();
  wnd_.DestroyWindow();
  DestroyWindow(host_);
  op().SetHintSink(nullptr);
}

const std::vector<CHostNote>& AuthoringWindowBench::notes() const { return g_notes; }

void AuthoringWindowBench::Pump() {
  MSG msg{};
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

Workbook AuthoringWindowBench::OpenTeacherBook(const std::string& fixture) {
  std::filesystem::copy_file(TestDataPath("workbooks/" + fixture + ".xlsx"),
                             books_.Linux("teacher.xlsx"),
                             std::filesystem::copy_options::overwrite_existing);
  COleDispatchDriver book;
  EXPECT_TRUE(op().OpenObject(book, books_.Module("teacher.xlsx"), TRUE, 0));
  teacher_ = Workbook(book);
  return teacher_;
}

void AuthoringWindowBench::Select(const char* sheet, const char* address) {
  Worksheet ws = SheetOf(teacher_, sheet);
  ws.InvokeMethod("Activate");
  RangeOf(teacher_, sheet, address).InvokeMethod("Select");
}

void AuthoringWindowBench::ChooseCategory(int n) {
  EXPECT_TRUE(wnd_.GetCategoryCombo().SelectByUser(n - 1));
  Pump();
}

void AuthoringWindowBench::TickOnly(const std::vector<std::string>& names) {
  CSubItemList& list = wnd_.GetSubItemList();
  for (int i = 0; i < list.GetCount(); ++i) list.SetCheck(i, 0);
  for (const std::string& name : names) {
    const int item = list.FindStringExact(name.c_str());
    EXPECT_GE(item, 0) << name;
    list.SetCheck(item, 1);
  }
}

void AuthoringWindowBench::Command(UINT id) {
  wnd_.SendMessage(WM_COMMAND, id, 0);
  Pump();
}

void AuthoringWindowBench::AddRecorded(DWORD code, const char* text) {
  const AreaListHeader header = MakeAreaListHeader(1, "teacher.xlsx", "Sheet1");
  const CellArea area{1, 2, 1, 2};
  EXPECT_TRUE(op().AddOperation(code, text, &header, &area));
  // What a capture tells the window at its end.
  const WPARAM row = static_cast<WPARAM>(op().GetCount() - 1);
  wnd_.SendMessage(WM_OPTITEM, (row << 16) | 3, reinterpret_cast<LPARAM>(text));
}

std::string AuthoringWindowBench::Hint() const {
  return std::string(const_cast<CMakeTopicWnd&>(wnd_).GetHintLabel().GetWindowText());
}

RECT AuthoringWindowBench::ChildRect(const CWnd& child) const {
  RECT rect{};
  child.GetWindowRect(&rect);
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  MapWindowPoints(nullptr, wnd_.m_hWnd, corners, 2);
  return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}
