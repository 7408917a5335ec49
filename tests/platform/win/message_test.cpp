// Sending, posting and the message loop, within one thread and between threads.
#include "platform/win/message.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "platform/win/window_errors.h"
#include "tests/platform/win/window_probe.h"

namespace {

// Checks when and on which thread a window procedure runs. A sent message runs at once, on the
// thread that owns the window, and hands its result back to the sender; a posted one waits in the
// queue until a loop fetches and dispatches it. CWindowThread provides a second thread with its
// own loop, while the probes' handlers return a value for messages they answer and nullopt for the
// others. Each probe is declared before the window that uses it and so outlives it.
constexpr RECT kRect{0, 0, 100, 100};
// WM_USER is 1024, so this is 1025, the number that appears in the logged strings.
constexpr UINT WM_PING = WM_USER + 1;

// Runs a window with its own message loop on another thread until WM_QUIT.
class CWindowThread {
 public:
  // Returns only after the new thread has created its window and reported the handle and thread
  // id. That wait also keeps the promise, a local captured by reference, alive until it has been
  // fulfilled.
  explicit CWindowThread(CProbe* probe) {
    std::promise<std::pair<HWND, DWORD>> ready;
    auto created = ready.get_future();
    m_thread = std::thread([probe, &ready] {
      // Created on the new thread because a window belongs to the thread that creates it, and its
      // messages run there.
      HWND w = CreateProbe(probe, WS_POPUP, kRect);
      ready.set_value({w, GetCurrentThreadId()});
      MSG msg;
      while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
      DestroyWindow(w);
    });
    std::tie(m_hWnd, m_dwThreadId) = created.get();
  }
  // WM_QUIT makes GetMessageA return 0, which ends the loop and lets the thread destroy its own
  // window. The join must follow, since destroying a std::thread that is still joinable terminates
  // the program.
  ~CWindowThread() {
    PostThreadMessageA(m_dwThreadId, WM_QUIT, 0, 0);
    m_thread.join();
  }
  HWND Window() const { return m_hWnd; }
  DWORD ThreadId() const { return m_dwThreadId; }

