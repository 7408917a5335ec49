// The content type of a package's main part for each kind of document: workbooks and
// templates, with and without macros.
#pragma once

#include <optional>
#include <string>

#include "platform/excel/model/workbook.h"

namespace tabrix::excel {

// The kind a main part's content type names; nullopt when it is not a workbook's.
std::optional<DocumentKind> DocumentKindOf(const std::string& contentType);
// The content type of the main part of a document of that kind.
const char* MainContentType(DocumentKind kind);
// Whether documents of that kind carry a macro project.
bool HoldsMacros(DocumentKind kind);
// Whether a part of that content type belongs to a macro project (the project, its signatures).
bool IsMacroProjectType(const std::string& contentType);

}  // namespace tabrix::excel
