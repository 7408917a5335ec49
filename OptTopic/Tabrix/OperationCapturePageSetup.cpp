// Capture of the page-setup categories. (Not written yet: stores nothing.)
#include "OptTopic/Tabrix/OperationCapture.h"

int COperation::OptForPageSetup(DWORD&) { return 0; }
