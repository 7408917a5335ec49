// The message loop calls: GetMessage and PeekMessage (with WM_QUIT and timers), WaitMessage,
// TranslateMessage and DispatchMessage. GetMessage is where time passes: it sleeps until a post
// or the next due timer, or, on a virtual clock, moves that clock straight to the timer.
#include <algorithm>
#include <chrono>
#include <optional>
#include <set>

#include "platform/win/clock.h"
#include "platform/win/display_hook.h"
#include "platform/win/keyboard.h"
#include "platform/win/message.h"
#include "platform/win/message_queue.h"
#include "platform/win/window_errors.h"
#include "platform/win/window_manager.h"

namespace {

const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));

// Which messages a GetMessage / PeekMessage call accepts.
struct CFilter {
  bool m_bAnyWindow = true;
  std::set<HWND> m_setWindows;  // when not any: the window and its descendants, or only NULL
  UINT m_nMin = 0;
  UINT m_nMax = 0;

  bool Accepts(HWND hwnd, UINT message) const {
    if (!m_bAnyWindow && !m_setWindows.count(hwnd)) return false;
    return (m_nMin == 0 && m_nMax == 0) || (message >= m_nMin && message <= m_nMax);
  }
};

CFilter MakeFilter(HWND hwnd, UINT filterMin, UINT filterMax) {
  CFilter filter;
  filter.m_nMin = filterMin;
  filter.m_nMax = filterMax;
  if (hwnd == kThreadMessagesOnly) {
    filter.m_bAnyWindow = false;
    filter.m_setWindows.insert(nullptr);
  } else if (hwnd) {
    filter.m_bAnyWindow = false;
    filter.m_setWindows.insert(hwnd);
    auto& wm = CWindowManager::Get();
    auto lock = wm.Lock();
    for (HWND h : wm.Descendants(hwnd)) filter.m_setWindows.insert(h);
  }
  return filter;
}

bool IsValidFilterWindow(HWND hwnd) {
  return !hwnd || hwnd == kThreadMessagesOnly || IsOwnThreadWindow(hwnd);
}

enum class EFound { None, Message, Quit };

// How long a waiting loop leaves an installed display without a turn.
constexpr std::uint64_t kDisplayTurnMs = 10;

// Requires the queue mutex.
EFound TakePosted(CThreadQueue& q, const CFilter& f, bool remove, MSG* out) {
  for (auto it = q.m_dqPosted.begin(); it != q.m_dqPosted.end(); ++it) {
    if (!f.Accepts(it->hwnd, it->message)) continue;
    *out = *it;
    if (remove) q.m_dqPosted.erase(it);
    return out->message == WM_QUIT ? EFound::Quit : EFound::Message;
  }
  return EFound::None;
}

// Requires the queue mutex. The earliest timer that f accepts.
CTimerEntry* EarliestTimer(CThreadQueue& q, const CFilter& f) {
  CTimerEntry* best = nullptr;
  for (CTimerEntry& t : q.m_vecTimers) {
    if (!f.Accepts(t.m_hWnd, WM_TIMER)) continue;
    if (!best || t.m_nDueMs < best->m_nDueMs) best = &t;
  }
  return best;
}

EFound TakeMessage(CThreadQueue& q, const CFilter& f, bool remove, MSG* out) {
  const std::uint64_t now = CurrentClock().NowMs();
  std::lock_guard<std::mutex> lock(q.m_mutex);
  const EFound posted = TakePosted(q, f, remove, out);
  if (posted != EFound::None) return posted;
  // The quit request comes after the posted messages and before timers, whatever the filter.
  if (q.m_bQuitPending) {
    *out = MSG{nullptr,    WM_QUIT, static_cast<WPARAM>(q.m_nQuitCode), 0, static_cast<DWORD>(now),
               POINT{0, 0}};
    if (remove) q.m_bQuitPending = false;
    return EFound::Quit;
  }
  CTimerEntry* timer = EarliestTimer(q, f);
  if (!timer || timer->m_nDueMs > now) return EFound::None;
  *out = MSG{
      timer->m_hWnd,           WM_TIMER,   timer->m_nId, reinterpret_cast<LPARAM>(timer->m_pfnProc),
      static_cast<DWORD>(now), POINT{0, 0}};
  if (remove) timer->m_nDueMs = now + timer->m_nElapseMs;
  return EFound::Message;
}

