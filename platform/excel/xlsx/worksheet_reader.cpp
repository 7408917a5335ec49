// Reading a worksheet part: columns, rows and cells (shared formulas kept shared), merged
// areas, hyperlinks, page setup, and the comments and drawing parts it points to.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <queue>
#include <map>
#include <memory>
#include <set>

#include "platform/excel/model/cell_ref.h"
#include "platform/excel/xlsx/file_error.h"
#include "platform/excel/xlsx/read_context.h"
#include "platform/excel/xlsx/sheet_data_scanner.h"
#include "platform/excel/xlsx/tokens.h"
#include "platform/excel/xlsx/xml_read.h"

namespace tabrix::excel {
namespace {

// Elements the worksheet reader interprets; every other child is kept as it is.
const std::set<std::string_view> kInterpreted = {
    "sheetPr", "dimension", "sheetFormatPr", "cols", "sheetData", "mergeCells", "hyperlinks",
    "printOptions", "pageMargins", "pageSetup", "headerFooter", "drawing", "legacyDrawing"};

// Days from 1970-01-01 to a civil date (proleptic Gregorian calendar).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // The year is made to start in March, so that the leap day comes last and month lengths follow
  // one formula. January and February belong to the year before: 2024-02-29 becomes day 365,
  // counted from zero, of year 2023.
  y -= m <= 2;
  // Integer division rounds toward zero; the 399 makes it round down for negative years, which
  // keeps yoe between 0 and 399.
  long long era = (y >= 0 ? y : y - 399) / 400;
  unsigned yoe = unsigned(y - era * 400);
  // Gives the days before a month counted from March: April (1) gives 155 / 5 = 31, May (2) gives
  // 308 / 5 = 61. The -3 wraps when it turns unsigned, and the sum wraps back, so March gives 0.
  unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years have 146097 days, and 719468 is the count from 0000-03-01 to 1970-01-01. For that
  // last date era is 4 and doe 135080, and 584388 + 135080 - 719468 is 0.
  return era * 146097 + (long long)doe - 719468;
}

// The serial number of an ISO 8601 date "2024-03-15" or date-time "2024-03-15T12:30:00".
std::optional<double> IsoDateSerial(const char* text, bool date1904) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0;
  double sec = 0;
  // The result counts the fields converted. A plain date stops at three and leaves the time at
  // zero, and text after the last converted field, such as a "Z", is ignored.
  int fields = std::sscanf(text, "%d-%d-%dT%d:%d:%lf", &y, &mo, &d, &h, &mi, &sec);
  // Seconds may reach just under 61, which lets a leap second through.
  if (fields < 3 || y < 1900 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 ||
      mi > 59 || sec < 0 || sec >= 61) {
    return std::nullopt;
  }
  long long days = DaysFromCivil(y, unsigned(mo), unsigned(d));
  // 1900 system: serial 61 is 1900-03-01 (serial 60 is the application's phantom 1900-02-29).
  long long epoch = date1904 ? DaysFromCivil(1904, 1, 1) : DaysFromCivil(1899, 12, 30);
  double serial = double(days - epoch);
  // Dates before 1900-03-01 come before the phantom day and move down by one: 1900-01-01 lies 2
  // days after the epoch and becomes 1, 1900-02-28 lies 60 after and becomes 59. 2024-03-15 stays
  // at 45366.
  if (!date1904 && serial < 61) serial -= 1;
  // The time is a fraction of the day: 12:30:00 is 45000 / 86400, about 0.5208.
  return serial + (h * 3600 + mi * 60 + sec) / 86400.0;
}

// Parses a cell's number. Most are short decimals: with at most 15 digits the digits form an
// exact integer and the power of ten is exact, so one division rounds correctly; anything
// else takes the general conversion.
bool ParseNumber(std::string_view digits, double& number) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const char* p = digits.data();
  const char* end = p + digits.size();
  bool negative = p != end && *p == '-';
  if (negative) ++p;
  uint64_t mantissa = 0;  // wraps past 19 digits, but is used only up to 15
  int count = 0, fraction = 0;
  for (; p != end && isDigit(*p); ++p, ++count) mantissa = mantissa * 10 + uint64_t(*p - '0');
  bool point = p != end && *p == '.';
  if (point) {
    for (++p; p != end && isDigit(*p); ++p, ++count, ++fraction) mantissa = mantissa * 10 + uint64_t(*p - '0');
  }
  // "12.50" gives mantissa 1250 and fraction 2, so 1250 / 100 = 12.5. Since fraction never exceeds
  // count, the limit of 15 also keeps the index inside kPowers. An exponent, a 16th digit or a
  // point without digits after it goes to the conversion below; leading zeros count as digits.
  if (p == end && count > 0 && count <= 15 && (!point || fraction > 0)) {
    double value = double(mantissa) / kPowers[fraction];
    number = negative ? -value : value;
    return true;
  }
  // The whole text must be consumed, so "12abc" is refused, and so is an empty text. from_chars
  // also accepts "inf" and "nan", which isfinite turns away.
  auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return error == std::errc() && stop == digits.data() + digits.size() && std::isfinite(number);
}

