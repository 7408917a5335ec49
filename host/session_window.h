// The module's answering window as a session script sees it: found by its title, its buttons
// pressed by caption, its children printed with their texts and places.
#pragma once

#include <string>

#include "platform/win/win_types.h"

// The answering window ("试题描述"), or null when it is not open.
HWND FindAnsweringWindow();
// Presses the visible, enabled button of window whose caption is caption (UTF-8) with
// BM_CLICK; throws ScriptError when there is none.
void PressButton(HWND window, const std::string& caption);
// Prints the window and every child, depth first:
//   window "试题描述" 880,838 398x160
//     Button 653 "完成" 334,103 56x22 visible
// Places are in the window's client coordinates (the screen for the window itself).
void PrintWindow(HWND window);
