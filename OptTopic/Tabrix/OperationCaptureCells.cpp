// Capture of the cell categories: contents, number format, alignment, font, border, pattern,
// size, comment, formula and hyperlink of the selected cells. (Not written yet: stores nothing.)
#include "OptTopic/Tabrix/OperationCapture.h"

int COperation::OptForCells(DWORD&) { return 0; }
