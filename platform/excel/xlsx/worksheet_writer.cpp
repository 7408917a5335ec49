// Writing a worksheet part: generated elements for what the model holds, kept elements where
// they stood, and the relationships to comments, drawings, hyperlinks and kept parts. Shared
// formulas are written shared, so that a file is about as large as the one read.
#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "platform/excel/xlsx/shared_strings_part.h"
#include "platform/excel/xlsx/tokens.h"
#include "platform/excel/xlsx/write_context.h"
#include "platform/excel/xlsx/xml_writer.h"

namespace tabrix::excel {
namespace {

// Builds the XML of one worksheet and hands it, with its relationships, to the write context.
// Write gathers kept elements and the output of the other Write methods as named pieces, so the
// order of those calls does not set the order in the file; this list does, when the pieces are
// joined. Hyperlinks and drawings also queue relationships, which are passed on only after the
// sheet part is added. Shared formulas take two passes: the first finds the groups and their full
// areas, the second writes the cells.
const std::vector<std::string_view> kWorksheetOrder = {
    "sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData", "sheetCalcPr", "sheetProtection",
    "protectedRanges", "scenarios", "autoFilter", "sortState", "dataConsolidate", "customSheetViews", "mergeCells",
    "phoneticPr", "conditionalFormatting", "dataValidations", "hyperlinks", "printOptions", "pageMargins",
    "pageSetup", "headerFooter", "rowBreaks", "colBreaks", "customProperties", "cellWatches", "ignoredErrors",
    "smartTags", "drawing", "legacyDrawing", "legacyDrawingHF", "drawingHF", "picture", "oleObjects", "controls",
    "webPublishItems", "tableParts", "extLst"};

// "B7" for a cell, built in buffer without strings: this runs for every cell written.
std::string_view CellRefText(CellRef ref, char (&buffer)[24]) {
  // Letters come out last first and are reversed below. There is no digit for zero, hence the col
  // - 1: column 28 gives 'B' (27 % 26 = 1), then 27 / 26 = 1 gives 'A', so the text is "AB".
  char letters[8];  // enough for any 32-bit column
  int count = 0;
  for (uint32_t col = ref.col; col > 0; col = (col - 1) / 26) letters[count++] = char('A' + (col - 1) % 26);
  char* p = buffer;
  while (count > 0) *p++ = letters[--count];
  p = std::to_chars(p, buffer + sizeof buffer, ref.row).ptr;
  // The view points into the caller's buffer and has no terminating zero, so it is good only while
  // that buffer lives and is not refilled.
  return std::string_view(buffer, size_t(p - buffer));
}

// A shared formula as the sheet writes it: its number and the area of the cells using it.
struct SharedGroup {
  long long index;
  Area area;
};

constexpr const char* kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Serves for a single Write call, which moves the pieces and relationships out. It keeps
// references to the context, the sheet and the part name, so all three must outlive it.
class WorksheetWriter {
 public:
  WorksheetWriter(WriteContext& ctx, const Sheet& sheet, const std::string& part, size_t index)
      : ctx_(ctx), sheet_(sheet), part_(part), index_(index), ids_(sheet.preserved.relationships) {}
  void Write();

 private:
  void Add(const char* name, std::string xml) { pieces_.push_back({name, std::move(xml)}); }
  void WriteSheetProperties();
  void WriteFormat();
  void WriteColumns();
  void WriteSheetData();
  void WriteCell(XmlWriter& xml, CellRef ref, const Cell& cell);
  void WriteFormula(XmlWriter& xml, CellRef ref, const Cell& cell);
  void FindSharedGroups();
  const SharedGroup* GroupOf(CellRef ref, const Cell& cell) const;
  void WriteMerges();
  void WriteHyperlinks();
  void WritePage();
  void WriteDrawings();

