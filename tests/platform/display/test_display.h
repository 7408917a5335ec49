// The one display of the test run (Qt allows one application per process).
#pragma once

#include "platform/display/qt_display.h"

CQtDisplay& TheDisplay();