// Reads the integer at the start of text as std::from_chars would (an optional '-' and
// decimal digits, stopping at the first other character); false when there are no digits or
// more than fit. Written out because it runs twice for most cells and from_chars spends
// several times as long on one or two digits.
bool LeadingInteger(const char* text, long long& value) {
  constexpr int kMaxDigits = 18;  // any 18 digits fit in a long long
  bool negative = *text == '-';
  if (negative) ++text;
  long long magnitude = 0;
  int digits = 0;
  for (; *text >= '0' && *text <= '9'; ++text, ++digits) {
    // Tested before the digit is added, so the multiplication cannot overflow. A 19th digit fails
    // even if the number would still fit or begins with zeros.
    if (digits == kMaxDigits) return false;
    magnitude = magnitude * 10 + (*text - '0');
  }
  // On failure value stays untouched; the callers preset it to -1.
  if (digits == 0) return false;
  value = negative ? -magnitude : magnitude;
  return true;
}

// The column of an address as writers spell it (capital letters, then the digits of row r)
// when it lies inside the sheet; 0 for any other address, which ParseCellRef then reads.
// Written out because it runs for every cell, and needs neither the text's length nor a case.
uint32_t PlainColumn(const char* address, uint32_t r) {
  constexpr int kMaxLetters = 3, kMaxDigits = 7;
  const char* p = address;
  uint32_t col = 0;
  for (int letters = 0; letters < kMaxLetters && *p >= 'A' && *p <= 'Z'; ++letters, ++p) col = col * 26 + uint32_t(*p - 'A' + 1);
  const char* digits = p;
  uint32_t row = 0;
  for (; p - digits < kMaxDigits && *p >= '0' && *p <= '9'; ++p) row = row * 10 + uint32_t(*p - '0');
  if (col == 0 || col > kMaxColumns || p == digits || *p != '\0' || row != r) return 0;
  return col;
}

// White space as std::isspace sees it in the "C" locale, without a library call per byte.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A cell of the row being read, with the column it stands in.
struct RowCell {
  uint32_t col;
  CellParts parts;
  pugi::xml_node inlineString;  // the <is> element, from a parsed row only
};

// What a row's reader takes from its attributes, however they were read.
struct RowAttributes {
  std::optional<long long> r;
  std::optional<double> height;
  bool customHeight = false;
  bool hidden = false;
  bool customFormat = false;
  std::optional<long long> style;
  std::optional<long long> outlineLevel;
};

RowAttributes AttributesOf(const pugi::xml_node& row) {
  return {AttrInt(row, "r"),          AttrDouble(row, "ht"),       AttrBool(row, "customHeight", false),
          AttrBool(row, "hidden", false), AttrBool(row, "customFormat", false), AttrInt(row, "s"),
          AttrInt(row, "outlineLevel")};
}

RowAttributes AttributesOf(const ScannedRow& row) {
  auto integer = [](const char* text) { return text ? IntText(text) : std::nullopt; };
  auto flag = [](const char* text) { return text && BoolText(text, false); };
  return {integer(row.r),          row.height ? DoubleText(row.height) : std::nullopt,
          flag(row.customHeight),  flag(row.hidden),
          flag(row.customFormat),  integer(row.style),
          integer(row.outlineLevel)};
}

// The parts of a parsed <c> element, as the scanner gives them for a plain one.
RowCell CellOf(const pugi::xml_node& c) {
  RowCell cell{0, {}, {}};
  CellParts& parts = cell.parts;
  // One pass over the attributes and one over the children: this runs for every cell.
  for (pugi::xml_attribute a = c.first_attribute(); a; a = a.next_attribute()) {
    const char* name = a.name();
    if (name[0] == 's' && name[1] == '\0') parts.style = a.value();
    else if (name[0] == 't' && name[1] == '\0') parts.type = a.value();
    else if (name[0] == 'r' && name[1] == '\0' && !parts.address) parts.address = a.value();
  }
  for (pugi::xml_node child = c.first_child(); child; child = child.next_sibling()) {
    std::string_view name = LocalName(child);
    if (name == "v") {
      parts.value = child.child_value();
    } else if (name == "f") {
      parts.hasFormula = true;
      parts.formulaType = child.attribute("t").value();
      parts.formulaRef = Attribute(child, "ref").value();
      pugi::xml_attribute shared = Attribute(child, "si");
      parts.formulaShared = shared ? shared.value() : nullptr;
      parts.formulaText = child.text().get();
    } else if (name == "is") {
      cell.inlineString = child;
    }
  }
  return cell;
}

// Where the first <sheetData> element lies in a worksheet's text.
struct SheetDataSpan {
  size_t start = 0;     // its start tag's '<'
  size_t inner = 0;     // the first byte after the start tag
  size_t innerEnd = 0;  // its end tag's '<' (inner when the element is empty)
  size_t end = 0;       // the first byte after the element
  std::string name;     // as the file spells it, with any prefix
};

