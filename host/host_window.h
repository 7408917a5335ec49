// The examination host's own window, which the module notifies (WM_USER + 1): every
// notification is printed on standard output as it comes.
//   notify 3 SCORE RESULT-WORKBOOK   the result of an answering run, then the report, each line
//                                    indented by two spaces
//   notify 254 PATH PATH             the two paths of a test run
//   notify EVENT DATA                any other event, with the text its data points at
#pragma once

#include "platform/win/win_types.h"

class HostWindow {
 public:
  HostWindow();
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;
  HWND handle() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
};
