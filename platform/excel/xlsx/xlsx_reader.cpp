// The xlsx reader: package, workbook, theme, styles, shared strings, then the sheets.
#include "platform/excel/xlsx/xlsx_reader.h"

#include <algorithm>

#include "platform/excel/xlsx/document_kind.h"
#include "platform/excel/xlsx/file_error.h"
#include "platform/excel/xlsx/read_context.h"
#include "platform/excel/xlsx/styles_part.h"

namespace tabrix::excel {
namespace {

// Builds a Workbook from the package bytes by following relationships rather than fixed paths: the
// content types are parsed first, the package relationships name the main part, and that part's
// own relationships name the theme, styles and shared strings. The order matters, since styles and
// strings are read with the colours the theme has filled, and strings also take the font of the
// first style. The workbook part comes last, when the context holds all of these.
constexpr const char* kContentTypes = "[Content_Types].xml";

std::string MainPart(ReadContext& ctx) {
  if (!ctx.zip.Has("_rels/.rels")) throw FileError(FileErrorKind::kCorrupt, "missing part _rels/.rels");
  std::string main;
  for (const Relationship& r : ParseRelationships(ctx.ReadPart("_rels/.rels"), "_rels/.rels")) {
    // The first internal office document relationship wins; a later or external one is preserved
    // with the others, and the writer puts them back.
    if (r.type == rel::kOfficeDocument && !r.external && main.empty()) {
      main = ResolveTarget("", r.target);
    } else {
      ctx.book.packageRelationships.push_back(ctx.Preserve("", r));
    }
  }
  if (main.empty()) throw FileError(FileErrorKind::kNotWorkbook, "the package names no main document");
  if (!ctx.zip.Has(main)) throw FileError(FileErrorKind::kCorrupt, "missing part " + main);
  return main;
}

std::string TargetOfType(ReadContext& ctx, const std::string& part, const char* type) {
  for (const Relationship& r : ctx.RelationshipsOf(part)) {
    if (r.type == type && !r.external) return ResolveTarget(part, r.target);
  }
  // Empty means that the part names no internal target of this type, which the caller treats as an
  // optional part left out.
  return {};
}

}  // namespace

std::unique_ptr<Workbook> ReadXlsx(std::string bytes, const ZipLimits& limits) {
  const uint64_t fileSize = bytes.size();
  ZipReader zip(std::move(bytes), limits);
  auto book = std::make_unique<Workbook>();
  ReadContext ctx{zip, *book, {}, {}, {}, {}, limits.maxCells, 0, {}};
  // The tag budget grows with the size of the file, taken above before bytes is moved away, but is
  // at least minTags, so small files keep a workable allowance.
  ctx.budget.maxTags = std::max(limits.minTags, limits.tagsPerByte * fileSize);
  ctx.budget.maxFormulaText = limits.maxFormulaText;
  ctx.budget.maxPreservedXml = limits.maxPreservedXml;
  if (!zip.Has(kContentTypes)) throw FileError(FileErrorKind::kCorrupt, std::string("missing part ") + kContentTypes);
  ctx.types.Parse(ctx.ReadPart(kContentTypes));
  std::string main = MainPart(ctx);
  std::optional<DocumentKind> kind = DocumentKindOf(ctx.types.Of(main));
  if (!kind) {
    throw FileError(FileErrorKind::kNotWorkbook, "the package holds a " + ctx.types.Of(main) + " document, not a workbook");
  }
  book->documentKind = *kind;
  std::string theme = TargetOfType(ctx, main, rel::kTheme);
  // A theme that is named but absent from the archive is skipped.
  if (!theme.empty() && zip.Has(theme)) ctx.colours.ReadTheme(ctx.ReadPart(theme));
  std::string styles = TargetOfType(ctx, main, rel::kStyles);
  if (!styles.empty()) ReadStyles(ctx.ReadPart(styles), ctx.colours, book->styles, book->preservedStyles);
  std::string strings = TargetOfType(ctx, main, rel::kSharedStrings);
  if (!strings.empty()) {
    std::vector<SharedString> table = ReadSharedStrings(ctx.ReadPart(strings), ctx.colours, book->styles.At(0).font);
    ctx.strings.reserve(table.size());
    for (SharedString& s : table) ctx.strings.push_back(CellValue::String(std::move(s.text), std::move(s.runs)));
  }
  ReadWorkbookPart(ctx, main);
  return book;
}

}  // namespace tabrix::excel
