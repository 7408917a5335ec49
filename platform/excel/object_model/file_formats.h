// The application's FileFormat values of the kinds of document it saves.
#pragma once

#include <optional>

#include "platform/excel/model/workbook.h"

namespace tabrix::excel::om {

inline constexpr long xlOpenXMLWorkbook = 51;
inline constexpr long xlOpenXMLWorkbookMacroEnabled = 52;
inline constexpr long xlOpenXMLTemplateMacroEnabled = 53;
inline constexpr long xlOpenXMLTemplate = 54;

long FileFormatValue(DocumentKind kind);
// The kind a FileFormat value saves as; nullopt for formats this application cannot write.
std::optional<DocumentKind> DocumentKindFrom(long fileFormat);

}  // namespace tabrix::excel::om
