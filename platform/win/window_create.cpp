// Creating and destroying windows: the WM_NCCREATE / WM_CREATE protocol, the first WM_SIZE and
// WM_MOVE, and destruction of owned windows, the window and its children in the platform's order.
#include <algorithm>

#include "platform/win/message.h"
#include "platform/win/metrics.h"
#include "platform/win/window_errors.h"
#include "platform/win/window_focus.h"
#include "platform/win/window_manager.h"
#include "platform/win/window_pos.h"

namespace {

// Carries the results of BuildWindow to the steps that run after the lock is released. WM_NCCREATE
// and WM_CREATE get the same m_cs, so the second sees edits made by the first; the record already
// has its rectangle, so such edits do not move the window.
struct CPendingWindow {
  HWND m_hWnd = nullptr;
  CREATESTRUCTA m_cs{};
  DWORD m_dwShowStyle = 0;  // WS_VISIBLE, WS_MAXIMIZE, WS_MINIMIZE as asked for
};

RECT InitialRect(DWORD style, int x, int y, int width, int height) {
  const bool overlapped = !(style & (WS_CHILD | WS_POPUP));
  // A default x discards y as well, whatever was passed for it.
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) {
    // A default width also replaces the height. On a 1024 by 768 screen an overlapped window gets
    // 768 by 576; popups and children get an empty size.
    width = overlapped ? GetSystemMetrics(SM_CXSCREEN) * 3 / 4 : 0;
    height = overlapped ? GetSystemMetrics(SM_CYSCREEN) * 3 / 4 : 0;
  }
  // Negative sizes are raised to zero, so the rectangle is never inverted.
  return RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
}

// Builds the record under the lock; the procedure has not seen the window yet.
bool BuildWindow(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, RECT rect,
                 HWND parent, HMENU menu, HINSTANCE hInstance, void* param, CPendingWindow* out) {
  const std::shared_ptr<CThreadQueue>& queue = CurrentThreadQueue();
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  const CClassRecord* cls = wm.FindClass(className);
  if (!cls) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return false;
  }
  CWindowRecord* parentRec = parent ? wm.Find(parent) : nullptr;
  if (parent && !parentRec) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  const bool child = (style & WS_CHILD) != 0;
  if (child && !parentRec) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return false;
  }
  // Done before the creation structure is filled, so the procedure sees the added bits in its
  // style field.
  if (!child && !(style & WS_POPUP)) style |= WS_CAPTION | WS_CLIPSIBLINGS;
  auto rec = std::make_unique<CWindowRecord>();
  rec->m_hWnd = wm.NewHandle();
  rec->m_atomClass = cls->m_atom;
  rec->m_strClassName = cls->m_strName;
  rec->m_nClassStyle = cls->m_wc.style;
  rec->m_pfnWndProc = cls->m_wc.lpfnWndProc;
  rec->m_hInstance = hInstance;
  rec->m_strText = windowName ? windowName : "";
  // The show bits are held back so that the window stays hidden while its procedure handles
  // creation; ShowAsCreated applies them afterwards.
  rec->m_dwStyle = style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
  rec->m_dwExStyle = exStyle;
  // For a child window the menu argument carries the control id.
  rec->m_nId = child ? reinterpret_cast<LONG_PTR>(menu) : 0;
  rec->m_hParent = child ? parent : wm.DesktopHandle();
  // A window without WS_CHILD hangs below the desktop and keeps the given parent only as owner,
  // raised to its top-level window: passing a button makes the window that contains it the owner.
  if (!child && parentRec && parent != wm.DesktopHandle()) rec->m_hOwner = wm.RootOf(parent);
  rec->m_rcWindow = rect;
  rec->m_rcNormal = rect;
  // Ties the window to the creating thread; DestroyWindow compares this queue with the caller's.
  rec->m_pQueue = queue;
  out->m_hWnd = rec->m_hWnd;
  out->m_dwShowStyle = style & (WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
  // The fields are filled by position, with height before width and y before x, so the order here
  // must follow CREATESTRUCTA.
  out->m_cs = CREATESTRUCTA{param,
                            hInstance,
                            menu,
                            parent,
                            static_cast<int>(rect.bottom - rect.top),
                            static_cast<int>(rect.right - rect.left),
                            static_cast<int>(rect.top),
                            static_cast<int>(rect.left),
                            static_cast<LONG>(style),
                            windowName,
                            className,
                            exStyle};
  CWindowRecord& added = wm.Add(std::move(rec));
  // Children join their siblings at the bottom (creation order is tab order); top-level
  // windows come in on top.
  wm.InsertChild(*wm.Find(added.m_hParent), added.m_hWnd, child ? HWND_BOTTOM : HWND_TOP);
  return true;
}

