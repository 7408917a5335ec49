// Writes the workbook model as an OpenDocument spreadsheet: a package (.ods: mimetype stored
// first, content, styles, meta and the manifest) or the same as one flat XML document (.fods).
#pragma once

#include <string>

#include "platform/excel/model/workbook.h"

namespace tabrix::excel {

enum class OpenDocumentForm { kPackage, kFlat };

// The bytes of the file; throws FileError(kIo) when the archive cannot be built.
std::string WriteOpenDocument(const Workbook& book, OpenDocumentForm form = OpenDocumentForm::kPackage);

}  // namespace tabrix::excel
