/*
 * Keeps document frames and the main window in step. Track attaches one listener to a document's
 * frame window and lays the frame over the main window's rectangle; from then on the listener
 * posts each move or resize to the main window, and a close request as WM_CLOSE. The mutex guards
 * the two parallel lists of windows and listeners, which the destructor walks to detach what Track
 * attached.
 */
#include "platform/libreoffice/frame_tracking.h"

#include <com/sun/star/awt/PosSize.hpp>
#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XTopWindowListener.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/awt/XWindowListener.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <cppuhelper/implbase2.hxx>

#include <algorithm>

#include "platform/win/message.h"
#include "platform/win/message_ids.h"
#include "platform/win/window_pos.h"

namespace lo {
namespace {

// Posting returns at once, so the office's event call does not wait for the main window. Each
// value travels in 16 bits, position in WPARAM and size in LPARAM. A frame at X = -8 is sent as
// 0xFFF8, so the receiver has to read the words as signed to get -8 back.
void PostPlace(HWND mainWindow, const css::awt::Rectangle& place) {
  PostMessageA(mainWindow, kFramePlaced, static_cast<WPARAM>(MAKELPARAM(place.X, place.Y)),
               MAKELPARAM(place.Width, place.Height));
}

// One object serves both listener interfaces. It is reference counted and holds just the window
// handle, so it does not depend on the FrameTracking object's lifetime.
class FrameListener
    : public cppu::WeakImplHelper2<css::awt::XWindowListener, css::awt::XTopWindowListener> {
 public:
  explicit FrameListener(HWND mainWindow) : mainWindow_(mainWindow) {}

  void SAL_CALL windowMoved(const css::awt::WindowEvent& e) override { Report(e); }
  void SAL_CALL windowResized(const css::awt::WindowEvent& e) override { Report(e); }
  void SAL_CALL windowShown(const css::lang::EventObject&) override {}
  void SAL_CALL windowHidden(const css::lang::EventObject&) override {}
  // The person closes the spreadsheet's window: the main window closes, which ends the office.
  void SAL_CALL windowClosing(const css::lang::EventObject&) override {
    PostMessageA(mainWindow_, WM_CLOSE, 0, 0);
  }
  void SAL_CALL windowOpened(const css::lang::EventObject&) override {}
  void SAL_CALL windowClosed(const css::lang::EventObject&) override {}
  void SAL_CALL windowMinimized(const css::lang::EventObject&) override {}
  void SAL_CALL windowNormalized(const css::lang::EventObject&) override {}
  void SAL_CALL windowActivated(const css::lang::EventObject&) override {}
  void SAL_CALL windowDeactivated(const css::lang::EventObject&) override {}
  void SAL_CALL disposing(const css::lang::EventObject&) override {}

 private:
  // Moves and resizes both send the full rectangle, so the receiver need not combine two messages.
  void Report(const css::awt::WindowEvent& e) {
    PostPlace(mainWindow_, css::awt::Rectangle(e.X, e.Y, e.Width, e.Height));
  }

  HWND mainWindow_;
};

}  // namespace

// The result is null when the document has no controller, the controller no frame, or the frame no
// window; callers have to check. document itself must not be null.
Reference<css::awt::XWindow> FrameWindowOf(const Reference<css::frame::XModel>& document) {
  Reference<css::frame::XController> controller = document->getCurrentController();
  Reference<css::frame::XFrame> frame = controller.is() ? controller->getFrame() : nullptr;
  return frame.is() ? frame->getContainerWindow() : nullptr;
}

FrameTracking::~FrameTracking() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (size_t i = 0; i < windows_.size(); ++i) {
    // The try stands inside the loop, so one frame that is gone does not keep the others from
    // being detached, and no office exception leaves the destructor.
    try {
      Reference<css::awt::XWindow> window(windows_[i], css::uno::UNO_QUERY);
      Reference<css::awt::XWindowListener> moves(listeners_[i], css::uno::UNO_QUERY);
      Reference<css::awt::XTopWindowListener> closing(listeners_[i], css::uno::UNO_QUERY);
      if (window.is()) window->removeWindowListener(moves);
      Reference<css::awt::XTopWindow> top(windows_[i], css::uno::UNO_QUERY);
      if (top.is()) top->removeTopWindowListener(closing);
    } catch (const css::uno::Exception&) {
      // The frame or the office is gone already: nothing listens any more.
    }
  }
}

void FrameTracking::Track(const Reference<css::frame::XModel>& document) {
  Reference<css::awt::XWindow> window = FrameWindowOf(document);
  if (!window.is()) return;
  // UNO defines object identity on XInterface, so this form is kept and compared to recognise a
  // window already tracked.
  Reference<XInterface> key(window, css::uno::UNO_QUERY);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A second listener on the same window would post each event twice. A window already known is
    // also not placed again.
    if (std::find(windows_.begin(), windows_.end(), key) != windows_.end()) return;
    auto* listener = new FrameListener(mainWindow_);
    Reference<css::awt::XWindowListener> moves(listener);
    Reference<css::awt::XTopWindowListener> closing(listener);
    window->addWindowListener(moves);
    Reference<css::awt::XTopWindow> top(window, css::uno::UNO_QUERY);
    if (top.is()) top->addTopWindowListener(closing);
    // Both lists grow together under the lock: entry i of one belongs to entry i of the other,
    // which the destructor relies on.
    windows_.push_back(key);
    listeners_.emplace_back(moves, css::uno::UNO_QUERY);
  }
  RECT main{};
  // The lock is released by now. The listener is already attached, so this first placement can
  // itself be reported to the main window. If the rectangle cannot be read, the frame stays where
  // it is.
  if (GetWindowRect(mainWindow_, &main)) Place(document, main);
}

void FrameTracking::Place(const Reference<css::frame::XModel>& document, const RECT& rect) {
  Reference<css::awt::XWindow> window = FrameWindowOf(document);
  if (!window.is()) return;
  // RECT holds edges while setPosSize takes a size: left 100 and right 900 give a width of 800.
  // POSSIZE applies all four values.
  window->setPosSize(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     css::awt::PosSize::POSSIZE);
}

}  // namespace lo
