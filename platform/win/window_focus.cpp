// Focus, activation, the foreground window, capture and the last active popup, and what happens
// to them when a window is hidden, disabled or destroyed.
#include "platform/win/window_focus.h"

#include <algorithm>

#include "platform/win/message.h"
#include "platform/win/window_errors.h"
#include "platform/win/window_manager.h"
#include "platform/win/window_pos.h"

namespace {

// Requires the lock: hwnd if it is still a window, else NULL.
HWND Live(CWindowManager& wm, HWND hwnd) { return hwnd && wm.Find(hwnd) ? hwnd : nullptr; }

// Requires the lock: records that hwnd was activated, for GetLastActivePopup and the z-order.
void NoteActivation(CWindowManager& wm, HWND hwnd) {
  // Writes hwnd into its own record and into each owner above it: if a dialog is owned by a tool
  // window that the main window owns, all three then name the dialog as last active. A NULL owner
  // ends the walk, because no record has a NULL handle.
  for (CWindowRecord* r = wm.Find(hwnd); r; r = wm.Find(r->m_hOwner)) {
    r->m_hLastActive = hwnd;
    // A record that names itself as its owner would otherwise keep the walk going forever.
    if (r->m_hOwner == r->m_hWnd) break;
  }
  // hwnd must be a top-level window, because it is put into the desktop's child list; InsertChild
  // still keeps it below the topmost band unless it is topmost itself.
  wm.InsertChild(wm.Desktop(), hwnd, HWND_TOP);
  wm.m_hForeground = hwnd;
}

// Requires the lock: the window that takes over activation from lost: its owner when that can
// be active, else the first such top-level window of the same thread in z-order.
HWND Successor(CWindowManager& wm, const CWindowRecord& lost) {
  // A candidate must share the lost window's queue, since activation belongs to one thread, and
  // must be visible, enabled, not a child and not on its way to being destroyed.
  const auto usable = [&](const CWindowRecord* r) {
    return r && r->m_hWnd != lost.m_hWnd && !r->m_bDestroying && r->m_pQueue == lost.m_pQueue &&
           (r->m_dwStyle & WS_VISIBLE) && !(r->m_dwStyle & WS_DISABLED) &&
           !(r->m_dwStyle & WS_CHILD);
  };
  if (CWindowRecord* owner = wm.Find(lost.m_hOwner); usable(owner)) return owner->m_hWnd;
  // The desktop's children are stored top first, so the first usable one is the highest in
  // z-order.
  for (HWND h : wm.Desktop().m_vecChildren) {
    if (usable(wm.Find(h))) return h;
  }
  return nullptr;
}

// Requires the lock: a disabled window that owns an enabled popup (a modal dialog) hands its
// activation to the popup it activated last, so the dialog keeps the keyboard.
HWND ModalRedirect(CWindowManager& wm, HWND hwnd) {
  const CWindowRecord* rec = wm.Find(hwnd);
  // An enabled window, or a handle without a record, comes back unchanged, so callers can pass
  // their target through here without testing it first.
  if (!rec || !(rec->m_dwStyle & WS_DISABLED)) return hwnd;
  const CWindowRecord* last = wm.Find(rec->m_hLastActive);
  if (!last || last == rec || last->m_bDestroying || (last->m_dwStyle & WS_DISABLED) ||
      !(last->m_dwStyle & WS_VISIBLE)) {
    return hwnd;
  }
  // m_hLastActive may name a window that is no longer owned by this one, so the owner chain of
  // that window is walked up until it reaches rec; without a match the activation stays with hwnd.
  for (const CWindowRecord* r = wm.Find(last->m_hOwner); r; r = wm.Find(r->m_hOwner)) {
    if (r == rec) return last->m_hWnd;
    if (r->m_hOwner == r->m_hWnd) break;
  }
  return hwnd;
}

}  // namespace

