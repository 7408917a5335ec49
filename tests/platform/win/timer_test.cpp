// Window timers on the virtual and on the system clock.
#include "platform/win/timer.h"

#include <gtest/gtest.h>

#include "platform/win/clock.h"
#include "tests/platform/win/window_probe.h"

namespace {

// Checks SetTimer, KillTimer and the message queue, on a virtual clock in four tests and on the
// real tick count in one. A ScopedVirtualClock opens each virtual test, so it is in place before
// the first window or timer exists. Timers reach the test either as WM_TIMER in a probe window's
// handler or through a timer procedure that counts its calls in a global.
constexpr RECT kRect{0, 0, 100, 100};

TEST(Timer, FiresOnTheVirtualClockWithoutWaiting) {
  ScopedVirtualClock scoped;
  VirtualClock& clock = scoped.clock();
  std::vector<std::uint64_t> ticks;
  CProbe probe{"w",
               nullptr,
               [&](HWND, UINT m, WPARAM id, LPARAM) -> std::optional<LRESULT> {
                 // The time is read during dispatch, so ticks holds the virtual time at which each
                 // message was handled.
                 if (m == WM_TIMER && id == 1) ticks.push_back(clock.NowMs());
                 return std::nullopt;
               },
               {}};
  HWND w = CreateProbe(&probe, WS_POPUP, kRect);
  const std::uint64_t start = clock.NowMs();
  ASSERT_EQ(SetTimer(w, 1, 1000, nullptr), 1u);
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));  // not due yet; peeking waits not
  for (int i = 0; i < 3; ++i) {
    // With nothing else queued, each call moves the virtual clock to the next due time: start +
    // 1000, then + 2000, then + 3000.
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, WM_TIMER);
    DispatchMessageA(&msg);
  }
  EXPECT_EQ(ticks, (std::vector<std::uint64_t>{start + 1000, start + 2000, start + 3000}));
  EXPECT_TRUE(clock.sleeps().empty());  // time moved; nobody slept
  EXPECT_TRUE(KillTimer(w, 1));
  EXPECT_FALSE(KillTimer(w, 1));
  DestroyWindow(w);
}

TEST(Timer, EarliestTimerFirstAndAPostedMessageBeforeAnyTimer) {
  ScopedVirtualClock scoped;
  CProbe probe{"w", nullptr, nullptr, {}};
  HWND w = CreateProbe(&probe, WS_POPUP, kRect);
  SetTimer(w, 7, 300, nullptr);
  // Timer 8 is set later and has the higher id but is due first, so only sorting by due time gives
  // 8 before 7.
  SetTimer(w, 8, 100, nullptr);
  scoped.clock().Advance(1000);  // both are due
  PostMessageA(w, WM_USER, 0, 0);
  MSG msg;
  std::vector<UINT_PTR> order;
  for (int i = 0; i < 3; ++i) {
    GetMessageA(&msg, nullptr, 0, 0);
    // Zero marks the posted WM_USER, as neither timer has that id.
    order.push_back(msg.message == WM_TIMER ? msg.wParam : 0);
  }
  EXPECT_EQ(order, (std::vector<UINT_PTR>{0, 8, 7}));
  // One WM_TIMER per period, however long the thread was away.
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  DestroyWindow(w);
  EXPECT_FALSE(KillTimer(w, 7));
}

int g_threadTimerCalls = 0;
void CountThreadTimer(HWND hwnd, UINT msg, UINT_PTR, DWORD) {
  if (!hwnd && msg == WM_TIMER) ++g_threadTimerCalls;
}

TEST(Timer, ThreadTimerCallsItsProcedureAndForgedTimerMessagesCallNothing) {
  ScopedVirtualClock scoped;
  // The counter is global because a timer procedure is a plain function pointer, so each run has
  // to start it at zero.
  g_threadTimerCalls = 0;
  // Without a window the id passed in is not used; the returned one is what KillTimer needs.
  const UINT_PTR id = SetTimer(nullptr, 0, 50, CountThreadTimer);
  ASSERT_NE(id, 0u);
  MSG msg;
  GetMessageA(&msg, nullptr, 0, 0);
  EXPECT_EQ(msg.message, WM_TIMER);
  DispatchMessageA(&msg);
  EXPECT_EQ(g_threadTimerCalls, 1);
  EXPECT_TRUE(KillTimer(nullptr, id));
  // A WM_TIMER posted with some address in lParam must not make DispatchMessage call it.
  MSG forged{nullptr, WM_TIMER, id, reinterpret_cast<LPARAM>(CountThreadTimer), 0, {0, 0}};
  // The timer is already killed, so this id and procedure belong to no live timer and the count
  // stays 1.
  DispatchMessageA(&forged);
  EXPECT_EQ(g_threadTimerCalls, 1);
}

TEST(Timer, OnTheSystemClockGetMessageSleepsUntilTheTimerIsDue) {
  CProbe probe{"w", nullptr, nullptr, {}};
  HWND w = CreateProbe(&probe, WS_POPUP, kRect);
  // Read before SetTimer, so the measured span includes the timer's whole 30 ms.
  const DWORD start = GetTickCount();
  SetTimer(w, 1, 30, nullptr);
  MSG msg;
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, WM_TIMER);
  EXPECT_GE(GetTickCount() - start, 30u);
  DestroyWindow(w);
}

TEST(Timer, ATimerOfADestroyedWindowIsGone) {
  ScopedVirtualClock scoped;
  CProbe probe{"w",
               nullptr,
               [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
                 if (m == WM_DESTROY) {
                   EXPECT_TRUE(KillTimer(h, 1));  // still allowed here
                 }
                 return std::nullopt;
               },
               {}};
  HWND w = CreateProbe(&probe, WS_POPUP, kRect);
  SetTimer(w, 1, 1000, nullptr);
  // Timer 2 is not killed by the handler, so destruction itself must remove it.
  SetTimer(w, 2, 1000, nullptr);
  DestroyWindow(w);
  scoped.clock().Advance(5000);
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(SetTimer(w, 1, 10, nullptr), 0u);
}

}  // namespace