bool XmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool NameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.' || c == ':' || (unsigned char)c >= 0x80;
}

// The element's span, found in the text without parsing it; nullopt when its tags are not
// where plain XML puts them (the whole part is parsed then).
std::optional<SheetDataSpan> FindSheetData(const std::string& text) {
  constexpr std::string_view kLocal = "sheetData";
  size_t at = text.find(kLocal);
  if (at == std::string::npos) return std::nullopt;
  size_t start = at;
  while (start > 0 && NameChar(text[start - 1]) && text[start - 1] != ':') --start;
  if (start > 0 && text[start - 1] == ':') {
    --start;
    while (start > 0 && NameChar(text[start - 1])) --start;
  }
  if (start == 0 || text[start - 1] != '<') return std::nullopt;
  SheetDataSpan span;
  span.start = start - 1;
  span.name = text.substr(start, at + kLocal.size() - start);
  if (span.name.find(':') != span.name.rfind(':') || (span.name != kLocal && !span.name.ends_with(":sheetData")))
    return std::nullopt;
  size_t p = at + kLocal.size();
  if (p >= text.size() || !(text[p] == '>' || text[p] == '/' || XmlSpace(text[p]))) return std::nullopt;
  // To the start tag's end, past quoted values.
  char quote = 0;
  for (; p < text.size(); ++p) {
    const char c = text[p];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '<') {
      return std::nullopt;
    } else if (c == '>') {
      break;
    }
  }
  if (p >= text.size()) return std::nullopt;
  span.inner = p + 1;
  if (text[p - 1] == '/') {
    span.innerEnd = span.end = span.inner;
    return span;
  }
  const std::string endTag = "</" + span.name;
  // Searched by the 'D' of its name, which the rows' markup rarely holds: memchr runs several
  // times as fast as memmem, and a search by the first byte would stop at every tag.
  const size_t rare = endTag.size() - 4;
  auto next = [&](size_t from) -> size_t {
    for (size_t look = from + rare; look < text.size();) {
      const void* hit = std::memchr(text.data() + look, endTag[rare], text.size() - look);
      if (!hit) break;
      const size_t tag = size_t(static_cast<const char*>(hit) - text.data()) - rare;
      if (text.compare(tag, endTag.size(), endTag) == 0) return tag;
      look = tag + rare + 1;
    }
    return std::string::npos;
  };
  for (size_t close = next(span.inner); close != std::string::npos; close = next(close + 1)) {
    size_t q = close + endTag.size();
    while (q < text.size() && XmlSpace(text[q])) ++q;
    if (q < text.size() && text[q] == '>') {
      span.innerEnd = close;
      span.end = q + 1;
      return span;
    }
  }
  return std::nullopt;
}

class WorksheetReader {
 public:
  WorksheetReader(ReadContext& ctx, const std::string& part, Sheet& sheet)
      : ctx_(ctx), part_(part), sheet_(sheet) {}

  void Read();

 private:
  [[noreturn]] void Fail(const std::string& what, FileErrorKind kind = FileErrorKind::kCorrupt) const {
    throw FileError(kind, part_ + ": " + what);
  }
  void ReadSheetProperties(const pugi::xml_node& node);
  void ReadFormat(const pugi::xml_node& node);
  void ReadColumns(const pugi::xml_node& node);
  void ParseDocument(pugi::xml_document& doc, std::string& text, std::string& outer);
  void ReadSheetData(const pugi::xml_node& node);
  void ScanSheetData(std::string& text);
  void ReadRow(const pugi::xml_node& row, uint32_t& nextRow);
  void ReadRow(ScannedRow& row, uint32_t& nextRow);
  uint32_t StartRow(const RowAttributes& attributes, uint32_t& nextRow);
  uint32_t Column(const char* address, uint32_t r, uint32_t nextCol) const;
  void ReadRowCells(uint32_t r, bool ordered);
  // inlineString is the <is> element of a parsed cell; empty for a scanned one.
  void ReadCell(const CellParts& parts, const pugi::xml_node& inlineString, CellRef ref);
  void ReadFormula(const CellParts& f, CellRef ref, Cell& cell);
  void ReadMerges(const pugi::xml_node& node);
  void ReadHyperlinks(const pugi::xml_node& node);
  void ReadPrintOptions(const pugi::xml_node& node);
  void ReadMargins(const pugi::xml_node& node);
  void ReadPageSetup(const pugi::xml_node& node);
  void ReadHeaderFooter(const pugi::xml_node& node);
  Area AreaOf(const std::string& text, const char* what) const;

  ReadContext& ctx_;
  const std::string& part_;
  Sheet& sheet_;
  std::map<std::string, Relationship> rels_;
  std::map<long long, std::shared_ptr<const SharedFormula>> sharedFormulas_;
  std::vector<RowCell> rowCells_;  // the cells of the row being read, by column
  std::vector<uint32_t> columns_;  // the columns of a scanned row's cells
  std::optional<SheetDataSpan> sheetData_;  // the element the scanner reads, when it does
  pugi::xml_node scannedSheetData_;          // its empty stand-in in the parsed document
  // Columns assigned so far over all ranges, repeats included.
  size_t columnsSet_ = 0;
};

