// Opening and saving workbook files. The format is told by the content, not by the name: a
// file called .xls that holds xlsx opens, and so does a legacy binary workbook called .xlsx.
// Saving writes the format asked for under the name given.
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
// Opens a workbook from bytes, xlsx or xls by content; throws FileError (kNotWorkbook for
// anything that is neither).
std::unique_ptr<Workbook> OpenWorkbookBytes(std::string bytes, const ZipLimits& limits = {});
// Opens a workbook file (a Linux path). Throws FileError(kIo) when it cannot be read, with
// the path in the message, and the errors of OpenWorkbookBytes.
// format, when given, receives the format the file was in.
std::unique_ptr<Workbook> OpenWorkbookFile(const std::string& path, const ZipLimits& limits = {},
                                           WorkbookFormat* format = nullptr);
// Saves as xlsx, as a legacy binary workbook or as an OpenDocument spreadsheet (the flat XML
// form when the name ends in .fods, the package otherwise). The file is written beside the target and
// renamed over it, so a failed save leaves an existing file as it was. Throws FileError(kIo).
void SaveWorkbookFile(const Workbook& book, const std::string& path, WorkbookFormat format = WorkbookFormat::kXlsx);

}  // namespace tabrix::excel