// Works in two phases: the state changes under the lock, and the messages go out after it is
// released, because window procedures call back into functions that take the same non-recursive
// mutex. NULL deactivates the thread's current window. A NULL result means either that no window
// was active or that hwnd was refused.
HWND SetActiveWindow(HWND hwnd) {
  const std::shared_ptr<CThreadQueue>& self = CurrentThreadQueue();
  HWND old = nullptr;
  {
    auto& wm = CWindowManager::Get();
    auto lock = wm.Lock();
    if (hwnd) {
      // A child handle stands for its top-level window, so the child itself never becomes the
      // active window.
      CWindowRecord* rec = wm.Find(wm.RootOf(hwnd));
      if (!rec || rec->m_hWnd == wm.DesktopHandle() || rec->m_pQueue != self) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
      hwnd = ModalRedirect(wm, rec->m_hWnd);
    }
    old = Live(wm, self->m_hActive);
    // The active window already is the requested one, so no messages are sent and the z-order
    // stays as it is; only the foreground is claimed, which another thread's window may have held.
    if (old == hwnd) {
      if (hwnd) wm.m_hForeground = hwnd;
      return old;
    }
    self->m_hActive = hwnd;
    if (hwnd) {
      // Deactivation clears the foreground only if it was this thread's old window; a window of
      // another thread keeps it.
      NoteActivation(wm, hwnd);
    } else if (wm.m_hForeground == old) {
      wm.m_hForeground = nullptr;
    }
  }
  if (old)
    SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
  // The procedure of the old window has just run and may have destroyed hwnd, so it is checked
  // again.
  if (hwnd && IsWindow(hwnd)) {
    SendMessageA(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(hwnd) ? 1 : 0),
                 reinterpret_cast<LPARAM>(old));
  }
  return old;
}

HWND GetActiveWindow() {
  const std::shared_ptr<CThreadQueue>& self = CurrentThreadQueue();
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  // The queue may still hold the handle of a window that has since been removed; Live turns it
  // into NULL.
  return Live(wm, self->m_hActive);
}

BOOL SetForegroundWindow(HWND hwnd) {
  std::shared_ptr<CThreadQueue> owner;
  HWND root = nullptr;
  {
    auto& wm = CWindowManager::Get();
    auto lock = wm.Lock();
    root = wm.RootOf(hwnd);
    CWindowRecord* rec = wm.Find(root);
    if (!rec || root == wm.DesktopHandle() || !rec->m_pQueue) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    owner = rec->m_pQueue;
    if (owner != CurrentThreadQueue()) {
      // Another thread's window: it becomes that thread's active window; that thread is not
      // interrupted to hear about it.
      owner->m_hActive = root;
      NoteActivation(wm, root);
      return TRUE;
    }
  }
  // Runs after the block has released the lock, which SetActiveWindow takes itself.
  SetActiveWindow(root);
  return TRUE;
}

HWND GetForegroundWindow() {
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  return Live(wm, wm.m_hForeground);
}

HWND GetLastActivePopup(HWND hwnd) {
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  const CWindowRecord* rec = wm.Find(hwnd);
  if (!rec) return nullptr;
  const CWindowRecord* last = wm.Find(rec->m_hLastActive);
  if (!last || last->m_bDestroying) return hwnd;
  // Only a window that hwnd (still) owns, directly or through other owned windows, counts.
  for (const CWindowRecord* r = last; r; r = wm.Find(r->m_hOwner)) {
    if (r->m_hWnd == hwnd) return last->m_hWnd;
    if (r->m_hOwner == r->m_hWnd) break;
  }
  return hwnd;
}

