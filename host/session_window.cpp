// Walking the answering window's children.
#include "host/session_window.h"

#include <cstdio>

#include "host/session_objects.h"
#include "host/session_user.h"
#include "platform/win/message.h"
#include "platform/win/text.h"
#include "platform/win/window.h"
#include "platform/win/window_pos.h"

namespace {

// Finds the answering window by its title and works on its tree of child windows, following
// GW_CHILD down and GW_HWNDNEXT across. FindAnsweringWindow may give null, which PressButton and
// PrintWindow turn into a ScriptError. Texts are read through TextOf, so a caption in a script is
// compared in UTF-8 and on one line, just as PrintWindow shows it.
constexpr UINT kButtonClick = 0x00F5;  // BM_CLICK

// The window's text on one line.
std::string TextOf(HWND hwnd) {
  // The extra byte holds the terminator, and the resize cuts the string to the length actually
  // copied. The count is in GBK bytes: 完成 takes 4, so the buffer has 5.
  std::string buffer(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  buffer.resize(
      static_cast<size_t>(GetWindowTextA(hwnd, buffer.data(), static_cast<int>(buffer.size()))));
  return OneLine(GbkToUtf8(buffer));
}

std::string ClassOf(HWND hwnd) {
  char buffer[256] = {};
  GetClassNameA(hwnd, buffer, sizeof buffer);
  return buffer;
}

// The button among the descendants of parent with that caption, or null.
HWND FindButton(HWND parent, const std::string& caption) {
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    // Hidden and disabled buttons are passed over, so of several with the same caption the first
    // usable one in depth-first order wins.
    if (ClassOf(child) == "Button" && TextOf(child) == caption && IsWindowVisible(child) &&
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
    // Measured from top, not from the direct parent, so places at all depths share one origin. The
    // depth affects the indentation alone.
    ScreenToClient(top, &corner);
    std::printf("%*s%s %ld \"%s\" %ld,%ld %ldx%ld %s\n", depth * 2, "", ClassOf(child).c_str(),
                static_cast<long>(GetWindowLongA(child, GWL_ID)), TextOf(child).c_str(),
                static_cast<long>(corner.x), static_cast<long>(corner.y),
                static_cast<long>(rect.right - rect.left),
                static_cast<long>(rect.bottom - rect.top),
                IsWindowVisible(child) ? "visible" : "hidden");
    PrintChildren(top, child, depth + 1);
  }
}

}  // namespace

HWND FindAnsweringWindow() { return FindWindowA(nullptr, Utf8ToGbk("试题描述").c_str()); }

void PressButton(HWND window, const std::string& caption) {
  HWND button = window != nullptr ? FindButton(window, caption) : nullptr;
  if (button == nullptr) throw ScriptError("no visible button " + caption);
  // SendMessageA returns once the click has been handled, so prompts raised by the handler are
  // asked during this call and their expectations must be queued beforehand.
  SendMessageA(button, kButtonClick, 0, 0);
}

// Sizes are right minus left and bottom minus top: a window from 880 to 1278 across prints a width
// of 398.
void PrintWindow(HWND window) {
  if (window == nullptr) throw ScriptError("the answering window is not open");
  RECT rect{};
  GetWindowRect(window, &rect);
  std::printf("window \"%s\" %ld,%ld %ldx%ld\n", TextOf(window).c_str(),
              static_cast<long>(rect.left), static_cast<long>(rect.top),
              static_cast<long>(rect.right - rect.left), static_cast<long>(rect.bottom - rect.top));
  PrintChildren(window, window, 1);
}
