// Panefit: watches by subclassing, reports moves and sizes, and lets go again.
#include "platform/panefit/panefit.h"

#include <map>

#include "platform/win/library.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace tabrix::panefit {
namespace {

struct Watch {
  WNDPROC previous = nullptr;  // the watched window's procedure before the watch
  HWND tool = nullptr;         // where the reports go
};

// Watches by watched window. Windows live on the host's one user-interface thread.
std::map<HWND, Watch>& Watches() {
  static auto* watches = new std::map<HWND, Watch>;
  return *watches;
}

LRESULT WatchingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto found = Watches().find(hwnd);
  if (found == Watches().end()) return DefWindowProcA(hwnd, msg, wParam, lParam);
  const Watch watch = found->second;
  if (msg == WM_NCDESTROY) Watches().erase(found);
  const LRESULT result = CallWindowProcA(watch.previous, hwnd, msg, wParam, lParam);
  if ((msg == WM_MOVE || msg == WM_SIZE) && IsWindow(watch.tool)) {
    SendMessageA(watch.tool, kDockMessage, msg, 0);
  }
  return result;
}

// Gives watched its procedure back; false when a procedure put in after ours is in the way
// (ours then has to stay and keep handing messages on).
bool GiveProcedureBack(HWND watched, const Watch& watch) {
  if (!IsWindow(watched)) return true;
  if (GetWindowLongPtrA(watched, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&WatchingProc)) {
    return false;
  }
  SetWindowLongPtrA(watched, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watch.previous));
  return true;
}

}  // namespace

BOOL Init(HWND watched, HWND tool, HMODULE) {
  if (!IsWindow(watched) || !IsWindow(tool)) return FALSE;
  auto found = Watches().find(watched);
  if (found != Watches().end()) {
    found->second.tool = tool;  // watched already goes through our procedure
    return TRUE;
  }
  const auto previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(watched, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchingProc)));
  if (previous == nullptr) return FALSE;
  Watches()[watched] = Watch{previous, tool};
  return TRUE;
}

void Free() {
  for (auto it = Watches().begin(); it != Watches().end();) {
    if (GiveProcedureBack(it->first, it->second)) {
      it = Watches().erase(it);
    } else {
      it->second.tool = nullptr;
      ++it;
    }
  }
}

void RegisterLibrary() {
  RegisterBuiltinLibrary(kLibraryName, {{"Init", reinterpret_cast<FARPROC>(&Init)},
                                        {"Free", reinterpret_cast<FARPROC>(&Free)}});
}

bool IsWatching(HWND watched) {
  auto found = Watches().find(watched);
  return found != Watches().end() && found->second.tool != nullptr;
}

}  // namespace tabrix::panefit
