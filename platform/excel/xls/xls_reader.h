// Reads a legacy binary workbook (a compound file holding a BIFF8 workbook stream) into the
// workbook model.
#pragma once

#include <memory>
#include <string_view>

#include "platform/excel/model/workbook.h"

namespace tabrix::excel {

// Reads a workbook from the bytes of an xls file. Throws FileError with a message naming the
// problem for a damaged container, a missing or truncated workbook stream, records that run
// past their stream, references out of range, or more cells than maxCells.
std::unique_ptr<Workbook> ReadXls(std::string_view bytes, size_t maxCells = 5000000);

}  // namespace tabrix::excel
