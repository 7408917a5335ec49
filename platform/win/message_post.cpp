// Posting: window messages to the queue of the window's thread, thread messages to a thread's
// queue, and the quit request.
#include "platform/win/clock.h"
#include "platform/win/message.h"
#include "platform/win/message_queue.h"
#include "platform/win/window_errors.h"
#include "platform/win/window_manager.h"

namespace {

// Builds a message stamped with the current tick count and appends it to the queue of the thread
// that should read it, without waiting for it to be handled.
MSG MakeMsg(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return MSG{hwnd, msg, wParam, lParam, GetTickCount(), POINT{0, 0}};
}

}  // namespace

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!hwnd) {
    CurrentThreadQueue()->Post(MakeMsg(nullptr, msg, wParam, lParam));
    return TRUE;
  }
  // Shared ownership keeps the queue alive once the window lock is released, even if its thread
  // ends before the post.
  std::shared_ptr<CThreadQueue> target;
  {
    auto& wm = CWindowManager::Get();
    auto lock = wm.Lock();
    CWindowRecord* rec = wm.Find(hwnd);
    if (!rec || !rec->m_pQueue) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    target = rec->m_pQueue;
  }
  target->Post(MakeMsg(hwnd, msg, wParam, lParam));
  return TRUE;
}

BOOL PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Queues are created on first use, so a running thread that has not used its queue yet is also
  // unknown here.
  const std::shared_ptr<CThreadQueue> target = FindThreadQueue(threadId);
  if (!target) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  target->Post(MakeMsg(nullptr, msg, wParam, lParam));
  return TRUE;
}

// Sets a flag instead of queuing a message, so a second call before the quit is read just replaces
// the exit code.
void PostQuitMessage(int exitCode) { CurrentThreadQueue()->RequestQuit(exitCode); }
