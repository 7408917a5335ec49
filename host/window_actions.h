// The module's windows as a session script sees them: found by their title, their buttons
// pressed by caption, their children printed with their texts and places.
#pragma once

#include <string>

#include "platform/win/win_types.h"

// Handles every message waiting, without waiting itself.
void PumpMessages();
// The window's text in UTF-8, on one line.
std::string WindowText(HWND hwnd);
// The top-level window with this title (UTF-8), or null when it is not open.
HWND FindTopWindow(const std::string& title);
// The answering window ("试题描述"), or null when it is not open.
HWND FindAnsweringWindow();
// Presses the visible, enabled control among window's descendants whose caption is caption
// (UTF-8): a button with BM_CLICK, another control (a tool bar's button) with a click at its
// top left; throws ScriptError when there is none.
void PressButton(HWND window, const std::string& caption);
// Opens the drop-down menu of the split button among window's descendants whose caption is
// caption (UTF-8): a click on its arrow, at the right end; throws ScriptError when there is none.
void DropDown(HWND window, const std::string& caption);
// Prints the window and every child, depth first:
//   window "试题描述" 880,838 398x160
//     Button 653 "完成" 334,103 56x22 visible
// Places are in the window's client coordinates (the screen for the window itself).
void PrintWindow(HWND window);
