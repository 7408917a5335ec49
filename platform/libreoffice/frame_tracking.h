// The office's document frames as the main window "XLMAIN" of the window manager: a move or size
// change of a frame's window on the screen moves the main window the same way (which reports it
// to whoever watches it, the docking helper among them), the module's moves of the main window
// move the active document's frame, and closing a frame's window closes the main window.
// The office reports from threads of its own; the reports reach the main window as posted
// messages and are applied on its thread.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/frame/XModel.hpp>

#include "platform/libreoffice/uno.h"
#include "platform/win/win_types.h"

namespace lo {

// Posted to the main window when a frame's window was placed: wParam holds x and y, lParam the
// width and height (each 16 bits, as MAKELPARAM packs them).
inline constexpr UINT kFramePlaced = 0x8000 + 0x1f1;  // WM_APP + 0x1f1

// The container window of document's frame, or null when it has none (a hidden document).
Reference<css::awt::XWindow> FrameWindowOf(const Reference<css::frame::XModel>& document);

class FrameTracking {
 public:
  explicit FrameTracking(HWND mainWindow) : mainWindow_(mainWindow) {}
  // Stops listening to every frame.
  ~FrameTracking();
  FrameTracking(const FrameTracking&) = delete;
  FrameTracking& operator=(const FrameTracking&) = delete;

  // Starts following document's frame (once per frame); the frame takes the main window's place.
  void Track(const Reference<css::frame::XModel>& document);
  // Puts document's frame window at rect (screen pixels); nothing without a frame window.
  static void Place(const Reference<css::frame::XModel>& document, const RECT& rect);

 private:
  HWND mainWindow_;
  std::mutex mutex_;
  std::vector<Reference<XInterface>> windows_;    // the frames' container windows followed
  std::vector<Reference<XInterface>> listeners_;  // one per window, in the same order
};

}  // namespace lo
