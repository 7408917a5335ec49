// Tables as sheets. Columns, rows and cells may repeat; empty repeats (the filler up to the
// last row and column) take no room, and a repeat past the sheet's edge is cut at the edge.
#include "platform/excel/ods/ods_table_reader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/excel/ods/ods_chart_reader.h"
#include "platform/excel/ods/ods_formula.h"
#include "platform/excel/ods/ods_values.h"
#include "platform/excel/xlsx/file_error.h"

namespace tabrix::excel::ods {
namespace {

// Repeats longer than this are filler: they give the sheet's defaults, not entries of their own.
constexpr uint32_t kMaxStoredRepeat = 1024;
constexpr size_t kMaxCharts = 1024;  // charts in one document
// A column of 70 points gets the width 10. The table writer multiplies by a constant of its own
// with the same value, so the two have to change together or widths drift on a round trip.
constexpr double kPointsPerWidthUnit =
    7;  // column width in points for one unit of the model's width

// A missing attribute gives 1, and zero or less is raised to 1, so a cursor moved by the result
// goes forward. The upper limit is kMaxRows for columns as well; the callers cut the sum at the
// column limit themselves.
uint32_t Repeat(const pugi::xml_node& node, const char* attribute) {
  long long count = node.attribute(attribute).as_llong(1);
  return uint32_t(std::clamp<long long>(count, 1, kMaxRows));
}

// Rows and columns hidden by a filter count as hidden just like collapsed ones. Without the
// attribute the text is empty and the row or column stays visible.
bool Collapsed(const pugi::xml_node& node) {
  std::string_view v = node.attribute("table:visibility").as_string();
  return v == "collapse" || v == "filter";
}

// Walks the content in document order and calls itself for nested elements, so text inside spans
// and links lands in its place. Comments are passed over because ReadCell reads them separately;
// otherwise their words would show up in the cell's text.
void AppendText(const pugi::xml_node& node, std::string& out,
                std::vector<std::pair<std::string, std::string>>& links) {
  out += node.value();  // the text of an element with nothing else in it is kept as its value
  for (pugi::xml_node n : node.children()) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
      out += n.value();
      continue;
    }
    std::string_view name = n.name();
    // Without a count the element stands for one space. The limit of 1000 keeps a huge count from
    // blowing up the string.
    if (name == "text:s")
      out += std::string(size_t(std::clamp(n.attribute("text:c").as_int(1), 1, 1000)), ' ');
    else if (name == "text:tab")
      out += '\t';
    else if (name == "text:line-break")
      out += '\n';
    else if (name == "office:annotation")
      continue;
    else {
      // Where the nested text begins, so that a link's display text is just what its own content
      // added. With "See " already in out, start is 4 and a link around "here" is recorded with
      // "here".
      size_t start = out.size();
      AppendText(n, out, links);
      if (name == "text:a")
        links.push_back({n.attribute("xlink:href").as_string(), out.substr(start)});
    }
  }
}

// The paragraphs of a cell or comment, one line each.
std::string ParagraphsText(const pugi::xml_node& node,
                           std::vector<std::pair<std::string, std::string>>& links) {
  std::string text;
  // A flag rather than a test for empty text, since the first paragraph may itself be empty:
  // paragraphs "" and "b" have to give "\nb".
  bool first = true;
  for (pugi::xml_node p : node.children("text:p")) {
    if (!first) text += '\n';
    first = false;
    AppendText(p, text, links);
  }
  return text;
}

// "Sheet1.A1:Sheet1.E20" or "$'My Sheet'.$A$1:.$E$20" as "Sheet1!$A$1:$E$20".
std::string AbsoluteRange(const std::string& range) {
  // The range is wrapped as a formula reference so that FormulaFromOds does the translation. A
  // range it can't translate comes back as an empty string, which ReadPrintNames leaves out.
  std::optional<std::string> a1 = FormulaFromOds("=[" + range + "]");
  if (!a1) return {};
  std::string out;
  // The last '!' ends the sheet prefix; a quoted sheet name may hold one itself. The prefix is
  // copied untouched, so digits or '$' in the name are not taken for parts of a reference.
  size_t bang = a1->rfind('!');
  std::string refs = bang == std::string::npos ? *a1 : a1->substr(bang + 1);
  out = bang == std::string::npos ? "" : a1->substr(0, bang + 1);
  // Existing '$' signs are dropped and set anew before the column letters and before the first
  // digit of the row. For "A1:E20" the colon resets the flag, which is what gives the second row
  // its '$': "$A$1:$E$20".
  bool inDigits = false;
  for (char c : refs) {
    bool digit = c >= '0' && c <= '9';
    if (c == '$') continue;
    if (c == ':')
      inDigits = false;
    else if (!digit && (out.empty() || out.back() == '!' || out.back() == ':'))
      out += '$';
    else if (digit && !inDigits)
      out += '$', inDigits = true;
    out += c;
  }
  return out;
}