// Parses the part with its first <sheetData> element cut out and an empty one in its place,
// which the scanner reads later; the whole part when the cut is not sure to be right (the
// rest does not parse, or the stand-in is not a child of the root), so that the parser has
// the last word on what the part holds.
void WorksheetReader::ParseDocument(pugi::xml_document& doc, std::string& text, std::string& outer) {
  const uint64_t maxDocument = ctx_.zip.Limits().maxDocumentSize;
  const uint64_t tagsBefore = ctx_.budget.tags;
  sheetData_ = FindSheetData(text);
  if (sheetData_) {
    const SheetDataSpan& span = *sheetData_;
    const std::string standIn = "<" + span.name + "/>";
    outer.reserve(text.size() - (span.end - span.start) + standIn.size());
    outer.append(text, 0, span.start).append(standIn).append(text, span.end);
    if (outer.size() > maxDocument) {
      throw FileError(FileErrorKind::kTooLarge, "part " + part_ + " expands past the size limit");
    }
    ctx_.CountTags(part_, outer);
    if (LoadXmlInPlace(doc, outer.data(), outer.size())) {
      for (pugi::xml_node node : doc.document_element().children()) {
        if (node.type() == pugi::node_element && size_t(node.offset_debug()) == span.start + 1) scannedSheetData_ = node;
      }
    }
    if (scannedSheetData_) return;
    doc.reset();
    sheetData_.reset();
    std::string().swap(outer);
    ctx_.budget.tags = tagsBefore;  // the whole part is counted instead
  }
  // A document of the whole part is held to the size of parsed parts.
  if (text.size() > maxDocument) {
    throw FileError(FileErrorKind::kTooLarge, "part " + part_ + " expands past the size limit");
  }
  ctx_.CountTags(part_, text);
  ParseXmlInPlace(doc, text, part_);
}

void WorksheetReader::Read() {
  std::string text = ctx_.ReadSheetPart(part_);
  pugi::xml_document doc;
  std::string outer;
  ParseDocument(doc, text, outer);
  pugi::xml_node root = RootElement(doc, "worksheet", part_);
  for (const Relationship& r : ctx_.RelationshipsOf(part_)) rels_[r.id] = r;
  std::set<std::string> consumedRels;

  sheet_.preserved.rootNamespaces = RootNamespaces(root);
  for (pugi::xml_node node : root.children()) {
    if (node.type() != pugi::node_element) continue;
    std::string_view name = LocalName(node);
    if (name == "sheetPr") ReadSheetProperties(node);
    else if (name == "dimension") AreaOf(AttrText(node, "ref"), "dimension");
    else if (name == "sheetFormatPr") ReadFormat(node);
    else if (name == "cols") ReadColumns(node);
    else if (node == scannedSheetData_) ScanSheetData(text);
    else if (name == "sheetData") ReadSheetData(node);
    else if (name == "mergeCells") ReadMerges(node);
    else if (name == "hyperlinks") ReadHyperlinks(node);
    else if (name == "printOptions") ReadPrintOptions(node);
    else if (name == "pageMargins") ReadMargins(node);
    else if (name == "pageSetup") ReadPageSetup(node);
    else if (name == "headerFooter") ReadHeaderFooter(node);
    else if (name == "drawing" || name == "legacyDrawing") consumedRels.insert(RelationshipId(node));
    if (!kInterpreted.count(name)) sheet_.preserved.elements.push_back({std::string(name), ctx_.KeepElement(node)});
  }

  for (const auto& [id, r] : rels_) {
    bool consumed = consumedRels.count(id) > 0;
    if (r.type == rel::kHyperlink) continue;  // read with the hyperlinks
    if (r.type == rel::kComments) {
      ReadCommentsPart(ctx_, ResolveTarget(part_, r.target), sheet_);
    } else if (r.type == rel::kDrawing && consumed) {
      ReadDrawingPart(ctx_, ResolveTarget(part_, r.target), sheet_);
    } else if (r.type == rel::kVmlDrawing && consumed) {
      ReadVmlVisibility(ctx_, ResolveTarget(part_, r.target), sheet_);
    } else {
      // Everything else stays, header/footer pictures (legacyDrawingHF) among it.
      sheet_.preserved.relationships.push_back(ctx_.Preserve(part_, r));
    }
  }
}

Area WorksheetReader::AreaOf(const std::string& text, const char* what) const {
  auto area = ParseArea(text);
  if (!area) Fail(std::string(what) + " \"" + text + "\" is not a reference inside the sheet", FileErrorKind::kCorrupt);
  return *area;
}

void WorksheetReader::ReadSheetProperties(const pugi::xml_node& node) {
  sheet_.codeName = AttrText(node, "codeName");
  if (pugi::xml_node tab = Child(node, "tabColor")) sheet_.tabColour = SerializeElement(tab);
  if (pugi::xml_node fit = Child(node, "pageSetUpPr")) sheet_.pageSetup.fitToPage = AttrBool(fit, "fitToPage", false);
}

