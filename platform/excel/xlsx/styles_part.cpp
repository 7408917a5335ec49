// Reading and writing the styles part.
#include "platform/excel/xlsx/styles_part.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "platform/excel/xlsx/file_error.h"
#include "platform/excel/xlsx/tokens.h"
#include "platform/excel/xlsx/xml_read.h"

namespace tabrix::excel {
namespace {

// Turns the styles part into self-contained cell formats and back. ReadStyles first loads the
// palette, then the number formats, fonts, fills and borders, and last the cellXfs records, whose
// ids are replaced by copies of the records they point to. WriteStyles goes the other way: it
// collects the distinct records of all formats and their indices, then writes the lists and the
// formats that refer to them. Elements listed in kKeptElements travel as raw XML beside the table.
// The font and colour functions also stand alone for use outside this part.
constexpr const char* kPart = "xl/styles.xml";
// Limit for each list on its own: 1048576 records are accepted, one more makes ReadList throw.
constexpr size_t kMaxRecords = 1 << 20;
// Kept as they are, in the order the part requires after cellStyles.
constexpr const char* kKeptElements[] = {"dxfs", "tableStyles", "colors", "extLst"};  // more formats than this is not a real workbook

// Three cases: no element gives the fallback, a bare <b/> means on, and <b val="0"/> switches the
// property off even when the fallback is on.
bool FlagElement(const pugi::xml_node& element, std::string_view name, bool fallback) {
  pugi::xml_node child = Child(element, name);
  if (!child) return fallback;
  return AttrBool(child, "val", true);
}

Fill ReadFill(const pugi::xml_node& element, const ColourResolver& colours) {
  Fill fill;
  pugi::xml_node pattern = Child(element, "patternFill");
  if (!pattern) return fill;  // gradient fills are not modelled
  std::string type = AttrText(pattern, "patternType");
  // A patternFill without a type but with a colour is solid, as the application reads it.
  bool hasFg = bool(Child(pattern, "fgColor"));
  fill.pattern = type.empty() ? (hasFg ? Pattern::kSolid : Pattern::kNone) : PatternFromToken(type);
  // Either colour element may be missing, so Resolve has to accept a null node here.
  fill.foreground = colours.Resolve(Child(pattern, "fgColor"));
  fill.background = colours.Resolve(Child(pattern, "bgColor"));
  return fill;
}

BorderEdge ReadEdge(const pugi::xml_node& element, const ColourResolver& colours) {
  BorderEdge edge;
  if (!element) return edge;
  edge.style = BorderStyleFromToken(AttrText(element, "style"));
  // The colour of an edge without a line is dropped, so such edges do not differ by an invisible
  // colour and their borders can share one record when written.
  if (edge.style != BorderStyle::kNone) edge.colour = colours.Resolve(Child(element, "color"));
  return edge;
}

Borders ReadBorders(const pugi::xml_node& element, const ColourResolver& colours) {
  Borders b;
  b.left = ReadEdge(Child(element, "left"), colours);
  // The test is for the element, not for its style: an empty <left/> still wins over a <start>
  // that has a line.
  if (!Child(element, "left")) b.left = ReadEdge(Child(element, "start"), colours);
  b.right = ReadEdge(Child(element, "right"), colours);
  if (!Child(element, "right")) b.right = ReadEdge(Child(element, "end"), colours);
  b.top = ReadEdge(Child(element, "top"), colours);
  b.bottom = ReadEdge(Child(element, "bottom"), colours);
  b.diagonal = ReadEdge(Child(element, "diagonal"), colours);
  b.diagonalUp = AttrBool(element, "diagonalUp", false);
  b.diagonalDown = AttrBool(element, "diagonalDown", false);
  return b;
}

Alignment ReadAlignment(const pugi::xml_node& element) {
  Alignment a;
  if (!element) return a;
  a.horizontal = HorizontalFromToken(AttrText(element, "horizontal"));
  a.vertical = VerticalFromToken(AttrText(element, "vertical"));
  // Clamped while still a long long, so the cast cannot overflow: -5 becomes 0 and 300 becomes
  // 250.
  a.indent = int(std::clamp<long long>(AttrInt(element, "indent").value_or(0), 0, 250));
  long long rotation = AttrInt(element, "textRotation").value_or(0);
  // Unlike the indent, a rotation out of range is discarded, not clamped: -10 gives 0.
  // kStackedRotation is let through as a value of its own.
  a.rotation = (rotation >= 0 && rotation <= 180) || rotation == kStackedRotation ? int(rotation) : 0;
  a.wrap = AttrBool(element, "wrapText", false);
  a.shrink = AttrBool(element, "shrinkToFit", false);
  return a;
}

// Checked lookup for ids taken from the file: with two records, -1 and 2 both throw kCorrupt, and
// what names the kind of record in the message. The reference points into the vector, so callers
// copy from it.
template <typename T>
const T& Pick(const std::vector<T>& records, long long index, const char* what) {
  if (index < 0 || size_t(index) >= records.size()) {
    throw FileError(FileErrorKind::kCorrupt, std::string(kPart) + ": a cell format refers to " + what + " " +
                                                 std::to_string(index) + ", which does not exist");
  }
  return records[size_t(index)];
}

// A missing list yields an empty vector. Elements with another name are skipped without taking up
// an index, so a record's position counts the matching items alone; the list's count attribute is
// not consulted.
template <typename T, typename F>
std::vector<T> ReadList(const pugi::xml_node& root, std::string_view list, std::string_view item, F read) {
  std::vector<T> records;
  for (pugi::xml_node node : Child(root, list).children()) {
    if (LocalName(node) != item) continue;
    if (records.size() >= kMaxRecords) throw FileError(FileErrorKind::kTooLarge, std::string(kPart) + " has too many records");
    records.push_back(read(node));
  }
  return records;
}

// The element is written even without a line, then with neither style nor colour; ReadEdge turns
// that back into an edge of style kNone.
void WriteEdge(XmlWriter& xml, const char* name, const BorderEdge& edge) {
  xml.Open(name);
  if (edge.style != BorderStyle::kNone) {
    xml.Attr("style", BorderStyleToken(edge.style));
    WriteColour(xml, "color", edge.colour);
  }
  xml.Close();
}

// Finds an equal record or appends it: with A and B present, B gives 1 and C is added as 2.
// Records are never removed or reordered, so indices handed out earlier stay valid. The search is
// linear in the number of distinct records.
template <typename T>
size_t IndexIn(std::vector<T>& records, const T& record) {
  auto it = std::find(records.begin(), records.end(), record);
  if (it != records.end()) return size_t(it - records.begin());
  records.push_back(record);
  return records.size() - 1;
}

// Eight digits with a fixed FF in front: 0xFF8000 becomes "FFFF8000". The mask drops bits above
// the low 24, which would otherwise lengthen the text.
std::string HexColour(uint32_t rgb) {
  char text[16];
  std::snprintf(text, sizeof text, "FF%06X", rgb & 0xFFFFFFu);
  return text;
}

}  // namespace

Font ReadFont(const pugi::xml_node& element, const ColourResolver& colours, const Font& base) {
  Font font = base;
  if (pugi::xml_node name = Child(element, "name")) font.name = AttrText(name, "val");
  // Read after <name>, so <rFont> wins if an element has both.
  if (pugi::xml_node name = Child(element, "rFont")) font.name = AttrText(name, "val");
  if (pugi::xml_node size = Child(element, "sz")) {
    double sz = AttrDouble(size, "val").value_or(base.size);
    // A missing, unreadable or out-of-range size falls back to the base: 0 and 500 are both
    // refused, 1 and 409 are accepted.
    font.size = sz >= 1 && sz <= 409 ? sz : base.size;
  }
  font.bold = FlagElement(element, "b", base.bold);
  font.italic = FlagElement(element, "i", base.italic);
  font.strike = FlagElement(element, "strike", base.strike);
  if (pugi::xml_node u = Child(element, "u")) font.underline = UnderlineFromToken(AttrText(u, "val"));
  if (pugi::xml_node v = Child(element, "vertAlign")) {
    std::string pos = AttrText(v, "val");
    // A <vertAlign> with any other value resets the position to the baseline, even when the base
    // is raised or lowered.
    font.position = pos == "superscript" ? VerticalPosition::kSuperscript
                    : pos == "subscript" ? VerticalPosition::kSubscript
                                         : VerticalPosition::kBaseline;
  }
  if (pugi::xml_node c = Child(element, "color")) font.colour = colours.Resolve(c);
  // Without a usable val, family becomes 0 and charset -1, the values WriteFontProperties takes as
  // unset and leaves out.
  if (pugi::xml_node f = Child(element, "family")) font.family = int(AttrInt(f, "val").value_or(0));
  if (pugi::xml_node cs = Child(element, "charset")) font.charset = int(AttrInt(cs, "val").value_or(-1));
  if (pugi::xml_node s = Child(element, "scheme")) font.scheme = AttrText(s, "val");
  return font;
}

// Writes just two forms, automatic or literal RGB, so a colour that the file gave in another way
// comes out as the RGB it was resolved to.
void WriteColour(XmlWriter& xml, const char* element, const Colour& colour) {
  xml.Open(element);
  if (colour.automatic) {
    xml.Attr("auto", "1");
  } else {
    xml.Attr("rgb", HexColour(colour.rgb));
  }
  xml.Close();
}

// Properties that are off or unset are left out, which means a reader fills them from its base;
// the base font in ReadStyles has them all off. Size and name are written in every case.
void WriteFontProperties(XmlWriter& xml, const Font& font, bool richText) {
  if (font.bold) xml.Leaf("b");
  if (font.italic) xml.Leaf("i");
  if (font.strike) xml.Leaf("strike");
  if (font.underline != Underline::kNone) xml.Val("u", UnderlineToken(font.underline));
  if (font.position != VerticalPosition::kBaseline) {
    xml.Val("vertAlign", font.position == VerticalPosition::kSuperscript ? "superscript" : "subscript");
  }
  xml.Val("sz", FormatNumber(font.size));
  if (!font.colour.automatic) WriteColour(xml, "color", font.colour);
  xml.Val(richText ? "rFont" : "name", font.name);
  if (font.family != 0) xml.Val("family", std::to_string(font.family));
  if (font.charset >= 0) xml.Val("charset", std::to_string(font.charset));
  if (!font.scheme.empty()) xml.Val("scheme", font.scheme);
}

void ReadStyles(std::string text, ColourResolver& colours, StyleTable& table, std::vector<PreservedElement>& kept) {
  pugi::xml_document doc;
  // The text is this function's own copy and outlives doc, which matters if the nodes point into
  // it.
  ParseXmlInPlace(doc, text, kPart);
  pugi::xml_node root = RootElement(doc, "styleSheet", kPart);
  for (pugi::xml_node node : root.children()) {
    std::string_view name = LocalName(node);
    for (const char* keep : kKeptElements) {
      // Serialized to a string of its own, so it remains usable after doc is gone. The order here
      // is that of the document; WriteStyles sorts it out.
      if (name == keep) kept.push_back({std::string(name), SerializeElement(node)});
    }
  }
  // Must come before the fonts, fills and borders, because their colours are resolved while they
  // are read. The same <colors> element is also kept as XML above.
  if (pugi::xml_node c = Child(root, "colors")) colours.ReadPalette(c);

  std::map<long long, std::string> customFormats;
  for (pugi::xml_node n : Child(root, "numFmts").children()) {
    if (LocalName(n) != "numFmt") continue;
    // An entry without an id is skipped; of two with the same id the later one wins.
    if (auto id = AttrInt(n, "numFmtId")) customFormats[*id] = AttrText(n, "formatCode");
  }
  Font defaultFont;
  auto fonts = ReadList<Font>(root, "fonts", "font", [&](const pugi::xml_node& n) {
    return ReadFont(n, colours, Font{"", 11, false, false, false, Underline::kNone, VerticalPosition::kBaseline, {}, 0, -1, ""});
  });
  auto fills = ReadList<Fill>(root, "fills", "fill", [&](const pugi::xml_node& n) { return ReadFill(n, colours); });
  auto borders = ReadList<Borders>(root, "borders", "border", [&](const pugi::xml_node& n) { return ReadBorders(n, colours); });
  // An xf that omits an id means record 0, so each list needs at least one record. Any other id
  // into an empty list still throws in Pick.
  if (fonts.empty()) fonts.push_back(defaultFont);
  if (fills.empty()) fills.push_back(Fill{});
  if (borders.empty()) borders.push_back(Borders{});

  auto formats = ReadList<CellFormat>(root, "cellXfs", "xf", [&](const pugi::xml_node& xf) {
    CellFormat format;
    long long numFmt = AttrInt(xf, "numFmtId").value_or(0);
    auto custom = customFormats.find(numFmt);
    // The file's own codes come first, so a part that defines id 14 itself overrides the built-in
    // format of that id.
    if (custom != customFormats.end()) {
      format.numberFormat = custom->second;
    } else {
      // The clamp keeps the id within int before the cast: 5000000000 is looked up as 1000. An id
      // with no known format ends up as General.
      format.numberFormat = BuiltinNumberFormat(int(std::clamp<long long>(numFmt, -1, 1000))).value_or("General");
    }
    format.font = Pick(fonts, AttrInt(xf, "fontId").value_or(0), "font");
    format.fill = Pick(fills, AttrInt(xf, "fillId").value_or(0), "fill");
    format.borders = Pick(borders, AttrInt(xf, "borderId").value_or(0), "border");
    format.alignment = ReadAlignment(Child(xf, "alignment"));
    if (pugi::xml_node p = Child(xf, "protection")) {
      format.protection.locked = AttrBool(p, "locked", true);
      format.protection.hidden = AttrBool(p, "hidden", false);
    }
    return format;
  });
  // Cleared only after all records have been read, so a corrupt part that throws above leaves the
  // table as it was; colours and kept may already have changed.
  table.Clear();
  if (formats.empty()) {
    table.Default().font = fonts[0];
    return;
  }
  // Format 0 takes the place of the table's default and the others follow from 1. Each Add has to
  // yield the next index, even for a format equal to an earlier one, or the cells' s values would
  // point to the wrong format.
  table.Default() = formats[0];
  for (size_t i = 1; i < formats.size(); ++i) table.Add(formats[i]);
}

std::string WriteStyles(const StyleTable& table, const std::vector<PreservedElement>& kept) {
  std::vector<std::string> customCodes;
  std::vector<Font> fonts;
  // Seeding these fixes their indices: a fill equal to Fill{} gets 0, the plain gray pattern 1,
  // and the first other fill 2.
  std::vector<Fill> fills{Fill{}, Fill{Pattern::kGray125, {}, {}}};  // both are required first
  std::vector<Borders> borders{Borders{}};
  struct XfIds { int numFmt; size_t font, fill, border; };
  // Runs parallel to table.All(): xfs[i] holds the ids of format i, and the cellXfs loop below
  // relies on that.
  std::vector<XfIds> xfs;
  for (const CellFormat& f : table.All()) {
    int numFmt;
    if (auto builtin = BuiltinNumberFormatId(f.numberFormat)) {
      numFmt = *builtin;
    } else {
      // Custom ids are given out afresh, whatever the file used: the first two distinct codes get
      // 164 and 165. The numFmts loop below must count from the same base.
      numFmt = 164 + int(IndexIn(customCodes, f.numberFormat));
    }
    xfs.push_back({numFmt, IndexIn(fonts, f.font), IndexIn(fills, f.fill), IndexIn(borders, f.borders)});
  }

  XmlWriter xml;
  xml.Open("styleSheet").Attr("xmlns", "http://schemas.openxmlformats.org/spreadsheetml/2006/main");
  if (!customCodes.empty()) {
    xml.Open("numFmts").Attr("count", (long long)customCodes.size());
    for (size_t i = 0; i < customCodes.size(); ++i) {
      xml.Open("numFmt").Attr("numFmtId", (long long)(164 + i)).Attr("formatCode", customCodes[i]).Close();
    }
    xml.Close();
  }
  xml.Open("fonts").Attr("count", (long long)fonts.size());
  for (const Font& font : fonts) {
    xml.Open("font");
    WriteFontProperties(xml, font, false);
    xml.Close();
  }
  xml.Close();
  xml.Open("fills").Attr("count", (long long)fills.size());
  for (const Fill& fill : fills) {
    xml.Open("fill").Open("patternFill").Attr("patternType", PatternToken(fill.pattern));
    // No colours are written for kNone. The gray pattern gets them only if one is not automatic,
    // which keeps the seeded second fill a bare pattern.
    if (fill.pattern != Pattern::kNone && fill.pattern != Pattern::kGray125) {
      WriteColour(xml, "fgColor", fill.foreground);
      WriteColour(xml, "bgColor", fill.background);
    } else if (fill.pattern == Pattern::kGray125 && !(fill.foreground.automatic && fill.background.automatic)) {
      WriteColour(xml, "fgColor", fill.foreground);
      WriteColour(xml, "bgColor", fill.background);
    }
    xml.Close().Close();
  }
  xml.Close();
  xml.Open("borders").Attr("count", (long long)borders.size());
  for (const Borders& b : borders) {
    xml.Open("border");
    if (b.diagonalUp) xml.Attr("diagonalUp", "1");
    if (b.diagonalDown) xml.Attr("diagonalDown", "1");
    WriteEdge(xml, "left", b.left);
    WriteEdge(xml, "right", b.right);
    WriteEdge(xml, "top", b.top);
    WriteEdge(xml, "bottom", b.bottom);
    WriteEdge(xml, "diagonal", b.diagonal);
    xml.Close();
  }
  xml.Close();
  xml.Open("cellStyleXfs").Attr("count", 1LL);
  // The one base record that every xfId below refers to. Its font 0 is the font of the table's
  // first format, since fonts are numbered in table order.
  xml.Open("xf").Attr("numFmtId", 0LL).Attr("fontId", 0LL).Attr("fillId", 0LL).Attr("borderId", 0LL).Close();
  xml.Close();
  xml.Open("cellXfs").Attr("count", (long long)xfs.size());
  for (size_t i = 0; i < xfs.size(); ++i) {
    const CellFormat& f = table.All()[i];
    xml.Open("xf").Attr("numFmtId", xfs[i].numFmt).Attr("fontId", (long long)xfs[i].font)
        .Attr("fillId", (long long)xfs[i].fill).Attr("borderId", (long long)xfs[i].border).Attr("xfId", 0LL);
    if (i != 0) xml.Attr("applyNumberFormat", "1").Attr("applyFont", "1").Attr("applyFill", "1").Attr("applyBorder", "1");
    // Tested here and again below because attributes have to be in the xf start tag before its
    // child elements are opened.
    if (!(f.alignment == Alignment{})) xml.Attr("applyAlignment", "1");
    if (!(f.protection == Protection{})) xml.Attr("applyProtection", "1");
    if (!(f.alignment == Alignment{})) {
      xml.Open("alignment");
      const Alignment& a = f.alignment;
      // Stated even when general: some readers take an <alignment> that has other settings
      // but no horizontal one as left-aligned.
      xml.Attr("horizontal", HorizontalToken(a.horizontal));
      if (a.vertical != VerticalAlignment::kBottom) xml.Attr("vertical", VerticalToken(a.vertical));
      if (a.rotation != 0) xml.Attr("textRotation", (long long)a.rotation);
      if (a.wrap) xml.Attr("wrapText", "1");
      if (a.indent != 0) xml.Attr("indent", (long long)a.indent);
      if (a.shrink) xml.Attr("shrinkToFit", "1");
      xml.Close();
    }
    if (!(f.protection == Protection{})) {
      // Both flags are stated even if just one differs from the default, so nothing depends on a
      // reader's own defaults.
      xml.Open("protection").Attr("locked", f.protection.locked ? "1" : "0").Attr("hidden", f.protection.hidden ? "1" : "0").Close();
    }
    xml.Close();
  }
  xml.Close();
  xml.Open("cellStyles").Attr("count", 1LL);
  xml.Open("cellStyle").Attr("name", "Normal").Attr("xfId", 0LL).Attr("builtinId", 0LL).Close();
  xml.Close();
  // The outer loop sets the order, whatever order kept is in; elements of the same name stay in
  // their kept order, and one whose name is not listed is not written.
  for (const char* name : kKeptElements) {
    for (const PreservedElement& e : kept) {
      if (e.name == name) xml.Raw(e.xml);
    }
  }
  return xml.Finish();
}

}  // namespace tabrix::excel