  WriteContext& ctx_;
  const Sheet& sheet_;
  const std::string& part_;
  size_t index_;
  // Starts from the ids of the kept relationships, so a generated id cannot clash with one that a
  // kept element still refers to.
  IdAllocator ids_;
  std::vector<Relationship> rels_;
  std::vector<Piece> pieces_;
  // Keyed by the address of the formula object, not its text: two formulas that read the same but
  // are separate objects form separate groups.
  std::map<const SharedFormula*, SharedGroup> sharedGroups_;
};

void WorksheetWriter::Write() {
  for (const PreservedElement& e : sheet_.preserved.elements) {
    // Entries with '@' in their name are not child elements and must not be copied into the sheet;
    // see WritePage for one kept entry whose xml field holds a bare id.
    if (e.name.find('@') == std::string::npos) pieces_.push_back({e.name, e.xml});
  }
  WriteSheetProperties();
  // A sheet without cells has no bounds and is written with the dimension A1.
  Add("dimension", XmlWriter(false).Open("dimension").Attr("ref", FormatArea(sheet_.cells.Bounds().value_or(Area{{1, 1}, {1, 1}}))).Finish());
  WriteFormat();
  WriteColumns();
  WriteSheetData();
  WriteMerges();
  WriteHyperlinks();
  WritePage();
  WriteDrawings();
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  // Generated elements carry no prefix and some use r:id, so both namespaces have to be declared
  // even if the kept ones lack them.
  xml += RootStartTag("worksheet", sheet_.preserved.rootNamespaces, {{"xmlns", kMainNs}, {"xmlns:r", kRelNs}});
  xml += JoinInSchemaOrder(std::move(pieces_), kWorksheetOrder);
  xml += "</worksheet>";
  ctx_.AddPart(part_, ctype::kWorksheet, std::move(xml));
  // Must follow WriteHyperlinks and WriteDrawings, which fill rels_; anything queued later would
  // leave an r:id with no relationship behind it.
  ctx_.AddRelationships(part_, std::move(rels_), sheet_.preserved.relationships);
}

void WorksheetWriter::WriteSheetProperties() {
  if (sheet_.tabColour.empty() && !sheet_.pageSetup.fitToPage && sheet_.codeName.empty()) return;
  XmlWriter xml(false);
  xml.Open("sheetPr");
  if (!sheet_.codeName.empty()) xml.Attr("codeName", sheet_.codeName);
  // The tab colour is held as ready markup, so it goes in unescaped. The schema wants it after the
  // attributes and before pageSetUpPr.
  xml.Raw(sheet_.tabColour);
  if (sheet_.pageSetup.fitToPage) xml.Open("pageSetUpPr").Attr("fitToPage", "1").Close();
  Add("sheetPr", xml.Finish());
}

void WorksheetWriter::WriteFormat() {
  XmlWriter xml(false);
  xml.Open("sheetFormatPr");
  // 8 is the schema's default for this attribute, so leaving it out means the same.
  if (sheet_.baseColumnWidth != 8) xml.Attr("baseColWidth", (long long)sheet_.baseColumnWidth);
  if (sheet_.defaultColumnWidth > 0) xml.AttrNumber("defaultColWidth", sheet_.defaultColumnWidth);
  xml.AttrNumber("defaultRowHeight", sheet_.defaultRowHeight);
  if (sheet_.defaultRowsHidden) xml.Attr("zeroHeight", "1");
  Add("sheetFormatPr", xml.Finish());
}

void WorksheetWriter::WriteColumns() {
  if (sheet_.columns.empty()) return;
  XmlWriter xml(false);
  xml.Open("cols");
  // With equal settings on columns 3, 4, 5 and 7, this writes one entry for 3 to 5 and another for
  // 7, because the gap at 6 ends the run.
  for (auto it = sheet_.columns.begin(); it != sheet_.columns.end();) {
    // Consecutive columns with equal settings share one <col>.
    auto end = std::next(it);
    uint32_t last = it->first;
    while (end != sheet_.columns.end() && end->first == last + 1 && end->second == it->second) last = (end++)->first;
    const ColumnInfo& c = it->second;
    xml.Open("col").Attr("min", (long long)it->first).Attr("max", (long long)last);
    if (c.width > 0) xml.AttrNumber("width", c.width);
    if (c.style != 0) xml.Attr("style", (long long)c.style);
    if (c.hidden) xml.Attr("hidden", "1");
    if (c.customWidth) xml.Attr("customWidth", "1");
    if (c.outlineLevel != 0) xml.Attr("outlineLevel", (long long)c.outlineLevel);
    xml.Close();
    it = end;
  }
  Add("cols", xml.Finish());
}

// A shared formula is written shared when its anchor cell still uses it; the cells that use it
// where it puts them (their distance from the anchor, after the anchor) join it. Cells that
// took a shared formula elsewhere, by a copy, are written with their own text.
void WorksheetWriter::FindSharedGroups() {
  for (const auto& [r, cells] : sheet_.cells.Rows()) {
    for (const auto& [col, cell] : cells) {
      const CellRef ref{r, col};
      auto use = cell.Shared();
      if (!use || !cell.ArrayRef().empty()) continue;
      // The position is checked as well as the zero offset: a copy of the anchor cell may still
      // have offset zero but stand elsewhere, and must not start a group.
      if (use->formula->anchor == ref && use->rows == 0 && use->cols == 0) {
        // The size is taken before the insertion, so groups are numbered 0, 1, 2 in the order
        // their anchors are met.
        sharedGroups_.emplace(use->formula, SharedGroup{(long long)sharedGroups_.size(), Area{ref, ref}});
      } else if (GroupOf(ref, cell)) {
        Area& area = sharedGroups_.at(use->formula).area;
        // The area can grow to the left of the anchor. With the anchor at C2 and a user at B3
        // (offset 1 row, -1 column) it becomes B2:C3.
        area.first = {std::min(area.first.row, ref.row), std::min(area.first.col, ref.col)};
        area.last = {std::max(area.last.row, ref.row), std::max(area.last.col, ref.col)};
      }
    }
  }
}

// The group the cell is written in; null when it is written with its own text.
const SharedGroup* WorksheetWriter::GroupOf(CellRef ref, const Cell& cell) const {
  auto use = cell.Shared();
  if (!use || !cell.ArrayRef().empty()) return nullptr;
  auto group = sharedGroups_.find(use->formula);
  // No group means the anchor cell no longer holds the formula. There is then no cell to carry the
  // shared text, so each user writes its own.
  if (group == sharedGroups_.end()) return nullptr;
  const CellRef anchor = use->formula->anchor;
  // Worked out in 64 bits so that negative offsets do not wrap. With the anchor at B2 and an
  // offset of 3 rows, only B5 is in place; the same use found at D9 is not.
  const bool inPlace = int64_t(ref.row) == int64_t(anchor.row) + use->rows && int64_t(ref.col) == int64_t(anchor.col) + use->cols;
  // Asked in both passes, and the answers must agree. Without the anchor test, a cell before its
  // anchor would be missed while the group does not exist yet, then accepted when writing, outside
  // the written area.
  return inPlace && ref >= anchor ? &group->second : nullptr;
}

void WorksheetWriter::WriteSheetData() {
  // Has to finish before any cell is written, since the anchor states the whole area of its group
  // ahead of the cells that follow it.
  FindSharedGroups();
  // Joins rows that have only settings with rows that have only cells, each number once and
  // ascending, as the format expects.
  std::set<uint32_t> rowNumbers;
  for (const auto& [r, info] : sheet_.rows) rowNumbers.insert(r);
  for (const auto& [r, cells] : sheet_.cells.Rows()) rowNumbers.insert(r);
  XmlWriter xml(false);
  xml.Reserve(sheet_.cells.Size() * 48 + rowNumbers.size() * 64);  // about what a cell and a row take
  xml.Open("sheetData");
  for (uint32_t r : rowNumbers) {
    xml.Open("row").Attr("r", (long long)r);
    auto info = sheet_.rows.find(r);
    if (info != sheet_.rows.end()) {
      const RowInfo& i = info->second;
      // Tests for presence, not for zero: a row explicitly given style 0 is still written with
      // customFormat.
      if (i.style) xml.Attr("s", (long long)*i.style).Attr("customFormat", "1");
      if (i.height > 0) xml.AttrNumber("ht", i.height);
      if (i.hidden) xml.Attr("hidden", "1");
      if (i.customHeight) xml.Attr("customHeight", "1");
      if (i.outlineLevel != 0) xml.Attr("outlineLevel", (long long)i.outlineLevel);
    }
    auto cells = sheet_.cells.Rows().find(r);
    if (cells != sheet_.cells.Rows().end()) {
      for (const auto& [col, cell] : cells->second) WriteCell(xml, CellRef{r, col}, cell);
    }
    xml.Close();
  }
  Add("sheetData", xml.Finish());
}

void WorksheetWriter::WriteCell(XmlWriter& xml, CellRef ref, const Cell& cell) {
  char address[24];
  xml.Open("c").Attr("r", CellRefText(ref, address));
  if (cell.style != 0) xml.Attr("s", (long long)cell.style);
  const CellValue& v = cell.value;
  bool formula = cell.HasFormula();
  // The kind is switched on twice because the type is an attribute and must precede the children,
  // while the value must follow the formula.
  switch (v.Kind()) {
    case ValueKind::kEmpty: break;
    case ValueKind::kNumber: break;
    // A formula's text result stands in the cell itself; a plain string is written as its index in
    // the shared strings.
    case ValueKind::kString: xml.Attr("t", formula ? "str" : "s"); break;
    case ValueKind::kBool: xml.Attr("t", "b"); break;
    case ValueKind::kError: xml.Attr("t", "e"); break;
  }
  if (formula) WriteFormula(xml, ref, cell);
  switch (v.Kind()) {
    // A formula without a result gets no value element, and a cell with only a style gets no
    // children at all.
    case ValueKind::kEmpty: break;
    case ValueKind::kNumber: xml.Open("v").Text(FormatNumber(v.AsNumber())).Close(); break;
    case ValueKind::kString:
      if (formula) {
        xml.Open("v").Text(EncodeEscapes(v.AsText())).Close();
      } else {
        // Adding the string changes the context's shared strings, which the writers of the other
        // parts use too.
        xml.Open("v").Text(std::to_string(ctx_.strings.Add(v))).Close();
      }
      break;
    case ValueKind::kBool: xml.Open("v").Text(v.AsBool() ? "1" : "0").Close(); break;
    case ValueKind::kError: xml.Open("v").Text(v.AsText()).Close(); break;
  }
  xml.Close();
}

void WorksheetWriter::WriteFormula(XmlWriter& xml, CellRef ref, const Cell& cell) {
  xml.Open("f");
  // Only the anchor carries the area and the text. The other cells give just the group number,
  // from which a reader shifts the anchor's formula by their distance to it.
  if (const SharedGroup* group = GroupOf(ref, cell)) {
    const SharedFormula& shared = *cell.Shared()->formula;
    xml.Attr("t", "shared");
    if (shared.anchor == ref) xml.Attr("ref", FormatArea(group->area));
    xml.Attr("si", group->index);
    if (shared.anchor == ref) xml.Text(shared.text);
    xml.Close();
    return;
  }
  // Cells with an array area are kept out of shared groups by GroupOf, so they reach this line
  // with their own text.
  if (!cell.ArrayRef().empty()) xml.Attr("t", "array").Attr("ref", cell.ArrayRef());
  xml.Text(cell.Formula()).Close();
}

void WorksheetWriter::WriteMerges() {
  // The schema does not allow an empty mergeCells, so without merges the element is left out.
  if (sheet_.merges.empty()) return;
  XmlWriter xml(false);
  xml.Open("mergeCells").Attr("count", (long long)sheet_.merges.size());
  for (const Area& a : sheet_.merges) xml.Open("mergeCell").Attr("ref", FormatArea(a)).Close();
  Add("mergeCells", xml.Finish());
}

void WorksheetWriter::WriteHyperlinks() {
  if (sheet_.hyperlinks.empty()) return;
  XmlWriter xml(false);
  xml.Open("hyperlinks");
  for (const Hyperlink& h : sheet_.hyperlinks) {
    xml.Open("hyperlink").Attr("ref", FormatArea(h.ref));
    // A target lives in the relationships, with only its id here; a link with just a location
    // needs no id. Each link gets its own relationship, even when targets repeat.
    if (!h.target.empty()) {
      std::string id = ids_.Next();
      rels_.push_back({id, rel::kHyperlink, h.target, true});
      xml.Attr("r:id", id);
    }
    if (!h.location.empty()) xml.Attr("location", h.location);
    if (!h.tooltip.empty()) xml.Attr("tooltip", h.tooltip);
    if (!h.display.empty()) xml.Attr("display", h.display);
    xml.Close();
  }
  Add("hyperlinks", xml.Finish());
}

void WorksheetWriter::WritePage() {
  const PageSetup& p = sheet_.pageSetup;
  // Written only when an option is on, unlike the margins and page setup below, which are written
  // for every sheet.
  if (p.gridLines || p.headings || p.centerHorizontally || p.centerVertically) {
    XmlWriter xml(false);
    xml.Open("printOptions");
    if (p.centerHorizontally) xml.Attr("horizontalCentered", "1");
    if (p.centerVertically) xml.Attr("verticalCentered", "1");
    if (p.headings) xml.Attr("headings", "1");
    if (p.gridLines) xml.Attr("gridLines", "1");
    Add("printOptions", xml.Finish());
  }
  Add("pageMargins", XmlWriter(false).Open("pageMargins").AttrNumber("left", p.leftMargin).AttrNumber("right", p.rightMargin)
                         .AttrNumber("top", p.topMargin).AttrNumber("bottom", p.bottomMargin)
                         .AttrNumber("header", p.headerMargin).AttrNumber("footer", p.footerMargin).Finish());
  XmlWriter setup(false);
  setup.Open("pageSetup").Attr("paperSize", (long long)p.paperSize).Attr("scale", (long long)p.scale)
      .Attr("firstPageNumber", (long long)p.firstPageNumber).Attr("fitToWidth", (long long)p.fitToWidth)
      .Attr("fitToHeight", (long long)p.fitToHeight);
  if (p.order != PageOrder::kDownThenOver) setup.Attr("pageOrder", PageOrderToken(p.order));
  if (p.orientation != Orientation::kDefault) setup.Attr("orientation", OrientationToken(p.orientation));
  if (p.useFirstPageNumber) setup.Attr("useFirstPageNumber", "1");
  if (p.blackAndWhite) setup.Attr("blackAndWhite", "1");
  if (p.draft) setup.Attr("draft", "1");
  if (p.comments != PrintComments::kNone) setup.Attr("cellComments", PrintCommentsToken(p.comments));
  for (const PreservedElement& e : sheet_.preserved.elements) {
    // Here the xml field is the id of a kept relationship, not markup. It stays valid because kept
    // relationships are passed on in Write and ids_ skips their ids.
    if (e.name == kPageSetupRelationship) setup.Attr("r:id", e.xml);
  }
  Add("pageSetup", setup.Finish());
  bool texts = !(p.oddHeader.empty() && p.oddFooter.empty() && p.evenHeader.empty() && p.evenFooter.empty() &&
                 p.firstHeader.empty() && p.firstFooter.empty());
  // The flags count on their own: a sheet set to differ on the first page keeps that setting even
  // with no header or footer text.
  if (texts || p.differentOddEven || p.differentFirst) {
    XmlWriter xml(false);
    xml.Open("headerFooter");
    if (p.differentOddEven) xml.Attr("differentOddEven", "1");
    if (p.differentFirst) xml.Attr("differentFirst", "1");
    auto text = [&](const char* name, const std::string& value) {
      if (!value.empty()) xml.Open(name).Text(value).Close();
    };
    // The schema fixes this order: odd, even, first, with header before footer.
    text("oddHeader", p.oddHeader);
    text("oddFooter", p.oddFooter);
    text("evenHeader", p.evenHeader);
    text("evenFooter", p.evenFooter);
    text("firstHeader", p.firstHeader);
    text("firstFooter", p.firstFooter);
    Add("headerFooter", xml.Finish());
  }
}

void WorksheetWriter::WriteDrawings() {
  // Charts and kept drawing content share one drawing part, as a worksheet can refer to only one.
  if (!sheet_.charts.empty() || !sheet_.preservedDrawing.elements.empty()) {
    std::string drawing = WriteDrawingPart(ctx_, sheet_, false);
    std::string id = ids_.Next();
    rels_.push_back({id, rel::kDrawing, RelativeTarget(part_, drawing), false});
    Add("drawing", XmlWriter(false).Open("drawing").Attr("r:id", id).Finish());
  }
  if (!sheet_.comments.empty()) {
    auto [comments, vml] = WriteCommentsParts(ctx_, sheet_, index_);
    // No element in the sheet names this id; readers find the comments part by its relationship
    // type. Only the legacy drawing below is referred to by id.
    rels_.push_back({ids_.Next(), rel::kComments, RelativeTarget(part_, comments), false});
    std::string id = ids_.Next();
    rels_.push_back({id, rel::kVmlDrawing, RelativeTarget(part_, vml), false});
    Add("legacyDrawing", XmlWriter(false).Open("legacyDrawing").Attr("r:id", id).Finish());
  }
}

}  // namespace

void WriteWorksheetPart(WriteContext& ctx, const Sheet& sheet, const std::string& part, size_t sheetIndex) {
  WorksheetWriter(ctx, sheet, part, sheetIndex).Write();
}

}  // namespace tabrix::excel
