// FileFormat values by document kind.
#include "platform/excel/object_model/file_formats.h"

namespace tabrix::excel::om {
namespace {

// Pairs document kinds with FileFormat numbers in one table, which the two functions scan in
// opposite directions, so a new row serves both.
struct KindFormat {
  DocumentKind kind;
  long fileFormat;
};

constexpr KindFormat kKindFormats[] = {
    {DocumentKind::kWorkbook, xlOpenXMLWorkbook},
    {DocumentKind::kMacroWorkbook, xlOpenXMLWorkbookMacroEnabled},
    {DocumentKind::kTemplate, xlOpenXMLTemplate},
    {DocumentKind::kMacroTemplate, xlOpenXMLTemplateMacroEnabled},
};

}  // namespace

long FileFormatValue(DocumentKind kind) {
  for (const KindFormat& k : kKindFormats) {
    if (k.kind == kind) return k.fileFormat;
  }
  return xlOpenXMLWorkbook;
}

// Accepts only numbers in the table: 56 gives nullopt, whereas FileFormatValue answers 51 for a
// kind without a row.
std::optional<DocumentKind> DocumentKindFrom(long fileFormat) {
  for (const KindFormat& k : kKindFormats) {
    if (k.fileFormat == fileFormat) return k.kind;
  }
  return std::nullopt;
}

}  // namespace tabrix::excel::om
