// SetTimer and KillTimer: timers live in the queue of the thread that owns the window (or of
// the calling thread for thread timers); GetMessage turns them into WM_TIMER.
#include "platform/win/timer.h"

#include <algorithm>

#include "platform/win/clock.h"
#include "platform/win/message_queue.h"
#include "platform/win/window_errors.h"
#include "platform/win/window_manager.h"

namespace {

// The queue that holds hwnd's timers; the caller's for thread timers; nullptr for no window.
std::shared_ptr<CThreadQueue> TimerQueueOf(HWND hwnd) {
  if (!hwnd) return CurrentThreadQueue();
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  CWindowRecord* rec = wm.Find(hwnd);
  if (!rec || !rec->m_pQueue) return nullptr;
  return rec->m_pQueue;
}

UINT_PTR NewThreadTimerId(const CThreadQueue& q) {
  UINT_PTR id = 0x7FF0;
  for (;;) {
    const bool taken =
        std::any_of(q.m_vecTimers.begin(), q.m_vecTimers.end(),
                    [&](const CTimerEntry& t) { return !t.m_hWnd && t.m_nId == id; });
    if (!taken) return id;
    ++id;
  }
}

}  // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  const std::shared_ptr<CThreadQueue> q = TimerQueueOf(hwnd);
  if (!q) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  const UINT elapse = std::clamp(elapseMs, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  const std::uint64_t now = CurrentClock().NowMs();
  std::lock_guard<std::mutex> lock(q->m_mutex);
  auto& timers = q->m_vecTimers;
  if (!hwnd) {
    const bool known = std::any_of(timers.begin(), timers.end(), [&](const CTimerEntry& t) {
      return !t.m_hWnd && t.m_nId == id;
    });
    if (!known) id = NewThreadTimerId(*q);
  } else if (id == 0) {
    id = 1;
  }
  timers.erase(
      std::remove_if(timers.begin(), timers.end(),
                     [&](const CTimerEntry& t) { return t.m_hWnd == hwnd && t.m_nId == id; }),
      timers.end());
  timers.push_back(CTimerEntry{hwnd, id, elapse, proc, now + elapse});
  ++q->m_nChanges;
  q->m_cvChanged.notify_all();  // a thread sleeping for a later timer must look again
  return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  std::shared_ptr<CThreadQueue> q = hwnd ? TimerQueueOf(hwnd) : CurrentThreadQueue();
  if (!q) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(q->m_mutex);
  auto& timers = q->m_vecTimers;
  const auto it = std::find_if(timers.begin(), timers.end(), [&](const CTimerEntry& t) {
    return t.m_hWnd == hwnd && t.m_nId == id;
  });
  if (it == timers.end()) return FALSE;
  timers.erase(it);
  return TRUE;
}
