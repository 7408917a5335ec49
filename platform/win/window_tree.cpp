// The relations between windows: desktop, parent, owner, siblings in z-order, enumeration and
// FindWindow.
#include <unistd.h>

#include <algorithm>

#include "platform/win/message.h"
#include "platform/win/window_errors.h"
#include "platform/win/window_manager.h"

namespace {

// A null className or windowName matches anything, so with both null every window matches.
bool Matches(const CWindowRecord& rec, LPCSTR className, LPCSTR windowName) {
  if (className) {
    const auto value = reinterpret_cast<std::uintptr_t>(className);
    // A value below 0x10000 is a class atom carried in the pointer, not an address, and must not
    // be read as a string.
    if (value < 0x10000) {
      if (rec.m_atomClass != value) return false;
    } else if (!EqualNoCaseAscii(rec.m_strClassName, className)) {
      return false;
    }
  }
  return !windowName || EqualNoCaseAscii(rec.m_strText, windowName);
}

}  // namespace

HWND GetDesktopWindow() {
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  return wm.DesktopHandle();
}

HWND GetParent(HWND hwnd) {
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  const CWindowRecord* rec = wm.Find(hwnd);
  if (!rec) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // The style decides which relation is reported: the parent for WS_CHILD, the owner for WS_POPUP,
  // nothing for other windows even if they have an owner. The desktop is not given out as a
  // parent.
  if (rec->m_dwStyle & WS_CHILD)
    return rec->m_hParent == wm.DesktopHandle() ? nullptr : rec->m_hParent;
  if (rec->m_dwStyle & WS_POPUP) return rec->m_hOwner;
  return nullptr;
}

