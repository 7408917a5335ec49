// Tables from sheets. Runs of equal columns and of empty rows are written once with a repeat;
// every stored cell names its style, so that a column's default style applies to none of them.
#include "platform/excel/ods/ods_table_writer.h"

#include <algorithm>
#include <optional>
#include <set>

#include "platform/excel/ods/ods_formula.h"

namespace tabrix::excel::ods {
namespace {

constexpr double kPointsPerWidthUnit = 7;  // column width in points for one unit of the model's width

// Both ends are inclusive and count from 1.
struct Span {
  uint32_t first = 0, last = 0;  // 0 when none
};

// "$2:$3" (rows) or "$A:$B" (columns), after any sheet prefix, as 1-based bounds.
Span TitleSpan(const std::string& titles, bool rows) {
  if (titles.empty()) return {};
  // For "Sheet1!$A:$C" this leaves "$A:$C"; the parts lose their '$' and, given a row as "A1" and
  // "C1", parse to the columns 1 and 3.
  std::string text = titles.substr(titles.rfind('!') == std::string::npos ? 0 : titles.rfind('!') + 1);
  size_t colon = text.find(':');
  auto bound = [rows](std::string part) -> uint32_t {
    part.erase(std::remove(part.begin(), part.end(), '$'), part.end());
    if (part.empty()) return 0;
    if (rows) return uint32_t(std::strtoul(part.c_str(), nullptr, 10));
    std::optional<CellRef> ref = ParseCellRef(part + "1");
    return ref ? ref->col : 0;
  };
  uint32_t first = bound(text.substr(0, colon));
  uint32_t last = colon == std::string::npos ? first : bound(text.substr(colon + 1));
  // Text that isn't a number or a column gives 0, so unreadable titles, like reversed ones, count
  // as none. Without a colon the one bound serves as both ends.
  if (first == 0 || last < first) return {};
  return {first, last};
}

// The OpenDocument print ranges of a print area ("Sheet1!$A$1:$E$20,Sheet1!$G$1:$H$2").
std::string PrintRanges(const Workbook& book, const Sheet& sheet) {
  const DefinedName* name = book.FindName(kPrintAreaName, sheet.Id());
  if (name == nullptr) return {};
  std::string ranges;
  size_t start = 0;
  while (start <= name->formula.size()) {
    size_t comma = name->formula.find(',', start);
    std::string one = name->formula.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!one.empty()) {
      // A part without a sheet gets this sheet's name, so each range in the list stands by itself.
      // The parts are separated by commas in the name and by spaces in OpenDocument.
      if (one.find('!') == std::string::npos) one = QuoteSheetName(sheet.Name()) + "!" + one;
      ranges += (ranges.empty() ? "" : " ") + ReferenceToOds(one);
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return ranges;
}

// Text as paragraphs: a line each, runs of spaces and tabs as their elements.
void WriteParagraphs(XmlWriter& xml, const std::string& text, const Hyperlink* link) {
  size_t start = 0;
  bool first = true;
  // Runs at least once, so even an empty text gives one paragraph, which a link without text
  // needs. It mirrors the table reader, which joins paragraphs with '\n'.
  while (true) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    xml.Open("text:p");
    if (link && first) {
      // Without a target the link points into the document and becomes '#' with the translated
      // reference; with one, a location is appended as its fragment. Only the first paragraph is
      // wrapped in the link.
      std::string href = link->target.empty() ? "#" + ReferenceToOds(link->location)
                                              : link->target + (link->location.empty() ? "" : "#" + link->location);
      if (link->target.empty() && link->location.empty()) href = "#";
      xml.Open("text:a").Attr("xlink:href", href).Attr("xlink:type", "simple");
    }
    std::string plain;
    for (size_t i = 0; i < line.size(); ++i) {
      char c = line[i];
      // Length of the run of spaces starting here. OpenDocument collapses white space, so runs and
      // spaces at either end of a line need an element, while a single space between words stays
      // text: "a  b" becomes "a", a text:s of 2, and "b".
      size_t spaces = 0;
      while (c == ' ' && i + spaces < line.size() && line[i + spaces] == ' ') ++spaces;
      if (c == '\t') {
        // The text gathered so far has to go out before the element, or the two would change
        // places.
        if (!plain.empty()) xml.Text(plain), plain.clear();
        xml.Leaf("text:tab");
      } else if (spaces > 1 || (spaces == 1 && (i == 0 || i + 1 == line.size()))) {
        if (!plain.empty()) xml.Text(plain), plain.clear();
        xml.Open("text:s").Attr("text:c", (long long)spaces).Close();
        // One less than the run, because the loop adds the last step itself.
        i += spaces - 1;
      } else {
        plain += c;
      }
    }
    if (!plain.empty()) xml.Text(plain);
    if (link && first) xml.Close();
    xml.Close();
    first = false;
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

void WriteComment(XmlWriter& xml, const Comment& comment) {
  xml.Open("office:annotation").Attr("office:display", comment.visible ? "true" : "false");
  if (!comment.author.empty()) xml.Open("dc:creator").Text(comment.author).Close();
  WriteParagraphs(xml, comment.text, nullptr);
  xml.Close();
}

// Writes one sheet in two stages. Write first gathers links, merges, covered cells and the last
// row and column from the sheet, then puts out the columns and after them the rows, which rely on
// those sets. The maps hold pointers into the sheet, so it must not change meanwhile.
class TableWriter {
 public:
  TableWriter(XmlWriter& xml, const Workbook& book, const Sheet& sheet, StyleNames& styles, EmbeddedObjects& objects)
      : xml_(xml), book_(book), sheet_(sheet), styles_(styles), objects_(objects) {}
  void Write(const std::string& tableStyle);

 private:
  void WriteColumns();
  void WriteColumn(uint32_t col, uint32_t repeat);
  void WriteRows();
  void WriteEmptyRows(uint32_t repeat);
  void WriteRow(uint32_t row);
  void WriteCell(CellRef ref, const Cell* cell);
  void WriteValue(const Cell& cell);
  void WriteGap(uint32_t col, uint32_t count);
  bool SameColumn(uint32_t a, uint32_t b) const;
  bool HasCovered(uint32_t row) const {
    // Columns count from 1, so {row, 0} sorts before every covered cell of the row, and the first
    // one found tells whether the row has any.
    auto it = covered_.lower_bound({row, 0});
    return it != covered_.end() && it->row == row;
  }
  const ColumnInfo* Column(uint32_t col) const;

  XmlWriter& xml_;
  const Workbook& book_;
  const Sheet& sheet_;
  StyleNames& styles_;
  EmbeddedObjects& objects_;
  // Starting at 1, so that even an empty sheet gets one column and one row.
  uint32_t lastCol_ = 1, lastRow_ = 1;
  Span titleRows_, titleColumns_;
  std::map<CellRef, const Hyperlink*> links_;
  std::set<CellRef> covered_;
  std::map<CellRef, const Area*> anchors_;
  std::map<uint32_t, std::set<uint32_t>> extraCells_;  // row -> columns with a comment or link but no cell
};

void TableWriter::Write(const std::string& tableStyle) {
  // Keyed by the first cell of the link's range; where several links start in the same cell,
  // emplace keeps the first.
  for (const Hyperlink& link : sheet_.hyperlinks) links_.emplace(link.ref.first, &link);
  for (const Area& area : sheet_.merges) {
    anchors_[area.first] = &area;
    // Listing the covered cells of an area larger than 64 full rows would take too much room. Such
    // an area still gets its spans from anchors_, but neither adds covered cells nor moves the
    // last row and column.
    if (area.CellCount() > uint64_t(kMaxColumns) * 64) continue;
    for (uint32_t r = area.first.row; r <= area.last.row; ++r)
      for (uint32_t c = area.first.col; c <= area.last.col; ++c)
        if (r != area.first.row || c != area.first.col) covered_.insert({r, c});
    lastRow_ = std::max(lastRow_, area.last.row);
    lastCol_ = std::max(lastCol_, area.last.col);
  }
  if (std::optional<Area> bounds = sheet_.cells.Bounds()) {
    lastRow_ = std::max(lastRow_, bounds->last.row);
    lastCol_ = std::max(lastCol_, bounds->last.col);
  }
  auto extra = [this](CellRef ref) {
    // A cell that is stored anyway is found through the sheet, so only the others are noted; the
    // bounds grow for both.
    if (sheet_.cells.Find(ref) == nullptr) extraCells_[ref.row].insert(ref.col);
    lastRow_ = std::max(lastRow_, ref.row);
    lastCol_ = std::max(lastCol_, ref.col);
  };
  for (const auto& [ref, comment] : sheet_.comments) extra(ref);
  for (const auto& [ref, link] : links_) extra(ref);
  if (!sheet_.columns.empty()) lastCol_ = std::max(lastCol_, sheet_.columns.rbegin()->first);
  if (!sheet_.rows.empty()) lastRow_ = std::max(lastRow_, sheet_.rows.rbegin()->first);
  titleRows_ = TitleSpan(PrintTitleRows(book_, sheet_), true);
  titleColumns_ = TitleSpan(PrintTitleColumns(book_, sheet_), false);
  // The written part has to reach the end of the titles, because the header element is closed at
  // the last title row or column. With titles 2 to 5 and data ending in row 3, the loop would
  // otherwise stop with it still open.
  lastRow_ = std::max(lastRow_, titleRows_.last);
  lastCol_ = std::max(lastCol_, titleColumns_.last);

  xml_.Open("table:table").Attr("table:name", sheet_.Name()).Attr("table:style-name", tableStyle);
  if (std::string ranges = PrintRanges(book_, sheet_); !ranges.empty()) xml_.Attr("table:print-ranges", ranges);
  WriteChartFrames(xml_, sheet_, objects_);
  WriteColumns();
  WriteRows();
  xml_.Close();
}

const ColumnInfo* TableWriter::Column(uint32_t col) const {
  auto it = sheet_.columns.find(col);
  return it == sheet_.columns.end() ? nullptr : &it->second;
}

bool TableWriter::SameColumn(uint32_t a, uint32_t b) const {
  const ColumnInfo* x = Column(a);
  const ColumnInfo* y = Column(b);
  // A run must not cross the edge of the title columns, where the header element opens or closes.
  // The first title column also stays apart from the one after it.
  bool title = (a >= titleColumns_.first && a <= titleColumns_.last) ==
               (b >= titleColumns_.first && b <= titleColumns_.last);
  if (!title || (a == titleColumns_.first) != (b == titleColumns_.first)) return false;
  // A column without an entry equals only another one without. The fields compared next are those
  // WriteColumn puts out, so one element can stand for the whole run.
  if (!x || !y) return x == y;
  return x->width == y->width && x->hidden == y->hidden && x->style == y->style;
}

void TableWriter::WriteColumn(uint32_t col, uint32_t repeat) {
  xml_.Open("table:table-column");
  const ColumnInfo* info = Column(col);
  // A column without a width of its own takes the sheet's default; if that isn't set either, no
  // column style is named.
  double width = info && info->width > 0 ? info->width : sheet_.defaultColumnWidth;
  if (width > 0) xml_.Attr("table:style-name", styles_.ColumnStyle(width * kPointsPerWidthUnit));
  if (repeat > 1) xml_.Attr("table:number-columns-repeated", (long long)repeat);
  if (info && info->hidden) xml_.Attr("table:visibility", "collapse");
  xml_.Attr("table:default-cell-style-name", styles_.CellStyle(info ? info->style : 0));
  xml_.Close();
}

void TableWriter::WriteColumns() {
  for (uint32_t col = 1; col <= lastCol_;) {
    uint32_t end = col + 1;
    while (end <= lastCol_ && SameColumn(col, end)) ++end;
    // Runs break at the title bounds, so the first title column starts a run and the last one ends
    // a run, and these two tests can't miss them.
    if (col == titleColumns_.first) xml_.Open("table:table-header-columns");
    WriteColumn(col, end - col);
    if (end - 1 == titleColumns_.last) xml_.Close();
    col = end;
  }
  // The remaining columns go out as one repeat that carries the default width. The last column has
  // no entry of its own here, since lastCol_ covers all entries. When the run is longer than 1024,
  // the table reader turns it back into the sheet's default width.
  if (lastCol_ < kMaxColumns && sheet_.defaultColumnWidth > 0) WriteColumn(kMaxColumns, kMaxColumns - lastCol_);
}

void TableWriter::WriteGap(uint32_t col, uint32_t count) {
  // Two cells side by side leave no gap between them.
  if (count == 0) return;
  xml_.Open("table:table-cell");
  // A gap under a styled column stays unformatted, as it was; one repeat for the whole gap.
  bool styledColumn = false;
  for (auto c = sheet_.columns.lower_bound(col); c != sheet_.columns.end() && c->first < col + count; ++c)
    styledColumn = styledColumn || c->second.style != 0;
  // Without a style named here, the cells would take on the column's default style.
  if (styledColumn) xml_.Attr("table:style-name", "Default");
  if (count > 1) xml_.Attr("table:number-columns-repeated", (long long)count);
  xml_.Close();
}

void TableWriter::WriteEmptyRows(uint32_t repeat) {
  xml_.Open("table:table-row");
  if (repeat > 1) xml_.Attr("table:number-rows-repeated", (long long)repeat);
  WriteGap(1, lastCol_);
  xml_.Close();
}

void TableWriter::WriteRows() {
  auto plain = [this](uint32_t row) {
    // A row is plain when nothing at all has to be said about it. The first title row and the row
    // after the last are excluded, so that a run of plain rows can't cross the header's edges.
    return sheet_.cells.Rows().count(row) == 0 && sheet_.rows.count(row) == 0 && extraCells_.count(row) == 0 &&
           row != titleRows_.first && row != titleRows_.last + 1 && !HasCovered(row);
  };
  for (uint32_t row = 1; row <= lastRow_;) {
    if (row == titleRows_.first) xml_.Open("table:table-header-rows");
    if (plain(row)) {
      uint32_t end = row + 1;
      while (end <= lastRow_ && plain(end) && end != titleRows_.last + 1) ++end;
      WriteEmptyRows(end - row);
      // A run may end on the last title row and then has to close the header. With titles 2 to 4
      // and rows 3 and 4 empty, row 2 opens it and the repeat for 3 and 4 closes it.
      if (end - 1 == titleRows_.last) xml_.Close();
      row = end;
      continue;
    }
    WriteRow(row);
    if (row == titleRows_.last) xml_.Close();
    ++row;
  }
}

void TableWriter::WriteRow(uint32_t row) {
  xml_.Open("table:table-row");
  auto info = sheet_.rows.find(row);
  if (info != sheet_.rows.end()) {
    if (info->second.height > 0)
      xml_.Attr("table:style-name", styles_.RowStyle(info->second.height, info->second.customHeight));
    if (info->second.hidden) xml_.Attr("table:visibility", "collapse");
  }
  // Stored cells, cells with just a comment or link, and covered cells together; the set sorts
  // them and drops duplicates, so each column is written once.
  std::set<uint32_t> cols;
  auto stored = sheet_.cells.Rows().find(row);
  if (stored != sheet_.cells.Rows().end())
    for (const auto& [col, cell] : stored->second) cols.insert(col);
  if (auto extra = extraCells_.find(row); extra != extraCells_.end()) cols.insert(extra->second.begin(), extra->second.end());
  for (auto it = covered_.lower_bound({row, 0}); it != covered_.end() && it->row == row; ++it) cols.insert(it->col);
  uint32_t next = 1;
  for (uint32_t col : cols) {
    // Gaps and cells together fill the row up to lastCol_. With cells in columns 2 and 5 of 6: a
    // gap of 1, cell 2, a gap of 2, cell 5, a gap of 1.
    WriteGap(next, col - next);
    WriteCell({row, col}, sheet_.cells.Find({row, col}));
    next = col + 1;
  }
  if (next <= lastCol_) WriteGap(next, lastCol_ - next + 1);
  xml_.Close();
}

void TableWriter::WriteCell(CellRef ref, const Cell* cell) {
  bool covered = covered_.count(ref) > 0;
  xml_.Open(covered ? "table:covered-table-cell" : "table:table-cell");
  xml_.Attr("table:style-name", styles_.CellStyle(cell ? cell->style : 0));
  // Spans go on the first cell of an area, unless that cell is itself covered by another area.
  if (auto anchor = anchors_.find(ref); anchor != anchors_.end() && !covered) {
    const Area& area = *anchor->second;
    xml_.Attr("table:number-columns-spanned", (long long)(area.last.col - area.first.col + 1));
    xml_.Attr("table:number-rows-spanned", (long long)(area.last.row - area.first.row + 1));
  }
  // Adds attributes to the open element, so it has to come before the comment and the paragraphs,
  // which are child elements.
  if (cell) WriteValue(*cell);
  if (auto comment = sheet_.comments.find(ref); comment != sheet_.comments.end()) WriteComment(xml_, comment->second);
  auto link = links_.find(ref);
  const Hyperlink* hyperlink = link == links_.end() ? nullptr : link->second;
  const CellValue empty{};
  const CellValue& value = cell ? cell->value : empty;
  // Numbers and booleans are written as attributes only, without display text.
  std::string text = value.Kind() == ValueKind::kString || value.Kind() == ValueKind::kError ? value.AsText() : "";
  // A linked cell without text shows the link's display text or else its target. The paragraph
  // below is written even if both are empty, as the link would have no place otherwise.
  if (hyperlink && text.empty()) text = hyperlink->display.empty() ? hyperlink->target : hyperlink->display;
  if (!text.empty() || hyperlink) WriteParagraphs(xml_, text, hyperlink);
  xml_.Close();
}

void TableWriter::WriteValue(const Cell& cell) {
  if (cell.HasFormula()) xml_.Attr("table:formula", FormulaToOds(cell.Formula()));
  const CellValue& v = cell.value;
  switch (v.Kind()) {
    case ValueKind::kEmpty: break;
    case ValueKind::kNumber:
      xml_.Attr("office:value-type", "float").AttrNumber("office:value", v.AsNumber());
      xml_.Attr("calcext:value-type", "float");
      break;
    case ValueKind::kString:
      xml_.Attr("office:value-type", "string");
      // A formula's text result is also given as an attribute, which the table reader prefers to
      // the paragraphs.
      if (cell.HasFormula()) xml_.Attr("office:string-value", v.AsText());
      xml_.Attr("calcext:value-type", "string");
      break;
    case ValueKind::kBool:
      xml_.Attr("office:value-type", "boolean").Attr("office:boolean-value", v.AsBool() ? "true" : "false");
      xml_.Attr("calcext:value-type", "boolean");
      break;
    case ValueKind::kError:
      // Errors have no value type of their own in office:value-type, so they go out as an empty
      // string marked as an error in calcext. The error text itself comes from the paragraph that
      // WriteCell adds, and the table reader needs both the mark and that text to recognise it.
      xml_.Attr("office:value-type", "string").Attr("office:string-value", "");
      xml_.Attr("calcext:value-type", "error");
      break;
  }
}

}  // namespace

void WriteTable(XmlWriter& xml, const Workbook& book, const Sheet& sheet, const std::string& tableStyle,
                StyleNames& styles, EmbeddedObjects& objects) {
  TableWriter(xml, book, sheet, styles, objects).Write(tableStyle);
}

}  // namespace tabrix::excel::ods
