// The office's plain spreadsheet cells behind an automation Range, for what its automation
// objects get wrong or cannot do safely: found by the range's sheet name and address in its
// workbook's document.
#pragma once

#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/table/XCellRange.hpp>

#include <string>

#include "platform/com/variant.h"
#include "platform/libreoffice/uno.h"

namespace lo {

class VbaObject;

Reference<css::table::XCellRange> CalcRangeOf(VbaObject& range);
// The letters of a column counted from 0: "A" for 0, "AA" for 26.
std::string ColumnName(sal_Int32 column);
// Selects the office's plain cells of every area of range in document's view, as given (the
// office's own Select widens them over merged cells); the view's selection reads back in the
// order given until it changes.
void SelectAreas(VbaObject& range, const Reference<css::frame::XModel>& document);
// The office's plain sheet behind an automation Worksheet.
Reference<css::sheet::XSpreadsheet> CalcSheetOf(VbaObject& worksheet);
// The cells selected in document's view (one area or several) as an automation Range of
// workbook (the office's automation Workbook over document); empty when the view's selection
// is no cells (a shape, a chart) or there is no view.
VARIANT SelectionOf(VbaObject& workbook, const Reference<css::frame::XModel>& document);
// Sets the height of every row of range, in points. The office's automation Range may bring the
// office down doing it on a document without a window.
void SetRowHeights(VbaObject& range, double points);

}  // namespace lo
