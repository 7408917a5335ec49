// Window procedures of the main frame and the popup, and the table that leads from a frame
// handle back to its instance.
#include "platform/excel/object_model/main_window.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/excel/object_model/instance.h"
#include "platform/win/keyboard.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "platform/win/window_focus.h"
#include "platform/win/window_pos.h"

namespace tabrix::excel::om {
namespace {

// Creates and destroys the main frame and the popup, and passes their messages on to the instance.
// One mutex guards two tables: frame to weak instance, and popup to the frame it disabled. The
// window procedures find their instance through FromWindow, which answers only while it is
// running, so messages caused by End's own teardown do not call back into it. Entries are added
// after a window is created and removed on its WM_DESTROY.
std::mutex& FramesMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<HWND, std::weak_ptr<Instance>>& Frames() {
  static std::map<HWND, std::weak_ptr<Instance>> frames;
  return frames;
}

std::map<HWND, HWND>& PopupOwners() {
  static std::map<HWND, HWND> owners;
  return owners;
}

LRESULT FrameKeyDown(Instance& instance, WPARAM key) {
  if (key == VK_ESCAPE) instance.CancelEdit();
  if (key == VK_RETURN) instance.CommitEdit();
  return 0;
}

LRESULT MainFrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // This shared pointer keeps the instance alive through the message, even when End drops the
  // registry's reference.
  std::shared_ptr<Instance> instance = Instance::FromWindow(hwnd);
  switch (msg) {
    case WM_CLOSE:
      // The person closed the application: the instance ends and its window goes with it.
      if (instance) {
        instance->End();
        return 0;
      }
      // With no running instance, DefWindowProcA destroys the window. This is how a WM_CLOSE
      // posted by DestroyFrameWindow from another thread finishes the job.
      break;
    case WM_KEYDOWN:
      if (instance) return FrameKeyDown(*instance, wParam);
      break;
    case WM_CHAR:
      // Enter and Escape also arrive here as characters 13 and 27; the limit keeps them out of the
      // text, as WM_KEYDOWN handles them.
      if (instance && wParam >= 0x20) instance->TypeCharacter(static_cast<char16_t>(wParam));
      return 0;
    case WM_DESTROY: {
      {
        // The lock must be gone before End runs: End destroys the popup, whose WM_DESTROY takes
        // the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(FramesMutex());
        Frames().erase(hwnd);
      }
      if (instance) instance->End();
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT PopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CLOSE) {
    DestroyWindow(hwnd);
    return 0;
  }
  if (msg == WM_DESTROY) {
    HWND owner = nullptr;
    {
      // Released before FromWindow below, which locks the same mutex.
      std::lock_guard<std::mutex> lock(FramesMutex());
      owner = PopupOwners()[hwnd];
      PopupOwners().erase(hwnd);
    }
    if (owner != nullptr && IsWindow(owner)) EnableWindow(owner, TRUE);
    if (auto instance = Instance::FromWindow(owner)) instance->PopupClosed();
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void RegisterOnce(const char* className, WNDPROC proc) {
  WNDCLASSA wc{};
  if (GetClassInfoA(nullptr, className, &wc)) return;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = className;
  RegisterClassA(&wc);
}

}  // namespace

std::shared_ptr<Instance> Instance::FromWindow(HWND hwnd) {
  std::lock_guard<std::mutex> lock(FramesMutex());
  auto found = Frames().find(hwnd);
  if (found == Frames().end()) return nullptr;
  auto instance = found->second.lock();
  return instance && instance->Running() ? instance : nullptr;
}

HWND CreateMainFrame(Instance* instance) {
  RegisterOnce(kMainWindowClass, &MainFrameProc);
  HWND hwnd = CreateWindowExA(0, kMainWindowClass, "Excel", WS_OVERLAPPEDWINDOW, 0, 0, 1024, 768,
                              nullptr, nullptr, nullptr, nullptr);
  if (hwnd != nullptr) {
    std::lock_guard<std::mutex> lock(FramesMutex());
    // Messages sent during CreateWindowExA come before this entry exists, so they find no
    // instance.
    Frames()[hwnd] = instance->weak_from_this();
  }
  return hwnd;
}

HWND CreatePopupFrame(HWND frame, const std::string& gbkTitle) {
  RegisterOnce(kPopupWindowClass, &PopupProc);
  HWND popup = CreateWindowExA(0, kPopupWindowClass, gbkTitle.c_str(),
                               WS_POPUP | WS_CAPTION | WS_SYSMENU, 200, 200, 360, 160, frame,
                               nullptr, nullptr, nullptr);
  if (popup == nullptr) return nullptr;
  {
    std::lock_guard<std::mutex> lock(FramesMutex());
    PopupOwners()[popup] = frame;
  }
  ShowWindow(popup, SW_SHOW);
  SetActiveWindow(popup);
  // Disabled last, when the popup has already been activated; PopupProc enables the frame again on
  // WM_DESTROY.
  EnableWindow(frame, FALSE);
  return popup;
}

void DestroyFrameWindow(HWND hwnd) {
  if (hwnd == nullptr || !IsWindow(hwnd)) return;
  if (!DestroyWindow(hwnd)) PostMessageA(hwnd, WM_CLOSE, 0, 0);
}

void ShowFrame(HWND frame, bool visible) {
  if (frame != nullptr) ShowWindow(frame, visible ? SW_SHOW : SW_HIDE);
}

void SetFrameTitle(HWND frame, const std::string& gbkTitle) {
  if (frame != nullptr) SetWindowTextA(frame, gbkTitle.c_str());
}

}  // namespace tabrix::excel::om
