// A small calculator for the formulas people enter in exercises: numbers, text, Booleans,
// cell and range references (optionally on another sheet), + - * / ^ & and comparisons, and
// SUM, AVERAGE, MIN, MAX, COUNT, COUNTA, IF, ROUND, ABS, AND, OR, NOT. A formula that uses
// anything else is left with the value it had.
#pragma once

#include <optional>

#include "platform/excel/model/workbook.h"

namespace tabrix::excel::om {

// The value of an A1 formula (without '=') of a cell on sheet; nullopt when it cannot be
// calculated here.
std::optional<CellValue> Evaluate(const Workbook& book, const Sheet& sheet, const std::string& formula);

}  // namespace tabrix::excel::om