// Removes the records of the given windows once their procedures have seen WM_NCDESTROY.
void RemoveRecords(const std::vector<HWND>& windows) {
  // Shared pointers keep the queues alive after the records are gone, so ForgetWindow can be
  // called once the lock is released.
  std::vector<std::shared_ptr<CThreadQueue>> queues;
  {
    auto& wm = CWindowManager::Get();
    auto lock = wm.Lock();
    for (HWND h : windows) {
      CWindowRecord* rec = wm.Find(h);
      if (!rec) continue;
      if (CWindowRecord* parent = wm.Find(rec->m_hParent)) wm.UnlinkChild(*parent, h);
      // Windows still owned by this one, such as those of other threads that DestroyWindow passes
      // over, lose their owner here instead of keeping a dead handle.
      for (HWND other : wm.Descendants(wm.DesktopHandle())) {
        CWindowRecord* o = wm.Find(other);
        if (o->m_hOwner == h) o->m_hOwner = nullptr;
      }
      if (wm.m_hForeground == h) wm.m_hForeground = nullptr;
      if (rec->m_pQueue) queues.push_back(rec->m_pQueue);
      wm.Remove(h);
    }
  }
  for (const auto& q : queues) {
    for (HWND h : windows) q->ForgetWindow(h);
  }
}

// The window whose WM_NCCREATE refused creation: it only gets WM_NCDESTROY.
void DiscardWindow(HWND hwnd) {
  SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
  RemoveRecords({hwnd});
}

// Sends the first WM_SIZE and WM_MOVE that a new window gets.
void SendInitialGeometry(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  // The client area's own origin is mapped to the parent's coordinates, or to the screen for a
  // top-level window, to get the position for WM_MOVE.
  POINT origin{0, 0};
  // GetParent alone cannot tell the two cases apart, because it returns the owner for a popup;
  // GA_PARENT gives the desktop for every top-level window.
  MapWindowPoints(hwnd,
                  GetAncestor(hwnd, GA_PARENT) == GetDesktopWindow() ? nullptr : GetParent(hwnd),
                  &origin, 1);
  SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

void ShowAsCreated(HWND hwnd, DWORD showStyle, DWORD exStyle) {
  if (!(showStyle & WS_VISIBLE)) return;
  // Maximizing is tested first and wins when both bits were asked for.
  if (showStyle & WS_MAXIMIZE) {
    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
  } else if (showStyle & WS_MINIMIZE) {
    ShowWindow(hwnd, SW_SHOWMINNOACTIVE);
  } else {
    ShowWindow(hwnd, (exStyle & WS_EX_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  }
}

// Requires the lock: hwnd and its descendants, every window after its children.
void AppendChildrenFirst(CWindowManager& wm, HWND hwnd, std::vector<HWND>* out) {
  if (const CWindowRecord* rec = wm.Find(hwnd)) {
    // If A has children B and C, and B has child D, the order is D, B, C, A.
    for (HWND child : rec->m_vecChildren) AppendChildrenFirst(wm, child, out);
  }
  // The handle is added even without a record, so users of the list check each entry again.
  out->push_back(hwnd);
}

std::vector<HWND> ChildrenFirst(HWND hwnd) {
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  std::vector<HWND> out;
  AppendChildrenFirst(wm, hwnd, &out);
  return out;
}

// Marks hwnd and everything below it as being destroyed; returns them, parents first.
std::vector<HWND> MarkTree(HWND hwnd) {
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  std::vector<HWND> tree{hwnd};
  const std::vector<HWND> below = wm.Descendants(hwnd);
  tree.insert(tree.end(), below.begin(), below.end());
  for (HWND h : tree) {
    CWindowRecord* rec = wm.Find(h);
    // The flag makes a further DestroyWindow call on any of these windows, for instance from a
    // WM_DESTROY handler, return at once instead of starting over.
    rec->m_bDestroying = true;
    rec->m_dwStyle &= ~WS_VISIBLE;
  }
  return tree;
}

}  // namespace

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE hInstance,
                     void* param) {
  CPendingWindow pending;
  if (!BuildWindow(exStyle, className, windowName, style, InitialRect(style, x, y, width, height),
                   parent, menu, hInstance, param, &pending)) {
    return nullptr;
  }
  const HWND hwnd = pending.m_hWnd;
  if (!SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&pending.m_cs))) {
    // The procedure may already have destroyed the window before refusing, in which case nothing
    // is left to discard.
    if (IsWindow(hwnd)) DiscardWindow(hwnd);
    return nullptr;
  }
  // A procedure can destroy its own window and still return success, so the handle is checked
  // again after each message stage.
  if (!IsWindow(hwnd)) return nullptr;
  // Only -1 refuses here, whereas WM_NCCREATE refuses with zero. The window now counts as created,
  // so it goes through DestroyWindow and receives WM_DESTROY too.
  if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&pending.m_cs)) == -1) {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    return nullptr;
  }
  if (!IsWindow(hwnd)) return nullptr;
  SendInitialGeometry(hwnd);
  ShowAsCreated(hwnd, pending.m_dwShowStyle, exStyle);
  // Handlers run by the sizing and showing steps may have destroyed the window, so the caller gets
  // null rather than a dead handle.
  return IsWindow(hwnd) ? hwnd : nullptr;
}

