// The per-thread queues: creating one on a thread's first use, finding a thread's queue,
// handling messages other threads sent, and tearing a queue down when its thread ends.
#include "platform/win/message_queue.h"

#include <unistd.h>

#include <algorithm>
#include <map>

#include "platform/win/clock.h"
#include "platform/win/window_manager.h"

namespace {

struct CQueueRegistry {
  std::mutex m_mutex;
  std::map<DWORD, std::weak_ptr<CThreadQueue>> m_mapQueues;
};

CQueueRegistry& Registry() {
  static CQueueRegistry* registry = new CQueueRegistry;  // outlives every thread and static
  return *registry;
}

// Completes a sent message with its result and wakes the sender.
void Complete(CSentMessage& sent, LRESULT result) {
  std::lock_guard<std::mutex> lock(sent.m_pSender->m_mutex);
  sent.m_lResult = result;
  sent.m_bDone = true;
  sent.m_pSender->m_cvChanged.notify_all();
}

// The windows of an ended thread go away with it; their procedures cannot run any more.
void DropWindowsOf(const std::shared_ptr<CThreadQueue>& queue) {
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  std::vector<HWND> doomed;
  for (HWND h : wm.Descendants(wm.DesktopHandle())) {
    CWindowRecord* rec = wm.Find(h);
    if (rec && rec->m_pQueue == queue) doomed.push_back(h);
  }
  for (HWND h : doomed) {
    CWindowRecord* rec = wm.Find(h);
    if (!rec) continue;
    if (CWindowRecord* parent = wm.Find(rec->m_hParent)) wm.UnlinkChild(*parent, h);
    for (HWND child : rec->m_vecChildren) {
      if (CWindowRecord* c = wm.Find(child)) c->m_hParent = nullptr;
    }
    if (wm.m_hForeground == h) wm.m_hForeground = nullptr;
    wm.Remove(h);
  }
}

// Owns the calling thread's queue; its destructor runs when the thread ends.
class CQueueHolder {
 public:
  CQueueHolder() : m_pQueue(std::make_shared<CThreadQueue>(static_cast<DWORD>(gettid()))) {
    CQueueRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.m_mutex);
    r.m_mapQueues[m_pQueue->m_dwThreadId] = m_pQueue;
  }
  ~CQueueHolder() {
    {
      CQueueRegistry& r = Registry();
      std::lock_guard<std::mutex> lock(r.m_mutex);
      r.m_mapQueues.erase(m_pQueue->m_dwThreadId);
    }
    DropWindowsOf(m_pQueue);
    std::deque<std::shared_ptr<CSentMessage>> pending;
    {
      std::lock_guard<std::mutex> lock(m_pQueue->m_mutex);
      m_pQueue->m_bAlive = false;
      pending.swap(m_pQueue->m_dqIncoming);
    }
    // Senders waiting for this thread get 0 instead of waiting for ever.
    for (const auto& sent : pending) Complete(*sent, 0);
  }
  CQueueHolder(const CQueueHolder&) = delete;
  CQueueHolder& operator=(const CQueueHolder&) = delete;

  std::shared_ptr<CThreadQueue> m_pQueue;
};

}  // namespace

DWORD GetCurrentThreadId() { return CurrentThreadQueue()->m_dwThreadId; }

void CThreadQueue::Post(const MSG& msg, bool front) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (front) {
      m_dqPosted.push_front(msg);
    } else {
      m_dqPosted.push_back(msg);
    }
    ++m_nChanges;
  }
  m_cvChanged.notify_all();
}

bool CThreadQueue::Deliver(const std::shared_ptr<CSentMessage>& sent) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bAlive) return false;
    m_dqIncoming.push_back(sent);
    ++m_nChanges;
  }
  m_cvChanged.notify_all();
  return true;
}

void CThreadQueue::RequestQuit(int exitCode) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bQuitPending = true;
    m_nQuitCode = exitCode;
    ++m_nChanges;
  }
  m_cvChanged.notify_all();
}

void CThreadQueue::ForgetWindow(HWND hwnd) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto& posted = m_dqPosted;
  posted.erase(
      std::remove_if(posted.begin(), posted.end(), [hwnd](const MSG& m) { return m.hwnd == hwnd; }),
      posted.end());
  auto& timers = m_vecTimers;
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [hwnd](const CTimerEntry& t) { return t.m_hWnd == hwnd; }),
               timers.end());
}

const std::shared_ptr<CThreadQueue>& CurrentThreadQueue() {
  thread_local CQueueHolder holder;
  return holder.m_pQueue;
}

std::shared_ptr<CThreadQueue> FindThreadQueue(DWORD threadId) {
  CQueueRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.m_mutex);
  const auto it = r.m_mapQueues.find(threadId);
  return it == r.m_mapQueues.end() ? nullptr : it->second.lock();
}

void HandleIncomingSends(CThreadQueue& queue) {
  for (;;) {
    std::shared_ptr<CSentMessage> sent;
    {
      std::lock_guard<std::mutex> lock(queue.m_mutex);
      if (queue.m_dqIncoming.empty()) return;
      sent = queue.m_dqIncoming.front();
      queue.m_dqIncoming.pop_front();
    }
    LRESULT result = 0;
    ++queue.m_nInSendDepth;
    try {
      result = CallProcOf(sent->m_hWnd, sent->m_nMsg, sent->m_wParam, sent->m_lParam);
    } catch (...) {
      // The sender must not wait for ever; the failure itself belongs to this thread.
      --queue.m_nInSendDepth;
      Complete(*sent, 0);
      throw;
    }
    --queue.m_nInSendDepth;
    Complete(*sent, result);
  }
}
