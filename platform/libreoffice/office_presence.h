// What the module sees of a running office besides its objects: a main frame of class
// "XLMAIN" in the window manager (closing it ends the office) and a process "excel.exe" in the
// process list (terminating it ends the office), as the embedded application has. With a
// display the frame stands where the office's document window stands (FrameTracking).
#pragma once

#include <memory>

#include <com/sun/star/frame/XModel.hpp>

#include "platform/libreoffice/frame_tracking.h"
#include "platform/libreoffice/uno.h"
#include "platform/win/win_types.h"

namespace lo {

class Office;

class OfficePresence {
 public:
  explicit OfficePresence(const std::shared_ptr<Office>& office);
  // Destroys the frame and takes the process off the list.
  ~OfficePresence();
  OfficePresence(const OfficePresence&) = delete;
  OfficePresence& operator=(const OfficePresence&) = delete;

  HWND MainWindow() const { return frame_; }
  // Lets the frame follow document's window on the screen.
  void Track(const Reference<css::frame::XModel>& document);

 private:
  HWND frame_ = nullptr;
  DWORD processId_ = 0;
  std::unique_ptr<FrameTracking> tracking_;
};

}  // namespace lo
