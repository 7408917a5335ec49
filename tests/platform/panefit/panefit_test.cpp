// The docking helper as a tool window uses it: loaded by name, it reports the watched window's
// moves and sizes, never writes to a tool that is gone, and gives the watched window its own
// procedure back on Free.
#include "platform/panefit/panefit.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/win/library.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "platform/win/window_pos.h"

namespace {

std::vector<WPARAM> g_reports;
int g_watchedMessages = 0;

LRESULT ToolProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == tabrix::panefit::kDockMessage) g_reports.push_back(wParam);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT WatchedProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ++g_watchedMessages;
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND MakeWindow(const char* className, WNDPROC proc) {
  WNDCLASSA wc{};
  if (!GetClassInfoA(nullptr, className, &wc)) {
    wc.lpfnWndProc = proc;
    wc.lpszClassName = className;
    RegisterClassA(&wc);
  }
  return CreateWindowExA(0, className, "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                         nullptr, nullptr);
}

using InitFn = BOOL (*)(HWND, HWND, HMODULE);
using FreeFn = void (*)();

class Panefit : public ::testing::Test {
 protected:
  void SetUp() override {
    tabrix::panefit::RegisterLibrary();
    g_reports.clear();
    m_watched = MakeWindow("PanefitWatched", WatchedProc);
    m_tool = MakeWindow("PanefitTool", ToolProc);
    m_library = LoadLibraryA("Panefit.dll");
    ASSERT_NE(m_library, nullptr);
    m_init = reinterpret_cast<InitFn>(GetProcAddress(m_library, "Init"));
    m_free = reinterpret_cast<FreeFn>(GetProcAddress(m_library, "Free"));
    ASSERT_NE(m_init, nullptr);
    ASSERT_NE(m_free, nullptr);
  }
  void TearDown() override {
    m_free();
    FreeLibrary(m_library);
    DestroyWindow(m_watched);
    DestroyWindow(m_tool);
  }
  HWND m_watched = nullptr;
  HWND m_tool = nullptr;
  HMODULE m_library = nullptr;
  InitFn m_init = nullptr;
  FreeFn m_free = nullptr;
};

TEST_F(Panefit, ReportsEveryMoveAndSizeChangeOfTheWatchedWindow) {
  ASSERT_TRUE(m_init(m_watched, m_tool, m_library));
  struct Case {
    const char* what;
    UINT flags;
    std::vector<WPARAM> reports;
  };
  const Case cases[] = {
      {"move", SWP_NOSIZE, {WM_MOVE}},
      {"size", SWP_NOMOVE, {WM_SIZE}},
      {"both", 0, {WM_MOVE, WM_SIZE}},
  };
  int step = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_reports.clear();
    ++step;
    SetWindowPos(m_watched, nullptr, 10 * step, 10 * step, 400 + step, 300 + step,
                 c.flags | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(g_reports, c.reports);
  }
  g_watchedMessages = 0;
  MoveWindow(m_watched, 0, 0, 100, 100, TRUE);
  EXPECT_GT(g_watchedMessages, 0) << "the watched window still gets its messages";
}

TEST_F(Panefit, WritesNothingToAToolThatIsGoneAndGivesTheProcedureBackOnFree) {
  const LONG_PTR own = GetWindowLongPtrA(m_watched, GWLP_WNDPROC);
  ASSERT_TRUE(m_init(m_watched, m_tool, m_library));
  EXPECT_NE(GetWindowLongPtrA(m_watched, GWLP_WNDPROC), own);
  DestroyWindow(m_tool);
  MoveWindow(m_watched, 5, 5, 200, 200, TRUE);
  EXPECT_TRUE(g_reports.empty());
  m_free();
  EXPECT_EQ(GetWindowLongPtrA(m_watched, GWLP_WNDPROC), own);
  EXPECT_FALSE(tabrix::panefit::IsWatching(m_watched));
}

TEST_F(Panefit, AWatchedWindowThatIsDestroyedDropsItsWatch) {
  ASSERT_TRUE(m_init(m_watched, m_tool, m_library));
  EXPECT_TRUE(tabrix::panefit::IsWatching(m_watched));
  DestroyWindow(m_watched);
  EXPECT_FALSE(tabrix::panefit::IsWatching(m_watched));
  EXPECT_FALSE(m_init(m_watched, m_tool, m_library));
}

}  // namespace
