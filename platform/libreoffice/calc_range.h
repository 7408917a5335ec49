// The office's plain spreadsheet cells behind an automation Range, for what its automation
// objects get wrong or cannot do safely: found by the range's sheet name and address in its
// workbook's document.
#pragma once

#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/table/XCellRange.hpp>

#include "platform/libreoffice/uno.h"

namespace lo {

class VbaObject;

Reference<css::table::XCellRange> CalcRangeOf(VbaObject& range);
// The office's plain sheet behind an automation Worksheet.
Reference<css::sheet::XSpreadsheet> CalcSheetOf(VbaObject& worksheet);
// Sets the height of every row of range, in points. The office's automation Range may bring the
// office down doing it on a document without a window.
void SetRowHeights(VbaObject& range, double points);

}  // namespace lo
