// The office's plain spreadsheet cells behind an automation Range, for what its automation
// objects get wrong or cannot do safely: found by the range's sheet name and address in its
// workbook's document.
#pragma once

#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/table/XCellRange.hpp>

#include "platform/com/variant.h"
#include "platform/libreoffice/uno.h"

namespace lo {

class VbaObject;

Reference<css::table::XCellRange> CalcRangeOf(VbaObject& range);
// The office's plain sheet behind an automation Worksheet.
Reference<css::sheet::XSpreadsheet> CalcSheetOf(VbaObject& worksheet);
// The range selected last in document (by SelectRange) while its sheet is the active one, else
// the cells selected in its view,
// as an automation Range of workbook (the office's automation Workbook over document); raises
// the application's error when no cells are selected.
VARIANT SelectionOf(VbaObject& workbook, const Reference<css::frame::XModel>& document);
// Range.Select, remembering the range for SelectionOf.
void SelectRange(VbaObject& range);
// Sets the height of every row of range, in points. The office's automation Range may bring the
// office down doing it on a document without a window.
void SetRowHeights(VbaObject& range, double points);

}  // namespace lo
