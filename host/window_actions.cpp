// Walking the module's windows and their children.
#include "host/window_actions.h"

#include <cstdio>

#include "host/host_display.h"
#include "host/script.h"
#include "host/script_user.h"
#include "platform/win/message.h"
#include "platform/win/text.h"
#include "platform/win/window.h"
#include "platform/win/window_pos.h"

namespace {

// Drives the module's windows by messages: it finds a top window by title, presses its controls by
// caption and prints its tree of children. Lookups give null when nothing fits, and the pressing
// and printing functions turn that into a ScriptError. Captions and titles are UTF-8 here and are
// converted at the window calls, with WindowText as the common form for both matching and
// printing. Presses are sent, not posted, so their handlers have run before the function returns;
// PumpMessages deals with what they left in the queue.
constexpr UINT kButtonClick = 0x00F5;  // BM_CLICK

std::string ClassOf(HWND hwnd) {
  char buffer[256] = {};
  GetClassNameA(hwnd, buffer, sizeof buffer);
  return buffer;
}

// The control among the descendants of parent with that caption, or null.
HWND FindButton(HWND parent, const std::string& caption) {
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    // The class is not tested, so a control drawn by the module itself is found as well. A static
    // text with the same caption would also match if it came first.
    if (WindowText(child) == caption && IsWindowVisible(child) &&
        IsWindowEnabled(child)) {
      return child;
    }
    if (HWND inner = FindButton(child, caption)) return inner;
  }
  return nullptr;
}

void PrintChildren(HWND top, HWND parent, int depth) {
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    RECT rect{};
    GetWindowRect(child, &rect);
    POINT corner{rect.left, rect.top};
    ScreenToClient(top, &corner);
    std::printf("%*s%s %ld \"%s\" %ld,%ld %ldx%ld %s\n", depth * 2, "", ClassOf(child).c_str(),
                static_cast<long>(GetWindowLongA(child, GWL_ID)), WindowText(child).c_str(),
                static_cast<long>(corner.x), static_cast<long>(corner.y),
                static_cast<long>(rect.right - rect.left),
                static_cast<long>(rect.bottom - rect.top),
                IsWindowVisible(child) ? "visible" : "hidden");
    PrintChildren(top, child, depth + 1);
  }
}

}  // namespace

void PumpMessages() {
  MSG msg{};
  // PeekMessageA does not wait, so the loop ends with the queue empty, including messages posted
  // by the handlers it ran. The display is served after that.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  ServeHostDisplay();
}

std::string WindowText(HWND hwnd) {
  std::string buffer(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  // Cuts the terminator and unused space: for a text of 4 GBK bytes the buffer has 5 and keeps 4.
  // Without this, zero bytes would stay in the string and captions would not compare equal.
  buffer.resize(
      static_cast<size_t>(GetWindowTextA(hwnd, buffer.data(), static_cast<int>(buffer.size()))));
  return OneLine(GbkToUtf8(buffer));
}

HWND FindTopWindow(const std::string& title) {
  return FindWindowA(nullptr, Utf8ToGbk(title).c_str());
}

HWND FindAnsweringWindow() { return FindTopWindow("试题描述"); }

void PressButton(HWND window, const std::string& caption) {
  HWND button = window != nullptr ? FindButton(window, caption) : nullptr;
  if (button == nullptr) throw ScriptError("no visible button " + caption);
  // BM_CLICK is understood by the Button class. Other controls get the mouse pair below instead,
  // and the return keeps a button from being pressed twice.
  if (ClassOf(button) == "Button") {
    SendMessageA(button, kButtonClick, 0, 0);
    return;
  }
  // Both halves are sent, as a control may act on the release. The point 1,1 is in client
  // coordinates, just inside the upper left corner.
  SendMessageA(button, WM_LBUTTONDOWN, 0, MAKELPARAM(1, 1));
  SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
}

void DropDown(HWND window, const std::string& caption) {
  HWND button = window != nullptr ? FindButton(window, caption) : nullptr;
  if (button == nullptr) throw ScriptError("no visible button " + caption);
  RECT client{};
  GetClientRect(button, &client);
  // A client rectangle starts at 0, so right is the width: a control 60 wide is clicked at x 58,
  // in the arrow part at its right edge, where PressButton would hit the left.
  const LPARAM arrow = MAKELPARAM(client.right - 2, 1);
  SendMessageA(button, WM_LBUTTONDOWN, 0, arrow);
  SendMessageA(button, WM_LBUTTONUP, 0, arrow);
}

void PrintWindow(HWND window) {
  if (window == nullptr) throw ScriptError("the window is not open");
  RECT rect{};
  GetWindowRect(window, &rect);
  std::printf("window \"%s\" %ld,%ld %ldx%ld\n", WindowText(window).c_str(),
              static_cast<long>(rect.left), static_cast<long>(rect.top),
              static_cast<long>(rect.right - rect.left), static_cast<long>(rect.bottom - rect.top));
  // Starts at depth 1, so direct children are indented by two spaces under the window's own line.
  // The window is passed twice, as the origin of places and as the first parent.
  PrintChildren(window, window, 1);
}
