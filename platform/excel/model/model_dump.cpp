// Text dump of the workbook model.
#include "platform/excel/model/model_dump.h"

#include <cstdio>
#include <sstream>

namespace tabrix::excel {
namespace {

// Writes the model as text in a fixed order: a workbook line, the formats, the sheets, then
// defined names and the pieces kept from the file. DumpWorkbook owns the stream and passes it down
// through the Dump functions, which append to it, while Num, Hex and Quoted turn single values
// into comparable text. DumpFont, DumpEdge and DumpValue leave their last line open for the caller
// to finish; DumpFormat, DumpPage, DumpChart and DumpSheet end theirs.
std::string Num(double v) {
  char text[40];
  // Fifteen significant digits hide binary rounding noise: the sum 0.1 + 0.2 prints as 0.3, and
  // 15.0 prints as 15.
  std::snprintf(text, sizeof text, "%.15g", v);
  return text;
}

std::string Hex(const Colour& c) {
  // Tested first because rgb means nothing for an automatic colour; an explicit black prints as
  // #000000, so the two stay distinct.
  if (c.automatic) return "auto";
  char text[16];
  std::snprintf(text, sizeof text, "#%06X", c.rgb);
  return text;
}

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // Backslashes are escaped along with quotes, so a real line break stays distinct from a
    // backslash followed by the letter n, whose backslash is doubled.
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

// Adds no newline, since it is used both inside a format and at the end of a rich text run.
void DumpFont(std::ostream& out, const Font& f) {
  out << "font " << Quoted(f.name) << " " << Num(f.size) << (f.bold ? " bold" : "") << (f.italic ? " italic" : "")
      << (f.strike ? " strike" : "") << " u" << int(f.underline) << " pos" << int(f.position) << " " << Hex(f.colour)
      << " family" << f.family << " charset" << f.charset << " scheme" << Quoted(f.scheme);
}

// The leading space lets edges follow one another: a left edge of style 1 in the automatic colour
// adds " left=1:auto".
void DumpEdge(std::ostream& out, const char* name, const BorderEdge& e) {
  out << " " << name << "=" << int(e.style) << ":" << Hex(e.colour);
}

// The index is the number that StyleTable::Intern returns for the format, so equal formats at
// different positions in two tables give different dumps.
void DumpFormat(std::ostream& out, size_t index, const CellFormat& f) {
  out << "format " << index << " numfmt " << Quoted(f.numberFormat) << "\n  ";
  DumpFont(out, f.font);
  out << "\n  fill " << int(f.fill.pattern) << " " << Hex(f.fill.foreground) << " " << Hex(f.fill.background) << "\n  borders";
  DumpEdge(out, "left", f.borders.left);
  DumpEdge(out, "right", f.borders.right);
  DumpEdge(out, "top", f.borders.top);
  DumpEdge(out, "bottom", f.borders.bottom);
  DumpEdge(out, "diagonal", f.borders.diagonal);
  out << " up" << f.borders.diagonalUp << " down" << f.borders.diagonalDown;
  const Alignment& a = f.alignment;
  out << "\n  align h" << int(a.horizontal) << " v" << int(a.vertical) << " indent" << a.indent << " rot" << a.rotation
      << " wrap" << a.wrap << " shrink" << a.shrink << " locked" << f.protection.locked << " hidden" << f.protection.hidden
      << "\n";
}

// Rich text runs go on lines of their own below the value, so a formula that DumpSheet adds
// afterwards lands on the last run's line.
void DumpValue(std::ostream& out, const CellValue& v) {
  switch (v.Kind()) {
    case ValueKind::kEmpty: out << "empty"; break;
    case ValueKind::kNumber: out << "number " << Num(v.AsNumber()); break;
    case ValueKind::kString: out << "string " << Quoted(v.AsText()); break;
    case ValueKind::kBool: out << "bool " << (v.AsBool() ? "TRUE" : "FALSE"); break;
    case ValueKind::kError: out << "error " << v.AsText(); break;
  }
  for (const RichRun& run : v.Runs()) {
    out << "\n    run " << Quoted(run.text) << " ";
    // A run without a font of its own is kept apart from one that spells out the same font as the
    // cell.
    if (run.font) {
      DumpFont(out, *run.font);
    } else {
      out << "cell font";
    }
  }
}

void DumpPage(std::ostream& out, const PageSetup& p) {
  out << "  page margins " << Num(p.leftMargin) << " " << Num(p.rightMargin) << " " << Num(p.topMargin) << " "
      << Num(p.bottomMargin) << " header " << Num(p.headerMargin) << " footer " << Num(p.footerMargin) << "\n";
  // Scoped enums need the int cast to be streamed, and flags print as 0 or 1. The label "first"
  // appears twice, for the page number and for differentFirst. The two centring flags are printed
  // without a space, so "center 01" means vertically only.
  out << "  page orientation " << int(p.orientation) << " paper " << p.paperSize << " scale " << p.scale << " fit "
      << p.fitToPage << " " << p.fitToWidth << "x" << p.fitToHeight << " first " << p.firstPageNumber << " use "
      << p.useFirstPageNumber << " order " << int(p.order) << " bw " << p.blackAndWhite << " draft " << p.draft
      << " comments " << int(p.comments) << " grid " << p.gridLines << " headings " << p.headings << " center "
      << p.centerHorizontally << p.centerVertically << " oddeven " << p.differentOddEven << " first "
      << p.differentFirst << "\n";
  out << "  page header " << Quoted(p.oddHeader) << " footer " << Quoted(p.oddFooter) << " even " << Quoted(p.evenHeader)
      << " " << Quoted(p.evenFooter) << " first " << Quoted(p.firstHeader) << " " << Quoted(p.firstFooter) << "\n";
}

void DumpChart(std::ostream& out, const Chart& c) {
  const ChartAnchor& a = c.anchor;
  out << "  chart " << Quoted(c.name) << " title " << Quoted(c.title) << " kind " << int(c.kind) << " dir "
      << int(c.barDirection) << " grouping " << int(c.grouping) << " 3d " << c.threeD << " vary " << c.varyColors
      << " scatter " << Quoted(c.scatterStyle) << " radar " << Quoted(c.radarStyle) << " legend " << c.hasLegend
      << " deleted-title " << c.autoTitleDeleted << " plotby " << int(c.plotBy) << "\n";
  // The anchor's cell corners, offsets, position and size are all printed whatever its kind, so a
  // leftover value in an unused field also shows up as a difference.
  out << "    anchor " << int(a.kind) << " " << Quoted(a.editAs) << " from " << a.fromCol << "," << a.fromRow << "+"
      << a.fromColOffset << "," << a.fromRowOffset << " to " << a.toCol << "," << a.toRow << "+" << a.toColOffset << ","
      << a.toRowOffset << " at " << a.x << "," << a.y << " size " << a.width << "x" << a.height << "\n";
  for (size_t i = 0; i < c.series.size(); ++i) {
    out << "    series " << SeriesFormula(c.series[i], int(i + 1)) << "\n";
  }
}

// The label in what tells the owners apart, as the workbook, a sheet and its drawing each keep
// these three lists. Entries are written in vector order, so a mere reordering changes the dump.
void DumpPreserved(std::ostream& out, const char* what, const PreservedXml& p) {
  for (const auto& [name, value] : p.rootNamespaces) out << "  " << what << " namespace " << name << "=" << value << "\n";
  for (const PreservedElement& e : p.elements) out << "  " << what << " kept " << e.name << " " << Quoted(e.xml) << "\n";
  for (const PreservedRelationship& r : p.relationships) {
    out << "  " << what << " relationship " << r.id << " " << r.type << " " << Quoted(r.target) << (r.external ? " external" : "") << "\n";
  }
}

// The workbook is needed because print area and print titles are looked up among its defined
// names. The sheet's Id is not printed, so sheets that differ only in Id give the same text.
void DumpSheet(std::ostream& out, const Workbook& book, const Sheet& s) {
  out << "sheet " << Quoted(s.Name()) << (s.Kind() == SheetKind::kChartSheet ? " chartsheet" : " worksheet")
      << " visibility " << int(s.visibility) << " tab " << Quoted(s.tabColour);
  if (!s.codeName.empty()) out << " code " << Quoted(s.codeName);
  out << "\n";
  out << "  defaults width " << Num(s.defaultColumnWidth) << " base " << s.baseColumnWidth << " height "
      << Num(s.defaultRowHeight) << " rows-hidden " << s.defaultRowsHidden << "\n";
  // The map is walked in column order, so the order in which columns were set does not affect the
  // text.
  for (const auto& [col, c] : s.columns) {
    out << "  col " << ColumnLetters(col) << " width " << Num(c.width) << " custom " << c.customWidth << " hidden "
        << c.hidden << " style " << c.style << " outline " << c.outlineLevel << "\n";
  }
  for (const auto& [row, r] : s.rows) {
    // A dash means that the row has no style, which is a different state from style 0, the default
    // format.
    out << "  row " << row << " height " << Num(r.height) << " custom " << r.customHeight << " hidden " << r.hidden
        << " style " << (r.style ? std::to_string(*r.style) : "-") << " outline " << r.outlineLevel << "\n";
  }
  for (const auto& [row, cells] : s.cells.Rows()) {
    for (const auto& [col, cell] : cells) {
      out << "  " << Quoted(s.Name()) << "!" << FormatCellRef({row, col}) << " s=" << cell.style << " ";
      DumpValue(out, cell.value);
      if (cell.HasFormula()) out << " formula " << cell.Formula();
      if (!cell.ArrayRef().empty()) out << " array " << cell.ArrayRef();
      out << "\n";
    }
  }
  for (const Area& m : s.merges) out << "  merge " << FormatArea(m) << "\n";
  for (const auto& [ref, c] : s.comments) {
    out << "  comment " << FormatCellRef(ref) << " author " << Quoted(c.author) << " visible " << c.visible << " "
        << Quoted(c.text) << "\n";
  }
  for (const Hyperlink& h : s.hyperlinks) {
    out << "  hyperlink " << FormatArea(h.ref) << " target " << Quoted(h.target) << " location " << Quoted(h.location)
        << " tooltip " << Quoted(h.tooltip) << " display " << Quoted(h.display) << "\n";
  }
  for (const Chart& c : s.charts) DumpChart(out, c);
  DumpPage(out, s.pageSetup);
  out << "  print area " << Quoted(PrintArea(book, s)) << " rows " << Quoted(PrintTitleRows(book, s)) << " columns "
      << Quoted(PrintTitleColumns(book, s)) << "\n";
  DumpPreserved(out, "sheet", s.preserved);
  DumpPreserved(out, "drawing", s.preservedDrawing);
}

}  // namespace

std::string DumpWorkbook(const Workbook& book) {
  std::ostringstream out;
  out << "workbook date1904 " << book.date1904 << " active " << book.activeSheet << "\n";
  for (size_t i = 0; i < book.styles.Size(); ++i) DumpFormat(out, i, book.styles.At(i));
  for (size_t i = 0; i < book.SheetCount(); ++i) DumpSheet(out, book, book.SheetAt(i));
  for (const DefinedName& n : book.names) {
    // Stays "workbook" when the name has no sheetId or when no sheet has that id. Otherwise the id
    // is replaced by the sheet's name, which can match between two models whose ids differ.
    std::string scope = "workbook";
    for (size_t i = 0; i < book.SheetCount(); ++i) {
      if (n.sheetId && book.SheetAt(i).Id() == *n.sheetId) scope = book.SheetAt(i).Name();
    }
    out << "name " << Quoted(n.name) << " scope " << Quoted(scope) << " hidden " << n.hidden << " " << Quoted(n.formula) << "\n";
  }
  DumpPreserved(out, "workbook", book.preserved);
  for (const PreservedElement& e : book.preservedStyles) out << "styles kept " << e.name << " " << Quoted(e.xml) << "\n";
  for (const PreservedRelationship& r : book.packageRelationships) {
    out << "package relationship " << r.id << " " << r.type << " " << Quoted(r.target) << "\n";
  }
  for (const PreservedPart& p : book.parts) {
    // Only the length of data is written, unlike the kept XML elements, which appear in full:
    // parts with equal path, type and length give the same line.
    out << "part " << p.path << " " << Quoted(p.contentType) << " " << p.data.size() << " bytes\n";
  }
  return out.str();
}

}  // namespace tabrix::excel
