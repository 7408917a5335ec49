// Internal to the window manager: the queue of one thread (posted messages, messages sent from
// other threads, the quit request, timers) and the registry of live threads' queues.
// The focus, active and capture windows of the thread live here too but are guarded by the
// window lock (window_manager.h); everything else by the queue's own mutex. Lock order: the
// window lock before a queue mutex, never the other way round.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/win/message.h"
#include "platform/win/timer.h"

class CThreadQueue;

// A message sent from another thread, waiting to be handled by the window's thread.
struct CSentMessage {
  HWND m_hWnd;
  UINT m_nMsg;
  WPARAM m_wParam;
  LPARAM m_lParam;
  LRESULT m_lResult = 0;                    // valid once m_bDone
  bool m_bDone = false;                     // guarded by the sender's queue mutex
  std::shared_ptr<CThreadQueue> m_pSender;  // woken when the message is done
};

struct CTimerEntry {
  HWND m_hWnd;  // NULL for a thread timer
  UINT_PTR m_nId;
  UINT m_nElapseMs;
  TIMERPROC m_pfnProc;     // NULL: WM_TIMER goes to the window procedure
  std::uint64_t m_nDueMs;  // on CurrentClock()
};

class CThreadQueue {
 public:
  explicit CThreadQueue(DWORD threadId) : m_dwThreadId(threadId) {}

  const DWORD m_dwThreadId;
  std::mutex m_mutex;
  std::condition_variable m_cvChanged;  // a post, a sent message, a finished send, a quit
  std::deque<MSG> m_dqPosted;
  std::deque<std::shared_ptr<CSentMessage>> m_dqIncoming;
  bool m_bQuitPending = false;
  int m_nQuitCode = 0;
  std::vector<CTimerEntry> m_vecTimers;
  bool m_bAlive = true;          // false once the thread has ended
  std::uint64_t m_nChanges = 0;  // counts posts, sends and quits, so a waiter sees any news
  int m_nInSendDepth = 0;        // handling a message sent from another thread (own thread only)

  // Guarded by the window lock.
  HWND m_hFocus = nullptr;
  HWND m_hActive = nullptr;
  HWND m_hCapture = nullptr;

  // Queues msg (under m_mutex) and wakes the thread.
  void Post(const MSG& msg, bool front = false);
  // Drops posted messages and timers of hwnd (the window is being destroyed).
  void ForgetWindow(HWND hwnd);
  // Hands a message sent from another thread to this one; false when the thread has ended.
  bool Deliver(const std::shared_ptr<CSentMessage>& sent);
  // Marks the quit request (under m_mutex) and wakes the thread.
  void RequestQuit(int exitCode);
};

// The queue of the calling thread, created on first use.
const std::shared_ptr<CThreadQueue>& CurrentThreadQueue();
// The queue of a live thread, or nullptr.
std::shared_ptr<CThreadQueue> FindThreadQueue(DWORD threadId);
// Handles every message that other threads have sent to the calling thread.
void HandleIncomingSends(CThreadQueue& queue);