constexpr uint32_t kLinkColour = 0x0000FF;

// The text style of a span that holds all of a cell's one paragraph; empty when there is none.
std::string WholeCellSpan(const pugi::xml_node& cell) {
  // A second paragraph, or a node beside the span, means the span formats only part of the cell,
  // and then the cell style alone decides. Plain text as the only child fails the name test too,
  // as pugixml gives text nodes an empty name.
  pugi::xml_node p = cell.child("text:p");
  if (!p || p.next_sibling("text:p")) return {};
  pugi::xml_node only = p.first_child();
  if (!only || only.next_sibling() || std::strcmp(only.name(), "text:span") != 0) return {};
  return only.attribute("text:style-name").as_string();
}

// Reads one table in a single pass over its children, with two cursors for the next row and
// column. Column elements must come before the rows, because StyleOf looks up the cell styles that
// ReadColumn has left in columnStyles_. What depends on the whole table, the formats of merged
// areas and the print names, waits until all children are read.
class TableReader {
 public:
  TableReader(const pugi::xml_node& table, Sheet& sheet, ReadContext& ctx)
      : table_(table), sheet_(sheet), ctx_(ctx) {}
  void Read();

 private:
  void ReadTableStyle();
  void ReadChildren(const pugi::xml_node& parent);
  void ReadColumn(const pugi::xml_node& column, bool header);
  void ReadRow(const pugi::xml_node& row, bool header);
  void ReadCells(const pugi::xml_node& row, uint32_t rowNumber, uint32_t rowRepeat);
  void ReadCell(const pugi::xml_node& cell, CellRef ref, const std::string& style);
  void ReadValue(const pugi::xml_node& cell, CellRef ref, Cell& target);
  void ReadPrintNames();
  void ReadFrame(const pugi::xml_node& frame, std::optional<CellRef> cell);
  void FormatMergedCells();
  std::string StyleOf(const pugi::xml_node& cell, uint32_t col) const;

  const pugi::xml_node& table_;
  Sheet& sheet_;
  ReadContext& ctx_;
  // Both count from 1 and may come to rest one past the sheet's limit, which means that the sheet
  // is full.
  uint32_t nextRow_ = 1, nextCol_ = 1;
  std::map<uint32_t, std::string>
      columnStyles_;  // default cell style of a column, when not Default
  // Styles of covered cells, which change the format their merged area gives them.
  std::map<CellRef, std::string> coveredStyles_;
  // First and last header row or column, inclusive; a first of 0 means that there are none.
  std::pair<uint32_t, uint32_t> headerRows_{0, 0}, headerColumns_{0, 0};
};

// The order matters: FormatMergedCells needs the merges and covered styles gathered from the rows,
// and ReadPrintNames needs the header bounds.
void TableReader::Read() {
  ReadTableStyle();
  ReadChildren(table_);
  FormatMergedCells();
  ReadPrintNames();
}

// The cells a merged area covers take the format of its first cell, as merging gives them.
void TableReader::FormatMergedCells() {
  for (const Area& area : sheet_.merges) {
    const Cell* anchor = sheet_.cells.Find(area.first);
    // An anchor with format 0 has nothing to hand on. Areas of more than 1024 cells are passed
    // over because the loop below creates an entry for each covered cell.
    if (anchor == nullptr || anchor->style == 0 || area.CellCount() > kMaxStoredRepeat) continue;
    // Copied out before the loop, so that nothing depends on the anchor pointer once Ensure has
    // added cells.
    uint32_t style = anchor->style;
    for (uint32_t r = area.first.row; r <= area.last.row; ++r) {
      for (uint32_t c = area.first.col; c <= area.last.col; ++c) {
        if (r == area.first.row && c == area.first.col) continue;
        Cell& cell = sheet_.cells.Ensure({r, c});
        // A covered cell with a style of its own, or one from its column, gets that style's
        // properties on top of the anchor's format; the others share the anchor's index.
        auto own = coveredStyles_.find({r, c});
        cell.style = own == coveredStyles_.end()
                         ? style
                         : ctx_.book.styles.Intern(
                               ctx_.styles.WithCellStyle(ctx_.book.styles.At(style), own->second));
      }
    }
  }
}