void WorksheetReader::ReadFormat(const pugi::xml_node& node) {
  // Values outside the range are pulled to its edge instead of refused: a row height of 1000
  // becomes 409.5. A column width the file leaves out becomes 0.
  sheet_.defaultColumnWidth = std::clamp(AttrDouble(node, "defaultColWidth").value_or(0), 0.0, 255.0);
  sheet_.baseColumnWidth = int(std::clamp<long long>(AttrInt(node, "baseColWidth").value_or(8), 0, 255));
  sheet_.defaultRowHeight = std::clamp(AttrDouble(node, "defaultRowHeight").value_or(15), 0.0, 409.5);
  sheet_.defaultRowsHidden = AttrBool(node, "zeroHeight", false);
}

void WorksheetReader::ReadColumns(const pugi::xml_node& node) {
  for (pugi::xml_node col : node.children()) {
    if (LocalName(col) != "col") continue;
    long long min = AttrInt(col, "min").value_or(0), max = AttrInt(col, "max").value_or(0);
    if (min < 1 || max < min || max > kMaxColumns) {
      Fail("column range " + std::to_string(min) + "-" + std::to_string(max) + " lies outside the sheet");
    }
    ColumnInfo info;
    const std::optional<double> width = AttrDouble(col, "width");
    info.width = std::clamp(width.value_or(0), 0.0, 255.0);
    info.customWidth = AttrBool(col, "customWidth", false);
    // A column set 0 wide is hidden, whether or not the file says so.
    info.hidden = AttrBool(col, "hidden", false) || (width && info.width == 0);
    if (auto style = AttrInt(col, "style")) {
      if (*style < 0 || size_t(*style) >= ctx_.book.styles.Size()) Fail("column format does not exist");
      info.style = uint32_t(*style);
    }
    info.outlineLevel = int(std::clamp<long long>(AttrInt(col, "outlineLevel").value_or(0), 0, 7));
    // Column ranges may not overlap, so a real sheet sets each column about once; a file that
    // sets them over and over would only burn time.
    columnsSet_ += size_t(max - min + 1);
    if (columnsSet_ > 4 * size_t(kMaxColumns)) Fail("column ranges overlap again and again");
    for (long long c = min; c <= max; ++c) sheet_.columns[uint32_t(c)] = info;
  }
}

void WorksheetReader::ReadSheetData(const pugi::xml_node& node) {
  uint32_t nextRow = 1;
  for (pugi::xml_node row : node.children()) {
    if (LocalName(row) == "row") ReadRow(row, nextRow);
  }
}

// The scanner reads the plain rows; whatever else it meets is parsed here and read as
// ReadSheetData reads it.
void WorksheetReader::ScanSheetData(std::string& text) {
  SheetDataScanner scanner(text.data() + sheetData_->inner, text.data() + sheetData_->innerEnd);
  ScannedRow row;
  std::string_view xml;
  uint32_t nextRow = 1;
  for (;;) {
    const SheetDataScanner::Step step = scanner.Next(row, xml);
    if (step == SheetDataScanner::Step::kEnd) return;
    if (step == SheetDataScanner::Step::kRow) {
      ReadRow(row, nextRow);
      continue;
    }
    const size_t offset = size_t(xml.data() - text.data());
    ctx_.CountTags(part_, xml);
    pugi::xml_document fragment;
    pugi::xml_parse_result result = LoadXmlInPlace(fragment, text.data() + offset, xml.size(), pugi::parse_fragment);
    if (!result) ThrowMalformedXml(result, part_, offset + size_t(result.offset));
    for (pugi::xml_node node : fragment.children()) {
      if (node.type() == pugi::node_element && LocalName(node) == "row") ReadRow(node, nextRow);
    }
  }
}

// The row's number and settings; a row without a number follows the one before it.
uint32_t WorksheetReader::StartRow(const RowAttributes& a, uint32_t& nextRow) {
  long long r = a.r.value_or(nextRow);
  if (r < 1 || r > kMaxRows) Fail("row " + std::to_string(r) + " lies outside the sheet");
  nextRow = uint32_t(r) + 1;
  RowInfo info;
  info.height = std::clamp(a.height.value_or(0), 0.0, 409.5);
  info.customHeight = a.customHeight;
  // Likewise a row 0 high.
  info.hidden = a.hidden || (a.height && info.height == 0);
  if (a.customFormat) {
    long long s = a.style.value_or(0);
    if (s < 0 || size_t(s) >= ctx_.book.styles.Size()) Fail("cell format " + std::to_string(s) + " does not exist");
    info.style = uint32_t(s);
  }
  info.outlineLevel = int(std::clamp<long long>(a.outlineLevel.value_or(0), 0, 7));
  if (!(info == RowInfo{})) sheet_.rows[uint32_t(r)] = info;
  return uint32_t(r);
}

