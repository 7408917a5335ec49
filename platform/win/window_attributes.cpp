// Per-window values: text, styles, id, user data, owner, procedure, and the enabled state.

#include "platform/win/message.h"
#include "platform/win/window_errors.h"
#include "platform/win/window_manager.h"

namespace {

// Reads one value of hwnd under the lock; false for no window or an unknown index.
bool ReadLong(HWND hwnd, int index, LONG_PTR* value) {
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  const CWindowRecord* rec = wm.Find(hwnd);
  if (!rec) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  switch (index) {
    // Style words are unsigned and widen without sign extension: with a 64-bit LONG_PTR, a style
    // of 0x80000000 reads as a positive number.
    case GWL_STYLE:
      *value = static_cast<LONG_PTR>(rec->m_dwStyle);
      return true;
    case GWL_EXSTYLE:
      *value = static_cast<LONG_PTR>(rec->m_dwExStyle);
      return true;
    case GWL_ID:
      *value = rec->m_nId;
      return true;
    case GWLP_USERDATA:
      *value = rec->m_nUserData;
      return true;
    case GWLP_WNDPROC:
      *value = reinterpret_cast<LONG_PTR>(rec->m_pfnWndProc);
      return true;
    case GWLP_HINSTANCE:
      *value = reinterpret_cast<LONG_PTR>(rec->m_hInstance);
      return true;
    // One index serves two relations: the owner for a top-level window, the parent for a child.
    case GWLP_HWNDPARENT:
      *value = reinterpret_cast<LONG_PTR>(wm.IsTopLevel(*rec) ? rec->m_hOwner : rec->m_hParent);
      return true;
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return false;
  }
}

// Changes a style word with the WM_STYLECHANGING / WM_STYLECHANGED protocol.
LONG_PTR ChangeStyle(HWND hwnd, int index, DWORD requested) {
  LONG_PTR old = 0;
  if (!ReadLong(hwnd, index, &old)) return 0;
  // The handler receives a pointer to this local, so whatever it leaves in styleNew is what gets
  // stored below.
  STYLESTRUCT ss{static_cast<DWORD>(old), requested};
  // Sent without holding the lock, because the window procedure may itself call functions that
  // take it.
  SendMessageA(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
  {
    auto& wm = CWindowManager::Get();
    auto lock = wm.Lock();
    CWindowRecord* rec = wm.Find(hwnd);
    // The procedure may have destroyed the window while handling the message, so the record is
    // looked up afresh instead of being kept across the call.
    if (!rec) return old;
    if (index == GWL_STYLE) {
      rec->m_dwStyle = ss.styleNew;
    } else {
      // The topmost band is changed by SetWindowPos only, so the z-order stays consistent.
      rec->m_dwExStyle = (ss.styleNew & ~WS_EX_TOPMOST) | (rec->m_dwExStyle & WS_EX_TOPMOST);
    }
  }
  SendMessageA(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
  return old;
}

}  // namespace

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The text is not stored here; the window procedure decides what WM_SETTEXT does. Null text is
  // sent as an empty string.
  return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE
                                                                                       : FALSE;
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  // Terminating the buffer first leaves the caller with an empty string when the handle is
  // invalid.
  buffer[0] = '\0';
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                       reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

LONG GetWindowLongA(HWND hwnd, int index) {
  // Keeps only the low 32 bits, so pointer-sized values need GetWindowLongPtrA.
  return static_cast<LONG>(GetWindowLongPtrA(hwnd, index));
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
  // Styles pass through DWORD to avoid sign extension: 0x80000000 stays 0x80000000 in 64 bits
  // instead of becoming 0xFFFFFFFF80000000. Other values keep their sign, so an id of -1 remains
  // -1.
  const LONG_PTR wide = (index == GWL_STYLE || index == GWL_EXSTYLE)
                            ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                            : static_cast<LONG_PTR>(value);
  return static_cast<LONG>(SetWindowLongPtrA(hwnd, index, wide));
}

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
  LONG_PTR value = 0;
  // Zero can be a stored value or a failure. The last error is set only on failure and not cleared
  // on success, so a caller who must tell them apart clears it beforehand.
  return ReadLong(hwnd, index, &value) ? value : 0;
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  // Styles are the only values whose change is announced by messages. They branch off before the
  // lock is taken, since ChangeStyle has to send those messages unlocked.
  if (index == GWL_STYLE || index == GWL_EXSTYLE) {
    return ChangeStyle(hwnd, index, static_cast<DWORD>(value));
  }
  LONG_PTR old = 0;
  // This read supplies the return value and also rejects unknown indexes and windows, so the
  // switch below meets only indexes that ReadLong accepts.
  if (!ReadLong(hwnd, index, &old)) return 0;
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  CWindowRecord* rec = wm.Find(hwnd);
  if (!rec) return 0;
  switch (index) {
    case GWL_ID:
      rec->m_nId = value;
      break;
    case GWLP_USERDATA:
      rec->m_nUserData = value;
      break;
    case GWLP_WNDPROC:
      // Messages are delivered through this pointer, so a null procedure is refused and the
      // current one stays.
      if (!value) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      rec->m_pfnWndProc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_HINSTANCE:
      rec->m_hInstance = reinterpret_cast<HINSTANCE>(value);
      break;
    case GWLP_HWNDPARENT: {
      // For a top-level window this sets the owner; a child keeps its parent.
      if (!wm.IsTopLevel(*rec)) break;
      // Only a top-level window can be an owner, so a child handle is replaced by its root. Null,
      // an unknown handle or the desktop leaves the window without an owner.
      const HWND owner = reinterpret_cast<HWND>(value);
      HWND root =
          (owner && wm.Find(owner) && owner != wm.DesktopHandle()) ? wm.RootOf(owner) : nullptr;
      // An owner chain never loops back to the window.
      for (const CWindowRecord* r = wm.Find(root); r; r = wm.Find(r->m_hOwner)) {
        // If B owns A, making A the owner of B starts the walk at A, reaches B and is refused.
        // Naming the window itself as owner fails at the first step.
        if (r->m_hWnd == hwnd) {
          SetLastError(ERROR_INVALID_PARAMETER);
          return 0;
        }
      }
      rec->m_hOwner = root;
      break;
    }
    default:
      break;
  }
  return old;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  bool wasDisabled = false;
  {
    auto& wm = CWindowManager::Get();
    auto lock = wm.Lock();
    CWindowRecord* rec = wm.Find(hwnd);
    if (!rec) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    wasDisabled = (rec->m_dwStyle & WS_DISABLED) != 0;
    // Nothing changes when the state already matches, so no message goes out: disabling a disabled
    // window compares true with true and returns TRUE.
    if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
    if (enable) {
      rec->m_dwStyle &= ~WS_DISABLED;
    } else {
      rec->m_dwStyle |= WS_DISABLED;
    }
  }
  // Runs after the lock is released and after WS_DISABLED is stored, so code reached from here
  // already finds the window disabled.
  if (!enable) ReleaseInputFrom(hwnd, true);
  SendMessageA(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  // The result is the earlier state, not success: enabling a disabled window gives TRUE, disabling
  // an enabled one gives FALSE.
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  const CWindowRecord* rec = wm.Find(hwnd);
  // Only the window's own style bit counts; a disabled parent is not considered. An unknown handle
  // gives FALSE without setting the last error.
  return rec && !(rec->m_dwStyle & WS_DISABLED) ? TRUE : FALSE;
}
