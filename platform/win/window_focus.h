// Keyboard focus, activation, the foreground window, mouse capture and the last active popup.
// Focus, active window and capture belong to a thread, as on the platform; the foreground
// window is one for the whole process (it is where synthesised key presses go).
#pragma once

#include "platform/win/window.h"

// Gives the focus to hwnd (a window of the calling thread; NULL removes it): WM_KILLFOCUS to the
// old window, then WM_SETFOCUS to the new one; its top-level window is activated first.
// Returns the window that had the focus.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
// Activates a top-level window of the calling thread: WM_ACTIVATE(WA_INACTIVE) to the old one,
// WM_ACTIVATE(WA_ACTIVE) to the new one (whose default processing takes the focus). The window
// also becomes the foreground window and the last active popup of its owners.
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
// Makes the top-level window of hwnd the foreground window and activates it; a window of
// another thread is made that thread's active window without messages.
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
// The owned window that was active most recently, or hwnd itself when it was active after it,
// owns no such window, or that window is gone.
HWND GetLastActivePopup(HWND hwnd);
// Mouse capture of the calling thread; releasing sends WM_CAPTURECHANGED to the old window.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
