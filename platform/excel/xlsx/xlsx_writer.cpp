// The xlsx writer: sheets first (they fill the shared strings), then the workbook part,
// styles, shared strings, kept parts, relationships and content types.
#include "platform/excel/xlsx/xlsx_writer.h"

#include <set>

#include "platform/excel/xlsx/document_kind.h"
#include "platform/excel/xlsx/strict_namespaces.h"
#include "platform/excel/xlsx/styles_part.h"
#include "platform/excel/xlsx/write_context.h"
#include "platform/excel/xlsx/xml_writer.h"

namespace tabrix::excel {
namespace {

// Builds the package in an order set by what each step needs. The sheets go first, because writing
// them fills the shared strings and collects the relationship ids that WorkbookXml puts in its
// sheet list. Styles, shared strings and the workbook part follow, then the preserved parts,
// except macro parts in a kind of document that holds no macros. The content types are written
// last, when no more parts are added, but stand first in the archive.
constexpr const char* kWorkbookPart = "xl/workbook.xml";
constexpr const char* kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The sequence handed to JoinInSchemaOrder, so WorkbookXml can gather preserved and generated
// pieces in whatever order suits it.
const std::vector<std::string_view> kWorkbookOrder = {
    "fileVersion", "fileSharing", "workbookPr", "workbookProtection", "bookViews", "sheets", "functionGroups",
    "externalReferences", "definedNames", "calcPr", "oleSize", "customWorkbookViews", "pivotCaches",
    "smartTagPr", "smartTagTypes", "webPublishing", "fileRecoveryPr", "webPublishObjects", "extLst"};

const char* StateToken(SheetVisibility v) {
  return v == SheetVisibility::kHidden ? "hidden" : v == SheetVisibility::kVeryHidden ? "veryHidden" : "visible";
}

std::string WorkbookXml(const Workbook& book, const std::vector<std::string>& sheetIds) {
  std::vector<Piece> pieces;
  for (const PreservedElement& e : book.preserved.elements) pieces.push_back({e.name, e.xml});
  XmlWriter pr(false);
  pr.Open("workbookPr");
  if (book.date1904) pr.Attr("date1904", "1");
  if (!book.codeName.empty()) pr.Attr("codeName", book.codeName);
  // Added even without attributes: with 1900 dates and no code name the piece is just
  // <workbookPr/>.
  pieces.push_back({"workbookPr", pr.Finish()});
  XmlWriter views(false);
  views.Open("bookViews").Open("workbookView").Attr("activeTab", (long long)book.activeSheet);
  // Finish closes both open elements, the inner one first, so no Close calls are needed here.
  pieces.push_back({"bookViews", views.Finish()});
  XmlWriter sheets(false);
  sheets.Open("sheets");
  for (size_t i = 0; i < book.SheetCount(); ++i) {
    const Sheet& s = book.SheetAt(i);
    // The sheetId written is the position plus one, 1 for the first sheet, and not the model's
    // Id().
    sheets.Open("sheet").Attr("name", s.Name()).Attr("sheetId", (long long)(i + 1));
    if (s.visibility != SheetVisibility::kVisible) sheets.Attr("state", StateToken(s.visibility));
    // sheetIds runs parallel to the sheets: entry i must be the id of the relationship that leads
    // to sheet i's part.
    sheets.Attr("r:id", sheetIds[i]).Close();
  }
  pieces.push_back({"sheets", sheets.Finish()});
  if (!book.names.empty()) {
    XmlWriter names(false);
    names.Open("definedNames");
    for (const DefinedName& n : book.names) {
      names.Open("definedName").Attr("name", n.name);
      // The model scopes a name by sheet id, while the file wants the zero-based position, so the
      // loop translates one into the other: a name scoped to the third sheet gets localSheetId 2.
      // Without a match the attribute is left out.
      if (n.sheetId) {
        for (size_t i = 0; i < book.SheetCount(); ++i) {
          if (book.SheetAt(i).Id() == *n.sheetId) names.Attr("localSheetId", (long long)i);
        }
      }
      if (n.hidden) names.Attr("hidden", "1");
      names.Text(n.formula).Close();
    }
    pieces.push_back({"definedNames", names.Finish()});
  }
  // The declaration and root tag are written by hand, as the pieces come from writers that were
  // told to leave the declaration out.
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  xml += RootStartTag("workbook", book.preserved.rootNamespaces, {{"xmlns", kMainNs}, {"xmlns:r", kRelNs}});
  xml += JoinInSchemaOrder(std::move(pieces), kWorkbookOrder);
  return xml + "</workbook>";
}

// The macro project's parts and their .rels, left out when the kind of document holds no macros.
std::set<std::string> LeftOutParts(const Workbook& book) {
  std::set<std::string> leftOut;
  if (HoldsMacros(book.documentKind)) return leftOut;
  for (const PreservedPart& p : book.parts) {
    if (IsMacroProjectType(p.contentType)) leftOut.insert({p.path, RelsPathOf(p.path)});
  }
  return leftOut;
}

std::vector<PreservedRelationship> KeptRelationships(const std::vector<PreservedRelationship>& relationships,
                                                     const std::set<std::string>& leftOut) {
  std::vector<PreservedRelationship> kept;
  for (const PreservedRelationship& r : relationships) {
    // One leading slash is dropped before the lookup, because part paths carry none: "/xl/a.bin"
    // is looked up as "xl/a.bin". An external target names no part of the package, so it is kept
    // whatever its text.
    if (r.external || !leftOut.count(r.target.substr(r.target.starts_with('/') ? 1 : 0))) kept.push_back(r);
  }
  return kept;
}

}  // namespace

std::string WriteXlsx(const Workbook& book) {
  WriteContext ctx{book, {}, {}, {}, {}};
  for (const PreservedPart& p : book.parts) ctx.preservedPaths.insert(p.path);
  ctx.types.SetDefault("rels", ctype::kRelationships);
  ctx.types.SetDefault("xml", "application/xml");

  // Seeded with the preserved relationships, because the new ids end up beside theirs in the same
  // relationships part.
  IdAllocator ids(book.preserved.relationships);
  std::vector<Relationship> rels;
  std::vector<std::string> sheetIds;
  int worksheets = 0, chartsheets = 0;
  for (size_t i = 0; i < book.SheetCount(); ++i) {
    const Sheet& sheet = book.SheetAt(i);
    // The same id goes into sheetIds and into the relationship below, which ties the sheet's entry
    // to its part.
    std::string id = ids.Next();
    sheetIds.push_back(id);
    if (sheet.Kind() == SheetKind::kChartSheet) {
      std::string part = ctx.NewPart("xl/chartsheets/sheet", chartsheets, ".xml");
      WriteChartsheetPart(ctx, sheet, part);
      rels.push_back({id, rel::kChartsheet, RelativeTarget(kWorkbookPart, part), false});
    } else {
      std::string part = ctx.NewPart("xl/worksheets/sheet", worksheets, ".xml");
      WriteWorksheetPart(ctx, sheet, part, i);
      rels.push_back({id, rel::kWorksheet, RelativeTarget(kWorkbookPart, part), false});
    }
  }
  ctx.AddPart("xl/styles.xml", ctype::kStyles, WriteStyles(book.styles, book.preservedStyles));
  rels.push_back({ids.Next(), rel::kStyles, "styles.xml", false});
  // This can be asked only after the loop above, as the sheets supply the strings. Without any,
  // both the part and its relationship are left out.
  if (!ctx.strings.Empty()) {
    ctx.AddPart("xl/sharedStrings.xml", ctype::kSharedStrings, ctx.strings.Write());
    rels.push_back({ids.Next(), rel::kSharedStrings, "sharedStrings.xml", false});
  }
  ctx.AddPart(kWorkbookPart, MainContentType(book.documentKind), WorkbookXml(book, sheetIds));
  std::set<std::string> leftOut = LeftOutParts(book);
  // Relationships to left-out parts are dropped along with the parts, so the workbook does not
  // point at something the package lacks.
  ctx.AddRelationships(kWorkbookPart, std::move(rels), KeptRelationships(book.preserved.relationships, leftOut));

  for (const PreservedPart& p : book.parts) {
    if (leftOut.count(p.path)) continue;
    bool relsPart = p.path.ends_with(".rels");
    // Parts kept from a Strict package are written with transitional namespaces, as the rest.
    bool xml = relsPart || p.contentType.ends_with("xml");
    // An empty type is passed on only for .rels parts, whose extension has a default set above;
    // another part without a type is written as application/octet-stream.
    ctx.AddPart(p.path, p.contentType.empty() && !relsPart ? "application/octet-stream" : p.contentType,
                xml ? TransitionalNamespaces(p.data) : p.data);
  }
  IdAllocator packageIds(book.packageRelationships);
  // The empty part name stands for the package itself, as it does in the reader.
  ctx.AddRelationships("", {{packageIds.Next(), rel::kOfficeDocument, kWorkbookPart, false}}, book.packageRelationships);
  ctx.zip.Prepend("[Content_Types].xml", ctx.types.Write());
  return ctx.zip.Finish();
}

}  // namespace tabrix::excel
