// Writes the workbook model as an xlsx file (Office Open XML SpreadsheetML). Equal models give
// byte-identical files.
#pragma once

#include <string>

#include "platform/excel/model/workbook.h"

namespace tabrix::excel {

// The bytes of the xlsx file; throws FileError(kIo) when the archive cannot be built.
std::string WriteXlsx(const Workbook& book);

}  // namespace tabrix::excel