HWND SetFocus(HWND hwnd) {
  const std::shared_ptr<CThreadQueue>& self = CurrentThreadQueue();
  HWND root = nullptr;
  // NULL needs no validation and activates nothing; root stays NULL and only the focus is removed.
  if (hwnd) {
    auto& wm = CWindowManager::Get();
    auto lock = wm.Lock();
    const CWindowRecord* rec = wm.Find(hwnd);
    if (!rec || hwnd == wm.DesktopHandle() || rec->m_pQueue != self) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    root = wm.RootOf(hwnd);
  }
  // Must come before the old focus is read, because the default handling of WM_ACTIVATE calls
  // SetFocus on the top-level window. When an edit field in an inactive dialog is focused, the
  // dialog may first receive the focus itself; it is then the old window that gets WM_KILLFOCUS
  // before the field gets WM_SETFOCUS.
  if (root && GetActiveWindow() != root) SetActiveWindow(root);
  HWND old = nullptr;
  {
    auto& wm = CWindowManager::Get();
    auto lock = wm.Lock();
    old = Live(wm, self->m_hFocus);
  }
  if (old == hwnd) return old;
  if (old) SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  {
    auto& wm = CWindowManager::Get();
    auto lock = wm.Lock();
    // A WM_KILLFOCUS handler may have destroyed hwnd; the focus then becomes NULL instead of a
    // dead handle, and the check below leaves out WM_SETFOCUS.
    self->m_hFocus = Live(wm, hwnd);
  }
  if (hwnd && IsWindow(hwnd)) SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() {
  const std::shared_ptr<CThreadQueue>& self = CurrentThreadQueue();
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  return Live(wm, self->m_hFocus);
}

HWND SetCapture(HWND hwnd) {
  const std::shared_ptr<CThreadQueue>& self = CurrentThreadQueue();
  HWND old = nullptr;
  {
    auto& wm = CWindowManager::Get();
    auto lock = wm.Lock();
    const CWindowRecord* rec = wm.Find(hwnd);
    if (!rec || rec->m_pQueue != self) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    old = Live(wm, self->m_hCapture);
    self->m_hCapture = hwnd;
  }
  // Capturing again with the same window changes nothing, so it is not told that it lost the
  // capture.
  if (old && old != hwnd) {
    SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  }
  return old;
}

BOOL ReleaseCapture() {
  const std::shared_ptr<CThreadQueue>& self = CurrentThreadQueue();
  HWND old = nullptr;
  {
    auto& wm = CWindowManager::Get();
    auto lock = wm.Lock();
    old = Live(wm, self->m_hCapture);
    // Cleared before the message goes out, so a handler that calls ReleaseCapture again finds no
    // capture and causes no second WM_CAPTURECHANGED.
    self->m_hCapture = nullptr;
  }
  if (old) SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  const std::shared_ptr<CThreadQueue>& self = CurrentThreadQueue();
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  return Live(wm, self->m_hCapture);
}

// Works on the queue of the thread that owns hwnd, which need not be the calling one. For a window
// of another thread the state is cleared without messages; for an own window the handles are
// collected under the lock and told after it is released.
void ReleaseInputFrom(HWND hwnd, bool keepActivation) {
  const std::shared_ptr<CThreadQueue>& self = CurrentThreadQueue();
  HWND focus = nullptr;
  HWND capture = nullptr;
  HWND successor = nullptr;
  bool wasActive = false;
  {
    auto& wm = CWindowManager::Get();
    auto lock = wm.Lock();
    CWindowRecord* rec = wm.Find(hwnd);
    if (!rec || !rec->m_pQueue) return;
    std::vector<HWND> tree = wm.Descendants(hwnd);
    // Descendants leaves out hwnd itself, which can hold the focus or the capture just as its
    // children can.
    tree.push_back(hwnd);
    const auto inTree = [&](HWND h) {
      return h && std::find(tree.begin(), tree.end(), h) != tree.end();
    };
    CThreadQueue& q = *rec->m_pQueue;
    const bool own = rec->m_pQueue == self;
    if (inTree(q.m_hFocus)) {
      focus = own ? q.m_hFocus : nullptr;
      q.m_hFocus = nullptr;
    }
    if (inTree(q.m_hCapture)) {
      capture = own ? q.m_hCapture : nullptr;
      q.m_hCapture = nullptr;
    }
    if (!keepActivation && q.m_hActive == hwnd) {
      wasActive = own;
      successor = Successor(wm, *rec);
      // For an own window m_hActive stays set here on purpose: SetActiveWindow below must still
      // find hwnd as the old window, to send it WM_ACTIVATE with WA_INACTIVE and to move or clear
      // the foreground.
      if (!own) q.m_hActive = nullptr;
      if (wm.m_hForeground == hwnd && !own) wm.m_hForeground = nullptr;
    }
  }
  if (focus) SendMessageA(focus, WM_KILLFOCUS, 0, 0);
  if (capture) SendMessageA(capture, WM_CAPTURECHANGED, 0, 0);
  // Comes last, with the queue's focus already cleared, so a successor that takes the focus while
  // it is activated does not cause a second WM_KILLFOCUS. A NULL successor leaves the thread
  // without an active window.
  if (wasActive) SetActiveWindow(successor);
}
