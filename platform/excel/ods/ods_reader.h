// Reads an OpenDocument spreadsheet into the workbook model: a package (.ods, a zip whose
// mimetype names a spreadsheet, with content.xml and styles.xml) or the same as one flat XML
// document (.fods, an office:document root).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/excel/model/workbook.h"
#include "platform/excel/xlsx/zip_archive.h"

namespace tabrix::excel {

// Whether the first bytes are those of an OpenDocument package (its mimetype entry comes first,
// stored) or of a flat OpenDocument XML file.
bool LooksLikeOpenDocument(std::string_view head);
// Reads either form. Throws FileError: kNotWorkbook for OpenDocument files that are not
// spreadsheets, kCorrupt for missing parts and malformed XML, kTooLarge past the limits.
std::unique_ptr<Workbook> ReadOpenDocument(std::string bytes, const ZipLimits& limits = {});

}  // namespace tabrix::excel
