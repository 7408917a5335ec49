// Reads an xlsx workbook (Office Open XML SpreadsheetML) into the workbook model.
#pragma once

#include <memory>
#include <string>

#include "platform/excel/model/workbook.h"
#include "platform/excel/xlsx/zip_archive.h"

namespace tabrix::excel {

// Reads a workbook from the bytes of an xlsx file. Throws FileError with a message naming the
// part and the problem for a damaged archive, missing parts, malformed XML, references out of
// range, absurd dimensions, or entries that expand past the limits.
std::unique_ptr<Workbook> ReadXlsx(std::string bytes, const ZipLimits& limits = {});

}  // namespace tabrix::excel
