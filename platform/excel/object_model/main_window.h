// The instance's windows in the window manager: the main frame of class "XLMAIN" (closing it
// ends the instance; typed characters start an in-cell edit, Enter commits it, Escape cancels
// it) and a popup owned by the frame, which WM_CLOSE dismisses.
#pragma once

#include <string>

#include "platform/win/win_types.h"

namespace tabrix::excel::om {

class Instance;

inline constexpr const char* kMainWindowClass = "XLMAIN";
inline constexpr const char* kPopupWindowClass = "XLPOPUP";

// Creates the hidden main frame of instance on the calling thread.
HWND CreateMainFrame(Instance* instance);
// Creates a visible popup owned by frame, disables frame and activates the popup.
HWND CreatePopupFrame(HWND frame, const std::string& gbkTitle);
// Destroys a frame or popup (posting WM_CLOSE when it belongs to another thread); null is ignored.
void DestroyFrameWindow(HWND hwnd);
void ShowFrame(HWND frame, bool visible);
void SetFrameTitle(HWND frame, const std::string& gbkTitle);

}  // namespace tabrix::excel::om
