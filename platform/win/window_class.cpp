// Window classes: registration, removal, look-up and the class name of a window.
#include <algorithm>
#include <cstring>

#include "platform/win/window_errors.h"
#include "platform/win/window_manager.h"

namespace {

int CopyOut(const std::string& text, LPSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  // maxCount includes the terminator: "Button" with maxCount 4 copies "But" and returns 3.
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(maxCount - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

}  // namespace

ATOM RegisterClassA(const WNDCLASSA* wc) {
  if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || !*wc->lpszClassName ||
      reinterpret_cast<std::uintptr_t>(wc->lpszClassName) < 0x10000) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  const CClassRecord* existing = wm.FindClass(wc->lpszClassName);
  // A predefined class does not block its name. The new class gets its own atom and record, and
  // the predefined record stays in the table.
  if (existing && !existing->m_bPredefined) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  CClassRecord rec;
  rec.m_atom = wm.NextAtom();
  rec.m_strName = wc->lpszClassName;
  rec.m_wc = *wc;
  rec.m_wc.lpszClassName = nullptr;  // the record keeps its own copy of the name
  // The menu name is not copied, so the caller's pointer is dropped rather than kept beyond its
  // lifetime; GetClassInfoA therefore reports a null menu name.
  rec.m_wc.lpszMenuName = nullptr;
  wm.Classes().emplace(rec.m_atom, rec);
  return rec.m_atom;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  const CClassRecord* rec = wm.FindClass(className);
  if (!rec || rec->m_bPredefined) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  const ATOM atom = rec->m_atom;
  // Every window below the desktop is checked, children included. Matching by atom means windows
  // made from a predefined class of the same name do not block the removal.
  for (HWND h : wm.Descendants(wm.DesktopHandle())) {
    if (wm.Find(h)->m_atomClass == atom) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return FALSE;
    }
  }
  wm.Classes().erase(atom);
  return TRUE;
}

BOOL GetClassInfoA(HINSTANCE, LPCSTR className, WNDCLASSA* wc) {
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  const CClassRecord* rec = wm.FindClass(className);
  if (!rec || !wc) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  *wc = rec->m_wc;
  // The stored name pointer is null, so the caller gets back its own argument, valid only as long
  // as the caller keeps it.
  wc->lpszClassName = className;
  return TRUE;
}

int GetClassNameA(HWND hwnd, LPSTR buffer, int maxCount) {
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  const CWindowRecord* rec = wm.Find(hwnd);
  if (!rec) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // The name was copied from the class at creation, so it has the spelling used at registration,
  // not the one passed to CreateWindowExA.
  return CopyOut(rec->m_strClassName, buffer, maxCount);
}
