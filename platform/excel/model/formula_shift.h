// Moves the relative references of an A1 formula by a number of rows and columns, as a shared
// formula is copied from its anchor cell to the other cells of its range.
#pragma once

#include <string>

namespace tabrix::excel {

// "SUM(B3:D3)" shifted by one row gives "SUM(B4:D4)"; "$B$3" stays; text in quotes and
// function names are left alone. A reference moved off the sheet becomes "#REF!".
std::string ShiftFormula(const std::string& formula, int rows, int cols);

}  // namespace tabrix::excel
