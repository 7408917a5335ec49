// The display examhost shows the module's windows on: chosen at start (a display when DISPLAY
// or WAYLAND_DISPLAY names one and --headless was not given, headless otherwise), then served
// by every message pump of the host. Session scripts reach it with `print display` (the peers
// in the format of `print window`) and `shot FILE` (a PNG of a window as shown).
#pragma once

#include <memory>
#include <string>

#include "platform/win/user.h"
#include "platform/win/win_types.h"

class CQtDisplay;

// Whether examhost runs with a display; false until StartHostDisplay made one.
bool HostHasDisplay();

// Owns the display of the run and the person who answers the prompts at it.
class HostDisplay {
 public:
  // Opens the display; throws std::runtime_error when Qt cannot start.
  HostDisplay();
  ~HostDisplay();
  HostDisplay(const HostDisplay&) = delete;
  HostDisplay& operator=(const HostDisplay&) = delete;

  // The person at the display; each prompt answered is printed as
  //   prompt CAPTION: TEXT -> ANSWER
  IUser& user();

 private:
  std::unique_ptr<CQtDisplay> display_;
  std::unique_ptr<IUser> user_;
};

// The person at the display (HostDisplay::user), or null headless.
IUser* HostDisplayUser();
// Gives the display one turn (its events, then its peers brought up to date); nothing headless.
void ServeHostDisplay();
// Waits in the message loop, the display served, until stillOpen() turns false after a
// message or the loop ends (WM_QUIT).
void RunUntilClosed(bool (*stillOpen)());
// Prints the peers of window's children as PrintWindow prints the windows:
//   display "试题描述"
//     Button 653 "完成" 334,103 56x22 visible
// Throws std::runtime_error headless or when the window is not shown.
void PrintDisplay(HWND window);
// Writes the window as shown on the display to path (PNG); throws std::runtime_error.
void WriteScreenshot(HWND window, const std::string& path);