// The column of a cell with the address given (a cell without one follows the one before it).
uint32_t WorksheetReader::Column(const char* address, uint32_t r, uint32_t nextCol) const {
  uint32_t col = nextCol;
  if (address) {
    if (const uint32_t plain = PlainColumn(address, r)) return plain;
    auto parsed = ParseCellRef(address);
    if (!parsed) Fail(std::string("cell reference \"") + address + "\" lies outside the sheet");
    if (parsed->row != r) Fail(std::string("cell ") + address + " is listed in row " + std::to_string(r));
    col = parsed->col;
  }
  if (col > kMaxColumns) Fail("a cell lies outside the sheet");
  return col;
}

// Gathers the row's cells with their columns, sorted by column when the file lists them out
// of order, so that the store appends each cell instead of inserting it before the others.
// The sort is stable: a cell listed twice is read twice in the file's order.
void WorksheetReader::ReadRow(const pugi::xml_node& row, uint32_t& nextRow) {
  const uint32_t r = StartRow(AttributesOf(row), nextRow);
  rowCells_.clear();
  uint32_t nextCol = 1;
  bool ordered = true;
  for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
    if (LocalName(c) != "c") continue;
    RowCell cell = CellOf(c);
    cell.col = Column(cell.parts.address, r, nextCol);
    if (!rowCells_.empty() && cell.col <= rowCells_.back().col) ordered = false;
    rowCells_.push_back(cell);
    nextCol = cell.col + 1;
  }
  ReadRowCells(r, ordered);
}

// A scanned row in order, the common case, is read from the scanner's cells as they stand.
void WorksheetReader::ReadRow(ScannedRow& row, uint32_t& nextRow) {
  const uint32_t r = StartRow(AttributesOf(row), nextRow);
  columns_.clear();
  uint32_t nextCol = 1;
  bool ordered = true;
  for (const CellParts& parts : row.cells) {
    const uint32_t col = Column(parts.address, r, nextCol);
    if (!columns_.empty() && col <= columns_.back()) ordered = false;
    columns_.push_back(col);
    nextCol = col + 1;
  }
  if (!ordered) {
    rowCells_.clear();
    for (size_t i = 0; i < row.cells.size(); ++i) rowCells_.push_back({columns_[i], row.cells[i], {}});
    ReadRowCells(r, false);
    return;
  }
  if (!row.cells.empty()) sheet_.cells.ReserveRow(r, row.cells.size());
  for (size_t i = 0; i < row.cells.size(); ++i) ReadCell(row.cells[i], {}, CellRef{r, columns_[i]});
}

// The row's cells in one pass, so that the store takes room for all of them in one step.
void WorksheetReader::ReadRowCells(uint32_t r, bool ordered) {
  if (!ordered) {
    std::stable_sort(rowCells_.begin(), rowCells_.end(), [](const RowCell& a, const RowCell& b) { return a.col < b.col; });
  }
  if (!rowCells_.empty()) sheet_.cells.ReserveRow(r, rowCells_.size());
  for (const RowCell& c : rowCells_) ReadCell(c.parts, c.inlineString, CellRef{r, c.col});
}

void WorksheetReader::ReadCell(const CellParts& parts, const pugi::xml_node& inlineString, CellRef ref) {
  const char* styleText = parts.style;
  const std::string_view type = parts.type;
  bool hasValue = parts.value != nullptr;
  ctx_.CountCell(part_);
  Cell& cell = sheet_.cells.Ensure(ref);
  if (styleText) {
    long long s = -1;
    if (!LeadingInteger(styleText, s) || s < 0 || size_t(s) >= ctx_.book.styles.Size()) {
      Fail("cell format " + std::string(styleText) + " does not exist");
    }
    cell.style = uint32_t(s);
  }
  const char* text = hasValue ? parts.value : "";  // the <v> element's text
  // A formula with an empty <v> is one whose value was never calculated.
  if (parts.hasFormula && *text == '\0' && !Is(type, "str")) hasValue = false;
  if (Is(type, "s")) {
    if (hasValue) {
      long long index = -1;
      if (!LeadingInteger(text, index) || index < 0 || size_t(index) >= ctx_.strings.size()) {
        Fail("cell " + FormatCellRef(ref) + " refers to shared string " + std::string(text) + ", which does not exist");
      }
      cell.value = ctx_.strings[size_t(index)];
    }
  } else if (Is(type, "inlineStr")) {
    if (parts.inlineText) {
      cell.value = CellValue::String(DecodeEscapes(parts.inlineText));
    } else {
      SharedString s = ReadStringItem(inlineString, ctx_.colours, ctx_.book.styles.At(0).font);
      cell.value = CellValue::String(std::move(s.text), std::move(s.runs));
    }
  } else if (Is(type, "str")) {
    cell.value = CellValue::String(DecodeEscapes(text));
  } else if (Is(type, "b")) {
    if (hasValue) cell.value = CellValue::Bool(std::string_view(text) == "1" || std::string_view(text) == "true");
  } else if (Is(type, "e")) {
    if (hasValue) cell.value = CellValue::Error(text);
  } else if (Is(type, "d")) {
    if (hasValue) {
      auto serial = IsoDateSerial(text, ctx_.book.date1904);
      if (!serial) Fail("cell " + FormatCellRef(ref) + " holds \"" + text + "\", which is not a date");
      cell.value = CellValue::Number(*serial);
    }
  } else if (hasValue) {
    std::string_view digits = text;
    while (!digits.empty() && IsSpace(digits.front())) digits.remove_prefix(1);
    while (!digits.empty() && IsSpace(digits.back())) digits.remove_suffix(1);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    double number = 0;
    if (!ParseNumber(digits, number)) {
      Fail("cell " + FormatCellRef(ref) + " holds \"" + text + "\", which is not a number");
    }
    cell.value = CellValue::Number(number);
  }
  if (parts.hasFormula) ReadFormula(parts, ref, cell);
}

