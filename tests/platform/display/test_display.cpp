#include "tests/platform/display/test_display.h"

CQtDisplay& TheDisplay() {
  static CQtDisplay* display = new CQtDisplay;  // lives as long as the process
  return *display;
}
