// Internal to the window manager: the record behind each window handle and the one table of
// windows, guarded by one lock. Window procedures are never called with the lock held: callers
// read what they need under the lock, release it, then send messages.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win/message_queue.h"
#include "platform/win/window.h"

enum class EWindowState { Normal, Minimized, Maximized };

struct CWindowRecord {
  HWND m_hWnd = nullptr;
  ATOM m_atomClass = 0;
  std::string m_strClassName;
  UINT m_nClassStyle = 0;
  WNDPROC m_pfnWndProc = nullptr;
  HINSTANCE m_hInstance = nullptr;
  std::string m_strText;
  DWORD m_dwStyle = 0;
  DWORD m_dwExStyle = 0;
  LONG_PTR m_nId = 0;
  LONG_PTR m_nUserData = 0;
  HWND m_hParent = nullptr;         // the desktop for a top-level window; NULL for the desktop
  HWND m_hOwner = nullptr;          // top-level windows only
  std::vector<HWND> m_vecChildren;  // z-order, top first; the topmost band leads
  RECT m_rcWindow{};                // in the parent's client coordinates
  RECT m_rcNormal{};                // the restored rectangle; valid in every state
  EWindowState m_eState = EWindowState::Normal;
  bool m_bRestoreToMaximized = false;      // minimized from the maximized state
  HWND m_hLastActive = nullptr;            // the last activated window of its ownership chain
  std::shared_ptr<CThreadQueue> m_pQueue;  // NULL for the desktop
  bool m_bDestroying = false;
};

struct CClassRecord {
  ATOM m_atom = 0;
  WNDCLASSA m_wc{};
  std::string m_strName;
  bool m_bPredefined = false;
};

class CWindowManager {
 public:
  static CWindowManager& Get();

  std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(m_mutex); }

  // Everything below requires the lock.
  CWindowRecord* Find(HWND hwnd);
  CWindowRecord& Desktop() { return *Find(m_hDesktop); }
  HWND DesktopHandle() const { return m_hDesktop; }
  CWindowRecord& Add(std::unique_ptr<CWindowRecord> record);
  void Remove(HWND hwnd);
  HWND NewHandle();
  const CClassRecord* FindClass(LPCSTR nameOrAtom) const;
  std::map<ATOM, CClassRecord>& Classes() { return m_mapClasses; }
  ATOM NextAtom() { return m_atomNext++; }
  // The top-level window that contains hwnd (hwnd itself for a top-level window).
  HWND RootOf(HWND hwnd);
  bool IsTopLevel(const CWindowRecord& rec) const { return rec.m_hParent == m_hDesktop; }
  // The client-area origin of rec in screen coordinates.
  POINT ClientOriginOnScreen(const CWindowRecord& rec);
  bool IsVisibleChain(const CWindowRecord& rec);
  std::vector<HWND> Descendants(HWND hwnd);  // depth first, parents before children
  void InsertChild(CWindowRecord& parent, HWND child, HWND insertAfter);
  void UnlinkChild(CWindowRecord& parent, HWND child);

  HWND m_hForeground = nullptr;

 private:
  CWindowManager();
  std::mutex m_mutex;
  std::map<HWND, std::unique_ptr<CWindowRecord>> m_mapWindows;
  std::map<ATOM, CClassRecord> m_mapClasses;
  ATOM m_atomNext = 0xC000;
  std::uintptr_t m_nNextHandle = 0x10010;
  HWND m_hDesktop = nullptr;
};

// Equality of class names and titles, ignoring ASCII case only.
bool EqualNoCaseAscii(const std::string& a, const char* b);
// The frame sizes that style and exStyle give a window.
RECT NonClientInsets(DWORD style, DWORD exStyle);
// Calls the procedure of hwnd on the calling thread (0 when the window is gone).
LRESULT CallProcOf(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Throws nothing; true when hwnd is a live window of the calling thread.
bool IsOwnThreadWindow(HWND hwnd);

// Focus, capture and activation leave hwnd and its descendants (it is being hidden, disabled or
// destroyed); an active window hands activation to its owner or another window of its thread.
// keepActivation: only the focus and the capture move (a window that is being disabled).
void ReleaseInputFrom(HWND hwnd, bool keepActivation);
// SetWindowPos without the activation that the public call adds.
BOOL PositionWindow(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
// The rectangle of hwnd in its parent's client coordinates; false for no window.
bool ParentRelativeRect(HWND hwnd, RECT* rect);
