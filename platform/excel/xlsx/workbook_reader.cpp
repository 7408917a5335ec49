// Reading the workbook part: the sheets in tab order with their states, defined names, the
// date system and active sheet, and the sheet parts themselves.
#include <map>
#include <set>

#include "platform/excel/xlsx/file_error.h"
#include "platform/excel/xlsx/read_context.h"
#include "platform/excel/xlsx/xml_read.h"

namespace tabrix::excel {
namespace {

// Fills the book from the workbook part, then has each listed worksheet and chart sheet read from
// its own part. All sheets are created before the first sheet part is read, and the entries list
// ties each one to its part. Elements and relationships that are not interpreted go into the
// book's preserved data.
constexpr size_t kMaxSheets = 4096;
// A name listed here is no longer preserved as a whole, so the code below must read whatever
// should survive from it.
const std::set<std::string_view> kInterpreted = {"workbookPr", "bookViews", "sheets", "definedNames"};

// A missing or unknown state counts as visible.
SheetVisibility VisibilityOf(const std::string& state) {
  if (state == "hidden") return SheetVisibility::kHidden;
  if (state == "veryHidden") return SheetVisibility::kVeryHidden;
  return SheetVisibility::kVisible;
}

}  // namespace

void ReadWorkbookPart(ReadContext& ctx, const std::string& part) {
  pugi::xml_document doc;
  ParseXml(doc, ctx.ReadPart(part), part);
  pugi::xml_node root = RootElement(doc, "workbook", part);
  Workbook& book = ctx.book;
  std::map<std::string, Relationship> rels;
  // If an id occurs twice, the later relationship wins.
  for (const Relationship& r : ctx.RelationshipsOf(part)) rels[r.id] = r;

  book.preserved.rootNamespaces = RootNamespaces(root);
  for (pugi::xml_node node : root.children()) {
    if (node.type() != pugi::node_element) continue;
    std::string_view name = LocalName(node);
    if (!kInterpreted.count(name)) book.preserved.elements.push_back({std::string(name), ctx.KeepElement(node)});
  }
  // Must be set before the sheet parts are read: the worksheet reader turns ISO dates into serials
  // by it, 2024-03-15 being 45366 in the 1900 system and 43904 in the 1904 one.
  book.date1904 = AttrBool(Child(root, "workbookPr"), "date1904", false);
  book.codeName = AttrText(Child(root, "workbookPr"), "codeName");

  // The pointers are held while further sheets are inserted, so InsertSheet must not move existing
  // ones.
  struct Entry { Sheet* sheet; std::string part; bool chart; };
  std::vector<Entry> entries;
  std::set<std::string> sheetRels;
  for (pugi::xml_node s : Child(root, "sheets").children()) {
    if (LocalName(s) != "sheet") continue;
    if (entries.size() >= kMaxSheets) throw FileError(FileErrorKind::kTooLarge, part + " lists too many sheets");
    std::string name = AttrText(s, "name");
    std::string id = RelationshipId(s);
    auto r = rels.find(id);
    // Checked before the kind of sheet, so an entry of a kind that is skipped below still needs a
    // relationship.
    if (r == rels.end()) throw FileError(FileErrorKind::kCorrupt, part + ": sheet \"" + name + "\" has no part");
    if (name.empty() || book.FindSheet(name)) {
      throw FileError(FileErrorKind::kCorrupt, part + ": sheet name \"" + name + "\" is empty or used twice");
    }
    bool chart = r->second.type == rel::kChartsheet;
    if (!chart && r->second.type != rel::kWorksheet) continue;  // dialog and macro sheets are not modelled
    Sheet& sheet = book.InsertSheet(book.SheetCount(), name, chart ? SheetKind::kChartSheet : SheetKind::kWorksheet);
    sheet.visibility = VisibilityOf(AttrText(s, "state"));
    entries.push_back({&sheet, ResolveTarget(part, r->second.target), chart});
    // Skipped sheets never get here, so the last loop preserves their relationships.
    sheetRels.insert(id);
  }
  if (entries.empty()) throw FileError(FileErrorKind::kCorrupt, part + " lists no sheets");

  pugi::xml_node view = Child(Child(root, "bookViews"), "workbookView");
  long long active = AttrInt(view, "activeTab").value_or(0);
  // A missing, negative or too large value selects the first sheet rather than failing the open.
  book.activeSheet = active >= 0 && size_t(active) < entries.size() ? size_t(active) : 0;

  for (pugi::xml_node n : Child(root, "definedNames").children()) {
    if (LocalName(n) != "definedName") continue;
    DefinedName name;
    name.name = AttrText(n, "name");
    name.formula = n.text().get();
    name.hidden = AttrBool(n, "hidden", false);
    // Without this attribute sheetId keeps its default; a bad index fails the open, unlike a bad
    // active tab.
    if (auto local = AttrInt(n, "localSheetId")) {
      if (*local < 0 || size_t(*local) >= entries.size()) {
        throw FileError(FileErrorKind::kCorrupt, part + ": defined name " + name.name + " belongs to sheet " +
                                                     std::to_string(*local) + ", which does not exist");
      }
      name.sheetId = entries[size_t(*local)].sheet->Id();
    }
    book.names.push_back(std::move(name));
  }

  // Cells check their format and shared string indexes against ctx, so styles and strings must be
  // loaded before this point.
  for (const Entry& e : entries) {
    if (e.chart) {
      ReadChartsheetPart(ctx, e.part, *e.sheet);
    } else {
      ReadWorksheetPart(ctx, e.part, *e.sheet);
    }
  }
  // Relationships of the workbook the model does not write itself stay with it.
  for (const auto& [id, r] : rels) {
    // The type tests also drop worksheet and chart sheet relationships that no sheet entry names.
    if (sheetRels.count(id) || r.type == rel::kStyles || r.type == rel::kSharedStrings || r.type == rel::kCalcChain ||
        r.type == rel::kWorksheet || r.type == rel::kChartsheet) {
      continue;  // the calculation chain is a cache the application rebuilds
    }
    book.preserved.relationships.push_back(ctx.Preserve(part, r));
  }
}

}  // namespace tabrix::excel