HWND CreateWindowA(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                   int height, HWND parent, HMENU menu, HINSTANCE hInstance, void* param) {
  return CreateWindowExA(0, className, windowName, style, x, y, width, height, parent, menu,
                         hInstance, param);
}

BOOL DestroyWindow(HWND hwnd) {
  // Owned windows are collected under the lock but destroyed after it is released, because
  // destroying them sends messages.
  std::vector<HWND> owned;
  {
    auto& wm = CWindowManager::Get();
    auto lock = wm.Lock();
    CWindowRecord* rec = wm.Find(hwnd);
    if (!rec || hwnd == wm.DesktopHandle()) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if (rec->m_pQueue != CurrentThreadQueue()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if (rec->m_bDestroying) return TRUE;  // already on its way
    // Owners belong to top-level windows, so searching the desktop's direct children is enough.
    for (HWND h : wm.Desktop().m_vecChildren) {
      const CWindowRecord* r = wm.Find(h);
      // Windows of other threads are left out, since the recursive call would refuse them with
      // ERROR_ACCESS_DENIED.
      if (r && r->m_hOwner == hwnd && r->m_pQueue == rec->m_pQueue && !r->m_bDestroying) {
        owned.push_back(h);
      }
    }
  }
  // The recursion ends the innermost window first: if A owns B and B owns C, they go in the order
  // C, B, A.
  for (HWND h : owned) DestroyWindow(h);
  ReleaseInputFrom(hwnd, false);
  const std::vector<HWND> tree = MarkTree(hwnd);
  for (HWND h : tree) {
    // A handler may remove windows later in the list, so each handle is checked just before its
    // message is sent.
    if (IsWindow(h)) SendMessageA(h, WM_DESTROY, 0, 0);
  }
  // Windows created below hwnd during WM_DESTROY go with it too.
  const std::vector<HWND> last = ChildrenFirst(hwnd);
  for (HWND h : last) {
    if (IsWindow(h)) SendMessageA(h, WM_NCDESTROY, 0, 0);
  }
  // The records must last until here, because the procedures are still called for WM_NCDESTROY.
  // After this IsWindow returns FALSE for these handles.
  RemoveRecords(last);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  if (!hwnd) return FALSE;
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  // A window being destroyed still counts while its record exists, which lets DestroyWindow send
  // it the final messages.
  return wm.Find(hwnd) ? TRUE : FALSE;
}
