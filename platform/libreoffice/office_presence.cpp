// The frame's procedure is set on the window itself: the class "XLMAIN" may already be the
// embedded application's when both serve in one process.
#include "platform/libreoffice/office_presence.h"

#include <map>
#include <mutex>

#include "platform/libreoffice/office.h"
#include "platform/win/message.h"
#include "platform/win/processes.h"
#include "platform/win/window.h"
#include "platform/win/window_pos.h"
#include "platform/win/window_styles.h"

namespace lo {
namespace {

constexpr const char* kMainWindowClass = "XLMAIN";

std::mutex& FramesMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<HWND, std::weak_ptr<Office>>& Frames() {
  static std::map<HWND, std::weak_ptr<Office>> frames;
  return frames;
}

std::shared_ptr<Office> OfficeOf(HWND hwnd) {
  std::lock_guard<std::mutex> lock(FramesMutex());
  auto found = Frames().find(hwnd);
  return found == Frames().end() ? nullptr : found->second.lock();
}

// Set while the frame takes the place the office reported, so that the move is not handed back.
bool g_followingOffice = false;

void FollowOffice(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  const LPARAM origin = static_cast<LPARAM>(wParam);
  g_followingOffice = true;
  SetWindowPos(hwnd, nullptr, GET_X_LPARAM(origin), GET_Y_LPARAM(origin), GET_X_LPARAM(lParam),
               GET_Y_LPARAM(lParam), SWP_NOZORDER | SWP_NOACTIVATE);
  g_followingOffice = false;
}

// The module moved or sized the frame: the office's active document window goes there too.
void LeadOffice(HWND hwnd) {
  std::shared_ptr<Office> office = OfficeOf(hwnd);
  RECT rect{};
  if (office == nullptr || office->Headless() || !GetWindowRect(hwnd, &rect)) return;
  try {
    Reference<css::frame::XModel> document = office->ActiveDocument();
    if (document.is()) FrameTracking::Place(document, rect);
  } catch (const css::uno::Exception&) {
    // The office is ending; its window goes with it.
  }
}

LRESULT FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kFramePlaced) {
    FollowOffice(hwnd, wParam, lParam);
    return 0;
  }
  if (msg == WM_WINDOWPOSCHANGED && !g_followingOffice) LeadOffice(hwnd);
  if (msg == WM_CLOSE) {
    // The person closed the spreadsheet: the office ends, and its frame with it.
    if (std::shared_ptr<Office> office = OfficeOf(hwnd)) {
      office->Quit();
      return 0;
    }
  }
  if (msg == WM_DESTROY) {
    std::lock_guard<std::mutex> lock(FramesMutex());
    Frames().erase(hwnd);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void RegisterClassOnce() {
  WNDCLASSA wc{};
  if (GetClassInfoA(nullptr, kMainWindowClass, &wc)) return;
  wc.lpfnWndProc = &DefWindowProcA;
  wc.lpszClassName = kMainWindowClass;
  RegisterClassA(&wc);
}

}  // namespace

OfficePresence::OfficePresence(const std::shared_ptr<Office>& office) {
  RegisterClassOnce();
  // With a window of the office's own on the screen the frame only stands for it: a layered
  // window, which a display does not draw over the office's.
  const DWORD exStyle = office->Headless() ? 0 : WS_EX_LAYERED;
  frame_ = CreateWindowExA(exStyle, kMainWindowClass, "Excel", WS_OVERLAPPEDWINDOW, 0, 0, 1024,
                           768, nullptr, nullptr, nullptr, nullptr);
  if (frame_ != nullptr) {
    {
      std::lock_guard<std::mutex> lock(FramesMutex());
      Frames()[frame_] = office;
    }
    SetWindowLongPtrA(frame_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameProc));
    if (!office->Headless()) tracking_ = std::make_unique<FrameTracking>(frame_);
  }
  std::weak_ptr<Office> weak = office;
  processId_ = RegisterVirtualProcess("excel.exe", [weak](UINT) {
    if (std::shared_ptr<Office> running = weak.lock()) running->Quit();
  });
}

void OfficePresence::Track(const Reference<css::frame::XModel>& document) {
  if (tracking_) tracking_->Track(document);
}

OfficePresence::~OfficePresence() {
  tracking_.reset();
  if (processId_ != 0) UnregisterVirtualProcess(processId_);
  if (frame_ != nullptr && IsWindow(frame_)) {
    {
      std::lock_guard<std::mutex> lock(FramesMutex());
      Frames().erase(frame_);
    }
    if (!DestroyWindow(frame_)) PostMessageA(frame_, WM_CLOSE, 0, 0);
  }
}

}  // namespace lo