void TableReader::ReadTableStyle() {
  // For an unknown style Find gives an empty node, and pugixml answers lookups on it with the
  // defaults, so such a table stays visible.
  pugi::xml_node style =
      ctx_.styles.Find(table_.attribute("table:style-name").as_string(), "table");
  if (!style.child("style:table-properties").attribute("table:display").as_bool(true)) {
    sheet_.visibility = SheetVisibility::kHidden;
  }
  sheet_.pageSetup = ctx_.pages.SetupOf(style.attribute("style:master-page-name").as_string());
}

void TableReader::ReadChildren(const pugi::xml_node& parent) {
  for (pugi::xml_node n : parent.children()) {
    std::string_view name = n.name();
    if (name == "table:table-column")
      ReadColumn(n, false);
    else if (name == "table:table-header-columns") {
      // The cursor before and after the block gives its bounds: from 1, a header column repeated
      // twice moves it to 3 and the bounds are 1 and 2. A block that moves nothing leaves the
      // bounds alone, and a later block replaces an earlier one.
      uint32_t first = nextCol_;
      for (pugi::xml_node c : n.children("table:table-column")) ReadColumn(c, true);
      if (nextCol_ > first) headerColumns_ = {first, nextCol_ - 1};
    } else if (name == "table:table-row")
      ReadRow(n, false);
    else if (name == "table:table-header-rows") {
      uint32_t first = nextRow_;
      for (pugi::xml_node r : n.children("table:table-row")) ReadRow(r, true);
      if (nextRow_ > first) headerRows_ = {first, nextRow_ - 1};
    } else if (name == "table:shapes") {
      for (pugi::xml_node frame : n.children("draw:frame")) ReadFrame(frame, std::nullopt);
    } else if (name == "table:table-columns" || name == "table:table-column-group" ||
               name == "table:table-rows" || name == "table:table-row-group") {
      // Groups only wrap more of the same elements, so they are read with the same cursors, and
      // headers inside them are found too.
      ReadChildren(n);
    }
  }
}

void TableReader::ReadColumn(const pugi::xml_node& column, bool) {
  uint32_t repeat = Repeat(column, "table:number-columns-repeated");
  uint32_t first = nextCol_;
  // Added in 64 bits and cut at one past the last column, so columns beyond the edge leave the
  // loop below with nothing to do.
  nextCol_ = uint32_t(std::min<uint64_t>(uint64_t(nextCol_) + repeat, kMaxColumns + 1));
  pugi::xml_node style =
      ctx_.styles.Find(column.attribute("table:style-name").as_string(), "table-column");
  std::optional<double> points = LengthPoints(
      style.child("style:table-column-properties").attribute("style:column-width").as_string());
  bool hidden = Collapsed(column);
  std::string cellStyle = column.attribute("table:default-cell-style-name").as_string();
  // A visible run of 1025 columns or more only sets the sheet's default width, and its cell style
  // is not recorded. A hidden run gets entries whatever its length, since the sheet default
  // carries only a width.
  if (repeat > kMaxStoredRepeat && !hidden) {
    if (points) sheet_.defaultColumnWidth = *points / kPointsPerWidthUnit;
    return;
  }
  for (uint32_t col = first; col < nextCol_; ++col) {
    ColumnInfo& info = sheet_.columns[col];
    if (points) info.width = *points / kPointsPerWidthUnit, info.customWidth = true;
    info.hidden = hidden;
    if (!cellStyle.empty() && cellStyle != "Default") columnStyles_[col] = cellStyle;
  }
}