void WorksheetReader::ReadFormula(const CellParts& f, CellRef ref, Cell& cell) {
  std::string_view type = f.formulaType;
  std::string text = f.formulaText;
  if (!text.empty() && text[0] == '=') text.erase(0, 1);
  if (type == "dataTable") return;  // what-if tables: the cached values stand alone
  if (type == "array") {
    std::string area = f.formulaRef;
    cell.SetArrayRef(area.empty() ? FormatCellRef(ref) : FormatArea(AreaOf(area, "array formula")));
  }
  if (type == "shared") {
    long long si = (f.formulaShared ? IntText(f.formulaShared) : std::nullopt).value_or(-1);
    if (!text.empty()) {
      ctx_.CountFormulaText(text.size());
      auto shared = std::make_shared<const SharedFormula>(SharedFormula{std::move(text), ref});
      sharedFormulas_[si] = shared;
      cell.SetSharedFormula(std::move(shared), 0, 0);
      return;
    }
    auto master = sharedFormulas_.find(si);
    if (master == sharedFormulas_.end()) return;  // keep the cached value only
    const CellRef anchor = master->second->anchor;
    cell.SetSharedFormula(master->second, int(ref.row) - int(anchor.row), int(ref.col) - int(anchor.col));
    return;
  }
  ctx_.CountFormulaText(text.size());
  cell.SetFormula(std::move(text));
}