HWND SetParent(HWND hwnd, HWND newParent) {
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  CWindowRecord* rec = wm.Find(hwnd);
  // A null newParent makes the window a child of the desktop, that is, top-level.
  const HWND target = newParent ? newParent : wm.DesktopHandle();
  CWindowRecord* parentRec = wm.Find(target);
  if (!rec || !parentRec || hwnd == wm.DesktopHandle()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // A window cannot become a child of itself or of one of its descendants.
  for (HWND h = target; h; h = wm.Find(h) ? wm.Find(h)->m_hParent : nullptr) {
    // The walk starts at the target itself and goes up. Putting A under its grandchild C visits C,
    // B and then A, and is refused before any link has changed.
    if (h == hwnd) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
  }
  const HWND old = rec->m_hParent;
  // Unlinking, the new m_hParent and the insertion happen under one lock, so other threads never
  // see the window in two child lists or in none. The style bits are not touched here, although
  // GetParent goes by them.
  if (CWindowRecord* oldParent = wm.Find(old)) wm.UnlinkChild(*oldParent, hwnd);
  rec->m_hParent = target;
  if (target != wm.DesktopHandle()) rec->m_hOwner = nullptr;
  wm.InsertChild(*parentRec, hwnd, HWND_TOP);
  return old;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  CWindowRecord* rec = wm.Find(hwnd);
  if (!rec || hwnd == wm.DesktopHandle()) return nullptr;
  switch (flags) {
    case GA_PARENT:
      // Unlike GetParent, this gives the desktop for a top-level window and never an owner.
      return rec->m_hParent;
    case GA_ROOT:
      return wm.RootOf(hwnd);
    case GA_ROOTOWNER: {
      // From the root, owner links are followed until a window has no owner or its owner no longer
      // exists. A dialog owned by a dialog of the main window leads to the main window.
      CWindowRecord* root = wm.Find(wm.RootOf(hwnd));
      while (root && root->m_hOwner && wm.Find(root->m_hOwner)) root = wm.Find(root->m_hOwner);
      return root ? root->m_hWnd : nullptr;
    }
    default:
      return nullptr;
  }
}

HWND GetWindow(HWND hwnd, UINT relation) {
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  CWindowRecord* rec = wm.Find(hwnd);
  if (!rec) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // This relation and the next two are answered before the parent lookup because they need no
  // parent; GetTopWindow relies on that when it asks for the desktop's GW_CHILD.
  if (relation == GW_OWNER) return rec->m_hOwner;
  if (relation == GW_CHILD)
    return rec->m_vecChildren.empty() ? nullptr : rec->m_vecChildren.front();
  if (relation == GW_ENABLEDPOPUP) {
    // Finds the first window in z-order that hwnd owns directly and that is both visible and
    // enabled.
    for (HWND h : wm.Desktop().m_vecChildren) {
      const CWindowRecord* r = wm.Find(h);
      if (r->m_hOwner == hwnd && (r->m_dwStyle & WS_VISIBLE) && !(r->m_dwStyle & WS_DISABLED)) {
        return h;
      }
    }
    return nullptr;
  }
  CWindowRecord* parent = wm.Find(rec->m_hParent);
  if (!parent) return nullptr;
  // Siblings are kept from top to bottom of the z-order. In {A, B, C}, the next window after B is
  // C, below it, and the previous one is A.
  const auto& siblings = parent->m_vecChildren;
  const auto it = std::find(siblings.begin(), siblings.end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST:
      return siblings.front();
    case GW_HWNDLAST:
      return siblings.back();
    case GW_HWNDNEXT:
      return (it + 1 < siblings.end()) ? *(it + 1) : nullptr;
    case GW_HWNDPREV:
      return it == siblings.begin() ? nullptr : *(it - 1);
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : GetDesktopWindow(), GW_CHILD); }

BOOL IsChild(HWND parent, HWND hwnd) {
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  const CWindowRecord* rec = wm.Find(hwnd);
  // The climb ends at the first window without WS_CHILD, so an owned popup is not a child of its
  // owner. A window is not its own child either.
  while (rec && (rec->m_dwStyle & WS_CHILD)) {
    if (rec->m_hParent == parent) return TRUE;
    rec = wm.Find(rec->m_hParent);
  }
  return FALSE;
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam) {
  if (!callback) return FALSE;
  std::vector<HWND> windows;
  {
    auto& wm = CWindowManager::Get();
    auto lock = wm.Lock();
    // The list is copied so that the callback runs without the lock and may create, destroy or
    // reorder windows.
    windows = wm.Desktop().m_vecChildren;
  }
  for (HWND h : windows) {
    // Windows destroyed since the copy are skipped. A callback that returns FALSE ends the
    // enumeration, and the caller gets FALSE too.
    if (IsWindow(h) && !callback(h, lParam)) return FALSE;
  }
  return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam) {
  if (!callback) return FALSE;
  std::vector<HWND> windows;
  {
    auto& wm = CWindowManager::Get();
    auto lock = wm.Lock();
    // Copied for the same reason as in EnumWindows; a null parent starts from the desktop.
    windows = wm.Descendants(parent ? parent : wm.DesktopHandle());
  }
  for (HWND h : windows) {
    if (IsWindow(h) && !callback(h, lParam)) return FALSE;
  }
  return TRUE;
}

HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
  return FindWindowExA(nullptr, nullptr, className, windowName);
}

HWND FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  const CWindowRecord* parentRec = wm.Find(parent ? parent : wm.DesktopHandle());
  if (!parentRec) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  const auto& children = parentRec->m_vecChildren;
  auto it = children.begin();
  // The search starts just behind childAfter, so passing in the previous result steps through all
  // matches. A window that is not a direct child of parent ends the search with null.
  if (childAfter) {
    it = std::find(children.begin(), children.end(), childAfter);
    if (it == children.end()) return nullptr;
    ++it;
  }
  for (; it != children.end(); ++it) {
    const CWindowRecord* rec = wm.Find(*it);
    // A window whose destruction has begun is no longer found.
    if (rec && !rec->m_bDestroying && Matches(*rec, className, windowName)) return *it;
  }
  return nullptr;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) {
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  const CWindowRecord* rec = wm.Find(hwnd);
  // A record without a message queue has no thread to report and is treated like an unknown
  // handle.
  if (!rec || !rec->m_pQueue) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // The windows managed here belong to the running process, so its own id is the answer for each
  // of them.
  if (processId) *processId = static_cast<DWORD>(getpid());
  return rec->m_pQueue->m_dwThreadId;
}