void TableReader::ReadRow(const pugi::xml_node& row, bool) {
  uint32_t repeat = Repeat(row, "table:number-rows-repeated");
  uint32_t first = nextRow_;
  // Once the last row is taken, further rows are dropped together with their cells.
  if (first > kMaxRows) return;
  nextRow_ = uint32_t(std::min<uint64_t>(uint64_t(nextRow_) + repeat, kMaxRows + 1));
  pugi::xml_node style =
      ctx_.styles.Find(row.attribute("table:style-name").as_string(), "table-row");
  pugi::xml_node props = style.child("style:table-row-properties");
  std::optional<double> points = LengthPoints(props.attribute("style:row-height").as_string());
  // The attribute counts as true when missing, so a height is custom only if the style says
  // outright that it isn't the optimal one.
  bool custom = !props.attribute("style:use-optimal-row-height").as_bool(true);
  bool hidden = Collapsed(row);
  // A long visible run gets no row entries, and a long hidden one gets them for its first 1024
  // rows only.
  if (repeat <= kMaxStoredRepeat || hidden) {
    for (uint32_t r = first; r < std::min(nextRow_, first + kMaxStoredRepeat); ++r) {
      RowInfo& info = sheet_.rows[r];
      if (points) info.height = WholeTwips(*points);
      info.customHeight = custom && points.has_value();
      info.hidden = hidden;
    }
  }
  // Passes the number of rows really taken rather than the repeat in the file, so the cells of a
  // cut run stay within the sheet.
  ReadCells(row, first, nextRow_ - first);
}

std::string TableReader::StyleOf(const pugi::xml_node& cell, uint32_t col) const {
  // The attribute's presence decides: even an empty name on the cell keeps the column's default
  // style from applying.
  if (pugi::xml_attribute own = cell.attribute("table:style-name")) return own.value();
  auto column = columnStyles_.find(col);
  return column == columnStyles_.end() ? std::string() : column->second;
}

void TableReader::ReadCells(const pugi::xml_node& row, uint32_t rowNumber, uint32_t rowRepeat) {
  uint32_t col = 1;
  for (pugi::xml_node cell : row.children()) {
    std::string_view name = cell.name();
    if (name != "table:table-cell" && name != "table:covered-table-cell") continue;
    uint32_t repeat = Repeat(cell, "table:number-columns-repeated");
    // Any of these makes the cell worth storing at every repeat. A cell with none of them is kept
    // for its style alone, if at all.
    bool content = cell.attribute("office:value-type") || cell.attribute("table:formula") ||
                   cell.child("text:p") || cell.child("office:annotation");
    for (pugi::xml_node frame : cell.children("draw:frame")) ReadFrame(frame, CellRef{rowNumber, col});
    std::string style = StyleOf(cell, col);
    bool styled = !style.empty() && ctx_.FormatIndex(style) != 0;
    // For a cell with nothing but a style the whole block counts, columns times rows: 4 columns
    // over 256 rows make 1024 and are stored, over 257 rows they are filler.
    bool stored = content || (styled && uint64_t(repeat) * rowRepeat <= kMaxStoredRepeat);
    // Only stored cells past the edge are an error. Filler commonly runs up to the edge or over it
    // and is simply cut when col moves on.
    if (stored && (col > kMaxColumns || uint64_t(col) + repeat - 1 > kMaxColumns)) {
      throw FileError(FileErrorKind::kCorrupt,
                      "table " + sheet_.Name() + ": a cell lies beyond the last column");
    }
    if (stored) {
      // Checked before the loops, so that a single cell with an enormous repeat is refused before
      // any of its copies is created.
      if (content && uint64_t(repeat) * rowRepeat > ctx_.maxCells) {
        throw FileError(FileErrorKind::kTooLarge,
                        "table " + sheet_.Name() + " repeats a cell too often");
      }
      for (uint32_t r = rowNumber; r < rowNumber + rowRepeat; ++r) {
        for (uint32_t c = col; c < col + repeat; ++c) {
          ReadCell(cell, {r, c}, style);
          if (name == "table:covered-table-cell" && !style.empty()) coveredStyles_[{r, c}] = style;
        }
      }
    }
    long long across = cell.attribute("table:number-columns-spanned").as_llong(1);
    long long down = cell.attribute("table:number-rows-spanned").as_llong(1);
    // The end is inclusive, so a cell in row 3 spanning 2 rows ends in row 4. Clamping keeps the
    // area at least one cell in size and inside the sheet.
    if ((across > 1 || down > 1) && name == "table:table-cell") {
      Area area{{rowNumber, col},
                {uint32_t(std::clamp<long long>(rowNumber + down - 1, rowNumber, kMaxRows)),
                 uint32_t(std::clamp<long long>(col + across - 1, col, kMaxColumns))}};
      sheet_.Merge(area);
    }
    col = uint32_t(std::min<uint64_t>(uint64_t(col) + repeat, kMaxColumns + 1));
  }
}