void WorksheetReader::ReadMerges(const pugi::xml_node& node) {
  std::vector<Area> areas;
  for (pugi::xml_node m : node.children()) {
    if (LocalName(m) == "mergeCell") areas.push_back(AreaOf(AttrText(m, "ref"), "merged area"));
  }
  // Overlapping or single-cell merges are dropped, as the application repairs them. A sweep
  // down the rows keeps this fast for files with very many merges: the merges that reach the
  // current row are disjoint, so ordered by first column one neighbour decides an overlap.
  std::vector<size_t> order(areas.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Indexes are sorted, not the areas, so that the file's order can be restored at the end. The
  // sort is stable: of two overlapping merges that start in the same row, the one listed first is
  // kept.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return areas[a].first.row < areas[b].first.row; });
  std::vector<bool> keep(areas.size(), false);
  // Holds only accepted merges that still reach the current row. Their column ranges do not
  // overlap, so the first column identifies a merge.
  std::map<uint32_t, Area> active;  // by first column
  using Expiry = std::pair<uint32_t, uint32_t>;  // (last row, first column)
  std::priority_queue<Expiry, std::vector<Expiry>, std::greater<Expiry>> expiring;
  for (size_t i : order) {
    const Area& a = areas[i];
    // Strictly less: a merge that ends in row 5 still blocks one that starts in row 5.
    while (!expiring.empty() && expiring.top().first < a.first.row) {
      active.erase(expiring.top().second);
      expiring.pop();
    }
    if (a.first == a.last) continue;
    // Finds the first active merge that starts right of a; the one before it is the only candidate
    // for an overlap. With B:C and F:G active, D:F looks at F:G, whose last column 7 is not below
    // 4, so it overlaps. D:E looks at B:C, which ends at 3, before 4, so it is free.
    auto next = active.upper_bound(a.last.col);
    bool overlaps = next != active.begin() && std::prev(next)->second.last.col >= a.first.col;
    // A dropped merge never enters active, so it does not block later ones.
    if (overlaps) continue;
    active.emplace(a.first.col, a);
    expiring.push({a.last.row, a.first.col});
    keep[i] = true;
  }
  // The kept merges are added in the order of the file, not in sweep order.
  for (size_t i = 0; i < areas.size(); ++i) {
    if (keep[i]) sheet_.merges.push_back(areas[i]);
  }
}

void WorksheetReader::ReadHyperlinks(const pugi::xml_node& node) {
  for (pugi::xml_node h : node.children()) {
    if (LocalName(h) != "hyperlink") continue;
    Hyperlink link;
    link.ref = AreaOf(AttrText(h, "ref"), "hyperlink");
    std::string id = RelationshipId(h);
    // The id leads to a target outside the workbook; a link without one relies on its location
    // alone. An id that names no relationship is refused.
    if (!id.empty()) {
      auto r = rels_.find(id);
      if (r == rels_.end()) Fail("hyperlink " + FormatArea(link.ref) + " names relationship " + id + ", which does not exist");
      // Taken as written and not resolved against the part, since a hyperlink target is not a part
      // of the package.
      link.target = r->second.target;
    }
    link.location = AttrText(h, "location");
    link.tooltip = AttrText(h, "tooltip");
    link.display = AttrText(h, "display");
    sheet_.hyperlinks.push_back(std::move(link));
  }
}

void WorksheetReader::ReadPrintOptions(const pugi::xml_node& node) {
  PageSetup& p = sheet_.pageSetup;
  p.gridLines = AttrBool(node, "gridLines", false);
  p.headings = AttrBool(node, "headings", false);
  p.centerHorizontally = AttrBool(node, "horizontalCentered", false);
  p.centerVertically = AttrBool(node, "verticalCentered", false);
}

void WorksheetReader::ReadMargins(const pugi::xml_node& node) {
  PageSetup& p = sheet_.pageSetup;
  // The fallback is the margin already in the model, so a missing attribute changes nothing. A
  // margin of 60 becomes 49.
  auto margin = [&](const char* name, double fallback) { return std::clamp(AttrDouble(node, name).value_or(fallback), 0.0, 49.0); };
  p.leftMargin = margin("left", p.leftMargin);
  p.rightMargin = margin("right", p.rightMargin);
  p.topMargin = margin("top", p.topMargin);
  p.bottomMargin = margin("bottom", p.bottomMargin);
  p.headerMargin = margin("header", p.headerMargin);
  p.footerMargin = margin("footer", p.footerMargin);
}

void WorksheetReader::ReadPageSetup(const pugi::xml_node& node) {
  PageSetup& p = sheet_.pageSetup;
  auto number = [&](const char* name, int fallback, int low, int high) {
    // Clamped as long long before narrowing, so 5000000000 becomes the upper limit and does not
    // wrap to some other int.
    return int(std::clamp<long long>(AttrInt(node, name).value_or(fallback), low, high));
  };
  p.paperSize = number("paperSize", p.paperSize, 0, 1000);
  p.scale = number("scale", 100, 10, 400);
  // Zero is allowed for both fit values: it leaves that direction without a page limit.
  p.fitToWidth = number("fitToWidth", 1, 0, 32767);
  p.fitToHeight = number("fitToHeight", 1, 0, 32767);
  p.firstPageNumber = number("firstPageNumber", 1, -32768, 32767);
  p.useFirstPageNumber = AttrBool(node, "useFirstPageNumber", false);
  // Missing and unknown words take the default. PageOrderToken, OrientationToken and
  // PrintCommentsToken spell the same words for writing, so the two sides must change together.
  p.order = AttrText(node, "pageOrder") == "overThenDown" ? PageOrder::kOverThenDown : PageOrder::kDownThenOver;
  std::string orientation = AttrText(node, "orientation");
  p.orientation = orientation == "landscape" ? Orientation::kLandscape
                  : orientation == "portrait" ? Orientation::kPortrait
                                              : Orientation::kDefault;
  p.blackAndWhite = AttrBool(node, "blackAndWhite", false);
  p.draft = AttrBool(node, "draft", false);
  std::string comments = AttrText(node, "cellComments");
  p.comments = comments == "atEnd" ? PrintComments::kAtEnd
               : comments == "asDisplayed" ? PrintComments::kAsDisplayed
                                           : PrintComments::kNone;
  std::string id = RelationshipId(node);
  // Here the element entry carries a relationship id in place of XML, under its own key. The
  // relationship itself is preserved later by the loop at the end of Read. An id without a
  // relationship is dropped.
  if (!id.empty() && rels_.count(id)) {
    // Printer settings belong to this element; keep them with it.
    sheet_.preserved.elements.push_back({kPageSetupRelationship, id});
  }
}

void WorksheetReader::ReadHeaderFooter(const pugi::xml_node& node) {
  PageSetup& p = sheet_.pageSetup;
  p.differentOddEven = AttrBool(node, "differentOddEven", false);
  p.differentFirst = AttrBool(node, "differentFirst", false);
  // A missing child gives a null node, whose text is the empty string, so texts the file leaves
  // out are cleared.
  p.oddHeader = Child(node, "oddHeader").text().get();
  p.oddFooter = Child(node, "oddFooter").text().get();
  p.evenHeader = Child(node, "evenHeader").text().get();
  p.evenFooter = Child(node, "evenFooter").text().get();
  p.firstHeader = Child(node, "firstHeader").text().get();
  p.firstFooter = Child(node, "firstFooter").text().get();
}

}  // namespace

// A new reader for each sheet, so shared formula indexes and the column count start afresh.
void ReadWorksheetPart(ReadContext& ctx, const std::string& part, Sheet& sheet) {
  WorksheetReader(ctx, part, sheet).Read();
}

}  // namespace tabrix::excel