 private:
  std::thread m_thread;
  HWND m_hWnd = nullptr;
  DWORD m_dwThreadId = 0;
};

TEST(MessageSend, RunsTheProcedureInsideTheSenderAndReturnsItsResult) {
  bool inside = false;
  CProbe probe{"w",
               nullptr,
               [&](HWND, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
                 if (m != WM_PING) return std::nullopt;
                 inside = true;
                 return static_cast<LRESULT>(w) + l;
               },
               {}};
  HWND w = CreateProbe(&probe, WS_POPUP, kRect);
  // The handler adds both parameters: 40 + 2 = 42.
  EXPECT_EQ(SendMessageA(w, WM_PING, 40, 2), 42);
  EXPECT_TRUE(inside);
  EXPECT_EQ(probe.lastThread, std::this_thread::get_id());
  EXPECT_EQ(PumpPending(), 0);  // nothing was queued
  DestroyWindow(w);
  // After destruction the result is a plain 0, which a handler could also return; only the last
  // error tells the two apart.
  EXPECT_EQ(SendMessageA(w, WM_PING, 1, 1), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST(MessageSend, ToAnotherThreadRunsThereWhileTheSenderWaits) {
  std::thread::id handler;
  CProbe probe{"w",
               nullptr,
               [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
                 if (m != WM_PING) return std::nullopt;
                 handler = std::this_thread::get_id();
                 return static_cast<LRESULT>(w * 2);
               },
               {}};
  CWindowThread other(&probe);
  // The handler doubles wParam, 21 * 2 = 42, on the other thread. The send waits for it, so the
  // thread id it stores can be read right afterwards.
  EXPECT_EQ(SendMessageA(other.Window(), WM_PING, 21, 0), 42);
  EXPECT_NE(handler, std::this_thread::get_id());
  EXPECT_NE(other.ThreadId(), GetCurrentThreadId());
  EXPECT_EQ(GetWindowThreadProcessId(other.Window(), nullptr), other.ThreadId());
}

// The first thread waits for its answer while the other one sends a message back to it. This ends
// only if a waiting sender still serves incoming sends: the inner call returns 7, the handler adds
// 1, and the outer call returns 8.
TEST(MessageSend, TwoThreadsSendingToEachOtherDoNotDeadlock) {
  CProbe here{"here",
              nullptr,
              [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
                if (m == WM_PING) return 7;
                return std::nullopt;
              },
              {}};
  HWND mine = CreateProbe(&here, WS_POPUP, kRect);
  CProbe there{"there",
               nullptr,
               [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
                 // While this thread handles our message it sends one back to us.
                 if (m == WM_PING) return SendMessageA(mine, WM_PING, 0, 0) + 1;
                 return std::nullopt;
               },
               {}};
  CWindowThread other(&there);
  EXPECT_EQ(SendMessageA(other.Window(), WM_PING, 0, 0), 8);
  DestroyWindow(mine);
}

TEST(MessagePost, RunsFromTheLoopInOrderAndNotBefore) {
  CMessageLog log;
  CProbe probe{"w", &log, nullptr, {}};
  HWND w = CreateProbe(&probe, WS_POPUP, kRect);
  log.Clear();
  EXPECT_TRUE(PostMessageA(w, WM_PING, 1, 0));
  EXPECT_TRUE(PostMessageA(w, WM_PING + 1, 2, 0));
  EXPECT_TRUE(log.All().empty());
  MSG msg;
  // PM_NOREMOVE only looks, so GetMessageA below must return the same message.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_PING);
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.hwnd, w);
  EXPECT_EQ(msg.message, WM_PING);
  DispatchMessageA(&msg);
  // Only the dispatched message has run; 1026 is still queued until PumpPending.
  EXPECT_EQ(log.Of({WM_PING, WM_PING + 1}), (std::vector<std::string>{"w:1025"}));
  PumpPending();
  EXPECT_EQ(log.Of({WM_PING, WM_PING + 1}), (std::vector<std::string>{"w:1025", "w:1026"}));
  DestroyWindow(w);
  EXPECT_FALSE(PostMessageA(w, WM_PING, 0, 0));
}

TEST(MessagePost, FiltersByWindowAndRange) {
  CProbe probe{"w", nullptr, nullptr, {}};
  HWND a = CreateProbe(&probe, WS_POPUP, kRect);
  HWND b = CreateProbe(&probe, WS_POPUP, kRect);
  PostMessageA(a, WM_PING, 0, 0);
  PostMessageA(b, WM_PING + 5, 0, 0);
  // Without a window the message goes to the calling thread's own queue.
  PostMessageA(nullptr, WM_PING + 9, 0, 0);
  MSG msg;
  struct Case {
    const char* name;
    HWND hwnd;
    UINT min, max;
    UINT expected;  // 0: nothing
  };
  // The cases share one queue and remove what they find, so their order matters. The message for b
  // also lies within the range of the second case and must be gone by then; that case then takes
  // the thread message, which leaves nothing for the third and a's message for the last. A minimum
  // and maximum of 0 mean no range.
  const Case cases[] = {
      {"window b only", b, 0, 0, WM_PING + 5},
      {"range excludes a's message", nullptr, WM_PING + 1, WM_PING + 20, WM_PING + 9},
      {"thread messages only", reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1)), 0, 0, 0},
      {"what is left", nullptr, 0, 0, WM_PING},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BOOL got = PeekMessageA(&msg, c.hwnd, c.min, c.max, PM_REMOVE);
    EXPECT_EQ(got != FALSE, c.expected != 0);
    if (got) {
      EXPECT_EQ(msg.message, c.expected);
    }
  }
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST(MessagePost, DestroyingAWindowDropsItsQueuedMessages) {
  CProbe probe{"w", nullptr, nullptr, {}};
  HWND w = CreateProbe(&probe, WS_POPUP, kRect);
  PostMessageA(w, WM_PING, 0, 0);
  DestroyWindow(w);
  MSG msg;
  // The handle is dead, so a message left behind could no longer be delivered to anything.
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(MessageQuit, GetMessageEndsAfterThePostsBeforeIt) {
  CProbe probe{"w", nullptr, nullptr, {}};
  HWND w = CreateProbe(&probe, WS_POPUP, kRect);
  PostMessageA(w, WM_PING, 0, 0);
  // The quit request is not an ordinary queue entry: it is reported only when no posted message is
  // left, so WM_PING + 1, posted after it, still comes first. The exit code 3 arrives in wParam.
  PostQuitMessage(3);
  PostMessageA(w, WM_PING + 1, 0, 0);
  MSG msg;
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, WM_PING);
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, WM_PING + 1);  // posted messages come before the quit request
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
  // The request is used up once it has been reported.
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  // A bad window filter gives -1, which is non-zero; that is why the loop in CWindowThread tests
  // for greater than 0.
  EXPECT_EQ(GetMessageA(&msg, reinterpret_cast<HWND>(0x1234), 0, 0), -1);
  DestroyWindow(w);
}

TEST(MessageQuit, APostFromAnotherThreadWakesAWaitingLoop) {
  // Taken here because inside the lambda the call would return the poster's id.
  const DWORD me = GetCurrentThreadId();
  std::thread poster([me] {
    // Gives this thread time to be waiting in GetMessageA already; if it is late, the message is
    // simply found in the queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    PostThreadMessageA(me, WM_PING, 5, 0);
  });
  MSG msg;
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, WM_PING);
  EXPECT_EQ(msg.hwnd, nullptr);
  poster.join();
  EXPECT_FALSE(PostThreadMessageA(0x7FFFFFF0, WM_PING, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
}

}  // namespace
