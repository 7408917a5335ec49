// Spreadsheet cell errors as automation delivers them: a VT_ERROR variant whose SCODE is
// 0x800A0000 plus the error's number (#DIV/0! is 2007, so 0x800A07D7). Errors are values.
#pragma once

#include "platform/com/hresult.h"

constexpr SCODE CellErrorScode(int nErrorNumber) {
  return static_cast<SCODE>(0x800A0000u | static_cast<DWORD>(nErrorNumber));
}

constexpr SCODE CELL_E_NULL = CellErrorScode(2000);   // #NULL!
constexpr SCODE CELL_E_DIV0 = CellErrorScode(2007);   // #DIV/0!
constexpr SCODE CELL_E_VALUE = CellErrorScode(2015);  // #VALUE!
constexpr SCODE CELL_E_REF = CellErrorScode(2023);    // #REF!
constexpr SCODE CELL_E_NAME = CellErrorScode(2029);   // #NAME?
constexpr SCODE CELL_E_NUM = CellErrorScode(2036);    // #NUM!
constexpr SCODE CELL_E_NA = CellErrorScode(2042);     // #N/A

// The text a cell shows for a cell error ("#DIV/0!"), or "" when scode is not one.
const char* CellErrorText(SCODE scode);