void TableReader::ReadCell(const pugi::xml_node& cell, CellRef ref, const std::string& style) {
  // The count runs on over all tables that share the context, so the limit holds for the workbook
  // and not for each sheet.
  if (++ctx_.cells > ctx_.maxCells)
    throw FileError(FileErrorKind::kTooLarge, "the workbook holds too many cells");
  Cell& target = sheet_.cells.Ensure(ref);
  target.style = style.empty() ? 0 : ctx_.FormatIndex(style);
  // Formats build up in order: the cell style, then a span over the whole text, and last the link
  // colour, which is added only if the first two left the font colour automatic.
  if (std::string span = WholeCellSpan(cell); !span.empty())
    target.style = ctx_.TextFormatIndex(target.style, span);
  ReadValue(cell, ref, target);
  if (cell.child("text:p").child("text:a") &&
      ctx_.book.styles.At(target.style).font.colour.automatic) {
    CellFormat linked = ctx_.book.styles.At(target.style);
    linked.font.colour = Colour::Rgb(kLinkColour);  // a link's text shows in the link colour
    target.style = ctx_.book.styles.Intern(linked);
  }
  if (pugi::xml_node note = cell.child("office:annotation")) {
    // AppendText needs somewhere to put links; those found in a comment are dropped, as they must
    // not become hyperlinks of the cell.
    std::vector<std::pair<std::string, std::string>> ignored;
    Comment comment;
    comment.author = note.child("dc:creator").text().get();
    comment.text = ParagraphsText(note, ignored);
    comment.visible = note.attribute("office:display").as_bool(false);
    sheet_.comments[ref] = std::move(comment);
  }
}

void TableReader::ReadValue(const pugi::xml_node& cell, CellRef ref, Cell& target) {
  std::vector<std::pair<std::string, std::string>> links;
  std::string text = ParagraphsText(cell, links);
  std::string_view type = cell.attribute("office:value-type").as_string();
  std::string_view calcType = cell.attribute("calcext:value-type").as_string();
  // Tested first, because an error cell is also typed as a string, and the table writer gives it
  // an empty office:string-value. Further down it would be read as an empty text.
  if (calcType == "error" && text.starts_with("#")) {
    target.value = CellValue::Error(text);
  } else if (type == "float" || type == "percentage" || type == "currency") {
    target.value = CellValue::Number(cell.attribute("office:value").as_double(0));
  } else if (type == "date") {
    // A bad date makes the whole file unusable, while an unreadable time below just becomes 0.
    std::optional<double> serial = DateSerial(cell.attribute("office:date-value").as_string());
    if (!serial)
      throw FileError(FileErrorKind::kCorrupt,
                      "table " + sheet_.Name() + ": a date that is not a date");
    // The 1904 date system starts 1462 days later: 1 January 1904 is serial 1462 in the 1900
    // system and 0 here.
    target.value = CellValue::Number(ctx_.book.date1904 ? *serial - 1462 : *serial);
  } else if (type == "time") {
    target.value = CellValue::Number(
        DurationDays(cell.attribute("office:time-value").as_string()).value_or(0));
  } else if (type == "boolean") {
    target.value = CellValue::Bool(cell.attribute("office:boolean-value").as_bool(false));
  } else if (pugi::xml_attribute s = cell.attribute("office:string-value")) {
    // The attribute goes before the paragraphs, which hold only the displayed text.
    target.value = CellValue::String(s.value());
  } else if (type == "string" || !text.empty()) {
    target.value = CellValue::String(text);
  }
  if (pugi::xml_attribute f = cell.attribute("table:formula")) {
    // A formula that can't be translated is left out, and the cell keeps the value read above.
    if (std::optional<std::string> formula = FormulaFromOds(f.value())) target.SetFormula(*formula);
  }
  for (const auto& [href, display] : links) {
    Hyperlink link;
    link.ref = {ref, ref};
    // A leading '#' marks a place inside the document. If it doesn't translate as a reference, the
    // text after the '#' is kept as it is.
    if (href.starts_with("#"))
      link.location = FormulaFromOds("=[" + href.substr(1) + "]").value_or(href.substr(1));
    else
      link.target = href;
    link.display = display;
    sheet_.hyperlinks.push_back(std::move(link));
  }
}

