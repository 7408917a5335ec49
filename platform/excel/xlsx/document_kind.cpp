// Main part content types by document kind.
#include "platform/excel/xlsx/document_kind.h"

namespace tabrix::excel {
namespace {

// Links each document kind to its main part content type through one table searched in both
// directions, so a new kind needs a row here to be recognised and to get a type of its own.
struct KindType {
  DocumentKind kind;
  const char* contentType;
};

constexpr KindType kKindTypes[] = {
    {DocumentKind::kWorkbook,
     "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"},
    {DocumentKind::kMacroWorkbook, "application/vnd.ms-excel.sheet.macroEnabled.main+xml"},
    {DocumentKind::kTemplate,
     "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml"},
    {DocumentKind::kMacroTemplate, "application/vnd.ms-excel.template.macroEnabled.main+xml"},
};

}  // namespace

std::optional<DocumentKind> DocumentKindOf(const std::string& contentType) {
  for (const KindType& k : kKindTypes) {
    if (contentType == k.contentType) return k.kind;
  }
  return std::nullopt;
}

const char* MainContentType(DocumentKind kind) {
  for (const KindType& k : kKindTypes) {
    if (k.kind == kind) return k.contentType;
  }
  // A kind without a row gets the plain workbook type, so that row must stay first.
  return kKindTypes[0].contentType;
}

bool HoldsMacros(DocumentKind kind) {
  return kind == DocumentKind::kMacroWorkbook || kind == DocumentKind::kMacroTemplate;
}

bool IsMacroProjectType(const std::string& contentType) {
  // Matches by prefix, because the project and its signatures have types that differ only after
  // vbaProject: application/vnd.ms-office.vbaProjectSignature passes as well.
  return contentType.starts_with("application/vnd.ms-office.vbaProject");
}

}  // namespace tabrix::excel
