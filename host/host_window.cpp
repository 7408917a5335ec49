// Printing what the module tells the host.
#include "host/host_window.h"

#include "host/module_paths.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win/message.h"
#include "platform/win/text.h"
#include "platform/win/window.h"

namespace {

// Creates a zero-sized popup window whose procedure prints each kHostNotify message and leaves the
// others to DefWindowProcA. The event number travels in the upper bits of wParam and a pointer to
// its data in lParam. A result event is unpacked as a block, any other as text.
constexpr const char* kHostClass = "ExamHostWindow";
constexpr UINT kHostNotify = WM_USER + 1;
constexpr WPARAM kResultEvent = 3;
constexpr WPARAM kTestRunEvent = 254;
constexpr size_t kResultPathOffset = 8;

// The result block: the score, the result workbook's path at offset 8, then the report.
void PrintResultBlock(const char* block) {
  std::int32_t score = 0;
  // Copied out bytewise, so the block needs no particular alignment.
  std::memcpy(&score, block, sizeof score);
  const char* path = block + kResultPathOffset;
  // The report follows the path's terminator: a path of 10 bytes puts it at offset 8 + 10 + 1 =
  // 19.
  const char* report = path + std::strlen(path) + 1;
  std::printf("notify 3 %d %s\n", score, ToUserPath(path).c_str());
  std::string line;
  for (const char* c = report;; ++c) {
    if (*c == '\n' || *c == '\0') {
      std::printf("  %s\n", GbkToUtf8(line).c_str());
      line.clear();
      if (*c == '\0') break;
    } else {
      line += *c;
    }
  }
}

std::string EventText(WPARAM event, const char* data) {
  if (data == nullptr) return "";
  std::string text = GbkToUtf8(data);
  // A test run sends two strings back to back, the second starting after the first one's
  // terminator.
  if (event == kTestRunEvent) text += " " + GbkToUtf8(data + std::strlen(data) + 1);
  return text;
}

LRESULT HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != kHostNotify) return DefWindowProcA(hwnd, msg, wParam, lParam);
  // Drops the low 24 bits: 0x03000000 is event 3.
  const WPARAM event = wParam >> 24;
  const char* data = reinterpret_cast<const char*>(lParam);
  if (event == kResultEvent && data != nullptr) {
    PrintResultBlock(data);
  } else {
    std::printf("notify %u %s\n", static_cast<unsigned>(event), EventText(event, data).c_str());
  }
  // Flushed so that a reader on a pipe sees the notification at once.
  std::fflush(stdout);
  return 0;
}

}  // namespace

HostWindow::HostWindow() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = HostProc;
  wc.lpszClassName = kHostClass;
  RegisterClassA(&wc);
  hwnd_ = CreateWindowExA(0, kHostClass, "examhost", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                          nullptr, nullptr);
}

HostWindow::~HostWindow() {
  // The window goes first, since a class with a living window cannot be unregistered.
  DestroyWindow(hwnd_);
  UnregisterClassA(kHostClass, nullptr);
}
