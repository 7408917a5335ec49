// Capture of hidden and shown rows, columns and sheets. (Not written yet: stores nothing.)
#include "OptTopic/Tabrix/OperationCapture.h"

int COperation::OptForCellsHidden(DWORD& code) {
  code &= OPT_CATEGORY_MASK;
  return 0;
}
int COperation::OptForSheetsHidden(DWORD& code) {
  code &= OPT_CATEGORY_MASK;
  return 0;
}
