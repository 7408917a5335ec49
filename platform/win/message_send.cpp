// SendMessage: the procedure runs inside the caller for its own windows; for a window of another
// thread the caller hands the message over and waits, handling what is sent to it meanwhile,
// so two threads that send to each other cannot block each other.
#include "platform/win/message.h"
#include "platform/win/message_queue.h"
#include "platform/win/window_errors.h"
#include "platform/win/window_manager.h"

namespace {

LRESULT SendToOtherThread(const std::shared_ptr<CThreadQueue>& self,
                          const std::shared_ptr<CThreadQueue>& target, HWND hwnd, UINT msg,
                          WPARAM wParam, LPARAM lParam) {
  auto sent = std::make_shared<CSentMessage>();
  sent->m_hWnd = hwnd;
  sent->m_nMsg = msg;
  sent->m_wParam = wParam;
  sent->m_lParam = lParam;
  sent->m_pSender = self;
  if (!target->Deliver(sent)) return 0;
  for (;;) {
    HandleIncomingSends(*self);
    std::unique_lock<std::mutex> lock(self->m_mutex);
    self->m_cvChanged.wait(lock, [&] { return sent->m_bDone || !self->m_dqIncoming.empty(); });
    if (sent->m_bDone) return sent->m_lResult;
  }
}

}  // namespace

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const std::shared_ptr<CThreadQueue>& self = CurrentThreadQueue();
  std::shared_ptr<CThreadQueue> target;
  WNDPROC proc = nullptr;
  {
    auto& wm = CWindowManager::Get();
    auto lock = wm.Lock();
    CWindowRecord* rec = wm.Find(hwnd);
    if (!rec) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    target = rec->m_pQueue;
    proc = rec->m_pfnWndProc;
  }
  if (!target || !proc) return 0;  // the desktop handles nothing
  if (target == self) return proc(hwnd, msg, wParam, lParam);
  return SendToOtherThread(self, target, hwnd, msg, wParam, lParam);
}

BOOL InSendMessage() { return CurrentThreadQueue()->m_nInSendDepth > 0 ? TRUE : FALSE; }
