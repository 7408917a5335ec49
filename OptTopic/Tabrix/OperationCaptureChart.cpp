// Capture of the chart category. (Not written yet: stores nothing.)
#include "OptTopic/Tabrix/OperationCapture.h"

int COperation::OptForChart(DWORD&) { return 0; }