// Blocks until something may have arrived for the thread or the next timer f accepts is due.
void WaitForNews(CThreadQueue& q, const CFilter& f) {
  std::optional<std::uint64_t> due;
  std::uint64_t seen = 0;
  {
    std::lock_guard<std::mutex> lock(q.m_mutex);
    if (!q.m_dqIncoming.empty()) return;
    seen = q.m_nChanges;
    if (const CTimerEntry* t = EarliestTimer(q, f)) due = t->m_nDueMs;
  }
  IClock& clock = CurrentClock();
  const std::uint64_t now = clock.NowMs();
  if (due && *due <= now) return;
  if (due) {
    if (auto* virtualClock = dynamic_cast<VirtualClock*>(&clock)) {
      virtualClock->Advance(*due - now);
      return;
    }
  }
  std::unique_lock<std::mutex> lock(q.m_mutex);
  const auto news = [&] { return q.m_nChanges != seen; };
  if (IDisplayHook* display = CurrentDisplayHook()) {
    // Short turns: the display's events, then a short wait for the thread's own news.
    lock.unlock();
    display->ServeEvents();
    lock.lock();
    std::uint64_t turn = kDisplayTurnMs;
    if (due) turn = std::min<std::uint64_t>(turn, *due > clock.NowMs() ? *due - clock.NowMs() : 0);
    q.m_cvChanged.wait_for(lock, std::chrono::milliseconds(turn), news);
    return;
  }
  if (due) {
    q.m_cvChanged.wait_for(lock, std::chrono::milliseconds(*due - now), news);
  } else {
    q.m_cvChanged.wait(lock, news);
  }
}

// Whether a WM_TIMER names a running timer with that procedure, so that a posted WM_TIMER
// cannot make DispatchMessage call an arbitrary address.
bool IsRunningTimerProc(HWND hwnd, UINT_PTR id, LPARAM proc) {
  CThreadQueue& q = *CurrentThreadQueue();
  std::lock_guard<std::mutex> lock(q.m_mutex);
  return std::any_of(q.m_vecTimers.begin(), q.m_vecTimers.end(), [&](const CTimerEntry& t) {
    return t.m_hWnd == hwnd && t.m_nId == id && reinterpret_cast<LPARAM>(t.m_pfnProc) == proc;
  });
}

}  // namespace

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (!IsValidFilterWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  CThreadQueue& q = *CurrentThreadQueue();
  for (;;) {
    HandleIncomingSends(q);
    const CFilter filter = MakeFilter(hwnd, filterMin, filterMax);
    switch (TakeMessage(q, filter, true, msg)) {
      case EFound::Quit:
        return FALSE;
      case EFound::Message:
        return TRUE;
      case EFound::None:
        break;
    }
    WaitForNews(q, filter);
  }
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg || !IsValidFilterWindow(hwnd)) {
    SetLastError(msg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  CThreadQueue& q = *CurrentThreadQueue();
  HandleIncomingSends(q);
  const CFilter filter = MakeFilter(hwnd, filterMin, filterMax);
  return TakeMessage(q, filter, (removeFlags & PM_REMOVE) != 0, msg) != EFound::None ? TRUE : FALSE;
}

BOOL WaitMessage() {
  CThreadQueue& q = *CurrentThreadQueue();
  MSG msg;
  while (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) WaitForNews(q, CFilter{});
  return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  const UINT m = msg->message;
  if (m != WM_KEYDOWN && m != WM_KEYUP && m != WM_SYSKEYDOWN && m != WM_SYSKEYUP) return FALSE;
  if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
    BYTE state[256];
    GetKeyboardState(state);
    WORD ch = 0;
    const UINT scan = (static_cast<std::uintptr_t>(msg->lParam) >> 16) & 0xFF;
    if (ToAscii(static_cast<UINT>(msg->wParam), scan, state, &ch, 0) == 1) {
      const UINT charMsg = m == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
      // The character comes before whatever was queued after the key press.
      CurrentThreadQueue()->Post(MSG{msg->hwnd, charMsg, ch, msg->lParam, msg->time, msg->pt},
                                 true);
    }
  }
  return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    if (!IsRunningTimerProc(msg->hwnd, msg->wParam, msg->lParam)) return 0;
    const auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (!msg->hwnd) return 0;
  if (!IsOwnThreadWindow(msg->hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return CallProcOf(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
