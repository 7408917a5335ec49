// Writes the workbook model as a legacy binary workbook: a compound file holding a BIFF8
// workbook stream.
#pragma once

#include <string>

#include "platform/excel/model/workbook.h"

namespace tabrix::excel {

// The bytes of the xls file. What the format cannot hold (more than 65536 rows or 256
// columns, kept xlsx parts, comments and charts, formulas it cannot express) is left out with
// a trace line; a formula that cannot be written leaves its cell's value.
std::string WriteXls(const Workbook& book);

}  // namespace tabrix::excel
