// The charts of a workbook as the application's collections. A worksheet's embedded charts
// (ChartObjects: Count, Item by index or name; ChartObject: Name, Chart) are the office's table
// charts of the sheet. The office has no chart sheets: a workbook's Charts is always empty.
#pragma once

#include "platform/com/com_object.h"

namespace lo {

class VbaObject;

CComPtr<IDispatch> NewChartObjects(VbaObject& worksheet);
CComPtr<IDispatch> NewChartSheets(VbaObject& workbookOrApplication);

}  // namespace lo
