// The seat of a display on the message loop: while a thread's GetMessage or WaitMessage has
// nothing to return, an installed display serves its own events in short turns, so one loop
// runs both the window manager's messages and the display's (no second thread touches the
// windows). Without a display the loop blocks as before.
#pragma once

class IDisplayHook {
 public:
  virtual ~IDisplayHook() = default;
  // Handles the display's waiting events and brings it up to date with the windows; returns
  // without waiting.
  virtual void ServeEvents() = 0;
};

// Installs hook for every thread's loop (nullptr removes it). Not owned.
void SetDisplayHook(IDisplayHook* hook);
IDisplayHook* CurrentDisplayHook();