// A frame holding a chart object; other frames (pictures, shapes) are left alone.
void TableReader::ReadFrame(const pugi::xml_node& frame, std::optional<CellRef> cell) {
  pugi::xml_node object = frame.child("draw:object");
  if (!object) return;
  pugi::xml_node document = object.child("office:document");
  // Content inside the object itself goes first; the lookup by link is tried only when there is
  // none and the context has a lookup function.
  if (!document && ctx_.objectDocument) document = ctx_.objectDocument(object.attribute("xlink:href").as_string());
  if (!document) return;
  std::optional<Chart> chart = ReadChart(frame, document, cell);
  if (!chart) return;
  // Counted only once a chart has really been read, over all tables. Named charts count as well,
  // so an unnamed third chart is called "Object 3" even if the first two have names.
  if (++ctx_.charts > kMaxCharts) throw FileError(FileErrorKind::kTooLarge, "the document holds too many charts");
  // Objects without a name of their own are numbered in the document's order.
  if (chart->name.empty()) chart->name = "Object " + std::to_string(ctx_.charts);
  sheet_.charts.push_back(std::move(*chart));
}

void TableReader::ReadPrintNames() {
  std::string area;
  for (const std::string& one : SplitRangeList(table_.attribute("table:print-ranges").as_string())) {
    std::string absolute = AbsoluteRange(one);
    if (!absolute.empty()) area += (area.empty() ? "" : ",") + absolute;
  }
  if (!area.empty()) ctx_.book.SetName(kPrintAreaName, sheet_.Id(), area);
  std::string sheet = QuoteSheetName(sheet_.Name()) + "!";
  std::string titles;
  // Column letters are base 26 without a zero, hence the col - 1: for 28, 27 % 26 gives 'B' and 27
  // / 26 leaves 1, which puts 'A' in front: "AB".
  auto letters = [](uint32_t col) {
    std::string s;
    for (; col > 0; col = (col - 1) / 26) s.insert(s.begin(), char('A' + (col - 1) % 26));
    return s;
  };
  if (headerColumns_.first > 0) {
    titles = sheet + "$" + letters(headerColumns_.first) + ":$" + letters(headerColumns_.second);
  }
  if (headerRows_.first > 0) {
    // Columns come first and rows after a comma, each with its sheet prefix, as in
    // "Sheet1!$A:$B,Sheet1!$2:$3".
    titles += (titles.empty() ? "" : ",") + sheet + "$" + std::to_string(headerRows_.first) + ":$" +
              std::to_string(headerRows_.second);
  }
  if (!titles.empty()) ctx_.book.SetName(kPrintTitlesName, sheet_.Id(), titles);
}

}  // namespace

// The key holds the base format as well as the text style, because the same span style gives
// different results on different cell formats.
uint32_t ReadContext::TextFormatIndex(uint32_t format, const std::string& textStyle) {
  auto key = std::make_pair(format, textStyle);
  auto known = textFormats.find(key);
  if (known != textFormats.end()) return known->second;
  uint32_t index = book.styles.Intern(styles.WithTextStyle(book.styles.At(format), textStyle));
  textFormats.emplace(key, index);
  return index;
}

// Cached by name, so the style's parents are worked through once per document and not for every
// cell that uses it.
uint32_t ReadContext::FormatIndex(const std::string& styleName) {
  auto known = formats.find(styleName);
  if (known != formats.end()) return known->second;
  uint32_t index = book.styles.Intern(styles.CellFormatOf(styleName));
  formats.emplace(styleName, index);
  return index;
}

void ReadTable(const pugi::xml_node& table, Sheet& sheet, ReadContext& ctx) {
  TableReader(table, sheet, ctx).Read();
}

}  // namespace tabrix::excel::ods
