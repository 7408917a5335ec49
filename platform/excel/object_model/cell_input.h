// Entering a value into cells as a person types it or a caller assigns Value: text beginning
// with "=" becomes a formula, number text a number (a percent sign also sets a percent
// format), TRUE/FALSE a Boolean, a date such as 2003-2-21 a date serial with a date format,
// anything else text. Formulas are recalculated after every change.
#pragma once

#include <string>

#include "platform/com/variant.h"
#include "platform/excel/model/workbook.h"

namespace tabrix::excel::om {

// Enters text into one cell as typed input.
void EnterCellText(Workbook& book, Sheet& sheet, CellRef ref, const std::u16string& text);
// Stores an automation value into one cell (strings as typed input; dates keep a date format).
void StoreCellValue(Workbook& book, Sheet& sheet, CellRef ref, const VARIANT& value);
// Stores a formula given in A1 form ("=SUM(A1:A3)") or a constant when it lacks the "=".
void StoreCellFormula(Workbook& book, Sheet& sheet, CellRef ref, const std::u16string& formula);
// Recomputes every formula of the workbook from the current cell values.
void Recalculate(Workbook& book);
// Calculates the formulas whose file holds no value for them, as on opening a workbook.
void CalculateMissingValues(Workbook& book);

}  // namespace tabrix::excel::om
