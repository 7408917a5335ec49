// Opening and saving workbook files. The format is told by the content, not by the name: a
// file called .xls that holds xlsx opens; a legacy binary workbook fails with a clear message
// until its codec exists. Saving writes xlsx under the name given.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/excel/model/workbook.h"
#include "platform/excel/xlsx/zip_archive.h"

namespace tabrix::excel {

enum class WorkbookFormat { kXlsx, kLegacyXls, kOpenDocument, kUnknown };

inline constexpr uint64_t kMaxWorkbookFileSize = 512ull << 20;

// The format that the first bytes of a file show.
WorkbookFormat DetectFormat(std::string_view head);
// Opens a workbook from bytes; throws FileError (kUnsupported for legacy binary workbooks,
// kNotWorkbook for anything else that is not xlsx).
std::unique_ptr<Workbook> OpenWorkbookBytes(std::string bytes, const ZipLimits& limits = {});
// Opens a workbook file (a Linux path). Throws FileError(kIo) when it cannot be read, with
// the path in the message, and the errors of OpenWorkbookBytes.
std::unique_ptr<Workbook> OpenWorkbookFile(const std::string& path, const ZipLimits& limits = {});
// Saves as xlsx. The file is written beside the target and renamed over it, so a failed save
// leaves an existing file as it was. Throws FileError(kIo).
void SaveWorkbookFile(const Workbook& book, const std::string& path);

}  // namespace tabrix::excel
