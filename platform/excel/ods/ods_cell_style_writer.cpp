// Fills, borders, alignment, protection and fonts as OpenDocument style properties.
#include "platform/excel/ods/ods_cell_style_writer.h"

#include <cstdio>

namespace tabrix::excel::ods {
namespace {

// An indent counts steps, not a length, so WriteParagraphProperties multiplies it by this: an
// indent of 3 becomes a left margin of 30 points.
constexpr double kPointsPerIndent = 10;
constexpr const char* kDoubleWidths = "0.0071in 0.0016in 0.0071in";

// Masks off whatever lies above the low 24 bits, so 0xFF1E90FF gives "#1e90ff"; the mask also
// keeps the result at seven characters, which with the terminator fill the buffer exactly. It does
// not look at the automatic flag, so callers test that first.
std::string Hex(const Colour& colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", unsigned(colour.rgb & 0xFFFFFF));
  return text;
}

// "0.74pt solid #000000" for an edge; "none" for none.
std::string EdgeText(const BorderEdge& edge) {
  // Stays null until a case sets it, and the switch has no default. A style added to BorderStyle
  // needs a case here, because a std::string cannot be built from a null pointer.
  const char* line = nullptr;
  switch (edge.style) {
    case BorderStyle::kNone: return "none";
    case BorderStyle::kHair: line = "0.26pt solid"; break;
    case BorderStyle::kThin: line = "0.74pt solid"; break;
    case BorderStyle::kMedium: line = "1.76pt solid"; break;
    case BorderStyle::kThick: line = "2.49pt solid"; break;
    case BorderStyle::kDashed: line = "0.74pt dashed"; break;
    case BorderStyle::kMediumDashed: line = "1.76pt dashed"; break;
    case BorderStyle::kDotted: line = "0.74pt dotted"; break;
    case BorderStyle::kDouble: line = "2.6pt double"; break;
    case BorderStyle::kDashDot: line = "0.74pt dash-dot"; break;
    // The slanted variant is written as the plain medium dash-dot, so the two cannot be told apart
    // in the written style.
    case BorderStyle::kMediumDashDot:
    case BorderStyle::kSlantDashDot: line = "1.76pt dash-dot"; break;
    case BorderStyle::kDashDotDot: line = "0.74pt dash-dot-dot"; break;
    case BorderStyle::kMediumDashDotDot: line = "1.76pt dash-dot-dot"; break;
  }
  // An edge has to name a concrete colour, so an automatic one is written as black: a thin
  // automatic edge becomes "0.74pt solid #000000".
  return std::string(line) + " " + (edge.colour.automatic ? std::string("#000000") : Hex(edge.colour));
}

// Justified and distributed text share one word, so that distinction is lost on writing. The
// return after the switch covers a value that matches no enumerator.
const char* VerticalText(VerticalAlignment v) {
  switch (v) {
    case VerticalAlignment::kTop: return "top";
    case VerticalAlignment::kCenter: return "middle";
    case VerticalAlignment::kBottom: return "bottom";
    case VerticalAlignment::kJustify:
    case VerticalAlignment::kDistributed: return "justify";
  }
  return "bottom";
}

const char* ProtectText(const Protection& p) {
  if (p.locked && p.hidden) return "protected formula-hidden";
  if (p.locked) return "protected";
  return p.hidden ? "formula-hidden" : "none";
}

// Degrees counter-clockwise of the model's rotation (0-90 up, 91-180 down).
int RotationDegrees(int rotation) {
  // Angles up to 90 already run counter-clockwise and pass unchanged: 45 stays 45.
  if (rotation <= 90) return rotation;
  // Above 90 the excess over 90 is a downward tilt, taken back from a full turn: 135 is 45 down
  // and gives 315, and 180 gives 270.
  if (rotation <= 180) return 360 - (rotation - 90);
  // Larger values are not angles. Stacked text is expressed by style:direction in
  // WriteTableCellProperties instead.
  return 0;
}

void WriteTableCellProperties(XmlWriter& xml, const CellFormat& f) {
  xml.Open("style:table-cell-properties");
  // Whatever the pattern, a filled cell is written as its plain foreground colour. No pattern, or
  // an automatic foreground, counts as unfilled and is written as "transparent" rather than left
  // out, so that a parent's background cannot show through.
  bool filled = f.fill.pattern != Pattern::kNone && !f.fill.foreground.automatic;
  xml.Attr("fo:background-color", filled ? Hex(f.fill.foreground) : std::string("transparent"));
  // Points into the format instead of copying the edges; f outlives the loop. Each side gets its
  // own attribute because the four may differ.
  const std::pair<const char*, const BorderEdge*> edges[] = {{"left", &f.borders.left},
                                                              {"right", &f.borders.right},
                                                              {"top", &f.borders.top},
                                                              {"bottom", &f.borders.bottom}};
  for (const auto& [side, edge] : edges) {
    xml.Attr(std::string("fo:border-") + side, EdgeText(*edge));
    // A double line names the widths of its two lines and the gap between them.
    if (edge->style == BorderStyle::kDouble) xml.Attr(std::string("style:border-line-width-") + side, kDoubleWidths);
  }
  // The model holds one diagonal edge and two flags for its direction, so the same text serves
  // both attributes. A direction whose flag is off gets "none" even if the edge has a style, and
  // its line widths are written only when that direction is drawn with a double line.
  std::string diagonal = EdgeText(f.borders.diagonal);
  bool doubleDiagonal = f.borders.diagonal.style == BorderStyle::kDouble;
  xml.Attr("style:diagonal-bl-tr", f.borders.diagonalUp ? diagonal : std::string("none"));
  if (f.borders.diagonalUp && doubleDiagonal) xml.Attr("style:diagonal-bl-tr-widths", kDoubleWidths);
  xml.Attr("style:diagonal-tl-br", f.borders.diagonalDown ? diagonal : std::string("none"));
  if (f.borders.diagonalDown && doubleDiagonal) xml.Attr("style:diagonal-tl-br-widths", kDoubleWidths);
  const Alignment& a = f.alignment;
  xml.Attr("style:vertical-align", VerticalText(a.vertical));
  // "value-type" lets alignment follow the kind of value in the cell. With "fix" the paragraph's
  // fo:text-align decides, so this must agree with WriteParagraphProperties, which leaves that
  // attribute out for general alignment.
  xml.Attr("style:text-align-source", a.horizontal == HorizontalAlignment::kGeneral ? "value-type" : "fix");
  xml.Attr("style:repeat-content", a.horizontal == HorizontalAlignment::kFill ? "true" : "false");
  xml.Attr("style:rotation-angle", RotationDegrees(a.rotation));
  xml.Attr("style:direction", a.rotation == kStackedRotation ? "ttb" : "ltr");
  xml.Attr("fo:wrap-option", a.wrap ? "wrap" : "no-wrap");
  xml.Attr("style:shrink-to-fit", a.shrink ? "true" : "false");
  xml.Attr("style:cell-protect", ProtectText(f.protection));
  xml.Close();
}

void WriteParagraphProperties(XmlWriter& xml, const Alignment& a) {
  xml.Open("style:paragraph-properties");
  switch (a.horizontal) {
    case HorizontalAlignment::kLeft: xml.Attr("fo:text-align", "start"); break;
    case HorizontalAlignment::kCenter:
    // Centring across several cells is reduced to ordinary centring within the cell.
    case HorizontalAlignment::kCenterContinuous: xml.Attr("fo:text-align", "center"); break;
    case HorizontalAlignment::kRight: xml.Attr("fo:text-align", "end"); break;
    case HorizontalAlignment::kJustify: xml.Attr("fo:text-align", "justify"); break;
    case HorizontalAlignment::kDistributed:
      // The css3t prefix must be declared on the document's root element, which is written
      // elsewhere.
      xml.Attr("fo:text-align", "justify").Attr("css3t:text-justify", "distribute");
      break;
    // Neither has a text-align value here: general alignment is carried by style:text-align-source
    // and fill by style:repeat-content, both among the cell properties.
    case HorizontalAlignment::kGeneral:
    case HorizontalAlignment::kFill: break;
  }
  xml.Attr("fo:margin-left", FormatNumber(a.indent * kPointsPerIndent) + "pt");
  xml.Close();
}

}  // namespace

void WriteTextProperties(XmlWriter& xml, const Font& font) {
  xml.Open("style:text-properties");
  std::string size = FormatNumber(font.size) + "pt";
  const char* weight = font.bold ? "bold" : "normal";
  const char* posture = font.italic ? "italic" : "normal";
  xml.Attr("style:font-name", font.name).Attr("fo:font-size", size);
  xml.Attr("fo:font-weight", weight).Attr("fo:font-style", posture);
  // The same for text of East Asian and complex scripts, which keep properties of their own.
  for (const char* script : {"asian", "complex"}) {
    // Turns "style:font-size" into "style:font-size-asian" and so on. The western size, weight and
    // posture belong to the fo namespace, but their counterparts for the other scripts belong to
    // style, hence the different prefixes.
    std::string suffix = std::string("-") + script;
    xml.Attr("style:font-name" + suffix, font.name).Attr("style:font-size" + suffix, size);
    xml.Attr("style:font-weight" + suffix, weight).Attr("style:font-style" + suffix, posture);
  }
  bool underline = font.underline != Underline::kNone;
  xml.Attr("style:text-underline-style", underline ? "solid" : "none");
  if (underline) {
    // Accounting underlines keep their line count but not their accounting form: a double
    // accounting underline is written as "double", and a style other than the two doubles as
    // "single".
    bool twice = font.underline == Underline::kDouble || font.underline == Underline::kDoubleAccounting;
    xml.Attr("style:text-underline-type", twice ? "double" : "single");
    xml.Attr("style:text-underline-width", "auto").Attr("style:text-underline-color", "font-color");
  }
  xml.Attr("style:text-line-through-style", font.strike ? "solid" : "none");
  // Exactly one of the two is written: an automatic colour is left to the application, which picks
  // one that suits the background, while a fixed colour is given outright.
  if (font.colour.automatic)
    xml.Attr("style:use-window-font-color", "true");
  else
    xml.Attr("fo:color", Hex(font.colour));
  // The first part moves the text off the baseline and the percentage scales it. "0% 100%" states
  // normal text outright, which cancels a raised or lowered position in a parent style.
  const char* position = font.position == VerticalPosition::kSuperscript ? "super 58%"
                         : font.position == VerticalPosition::kSubscript ? "sub 58%"
                                                                         : "0% 100%";
  xml.Attr("style:text-position", position);
  xml.Close();
}

// The three elements follow the order in which the OpenDocument schema lists them within a cell
// style, so the calls should not be swapped. Each call closes the element it opens, leaving the
// caller's style:style open.
void WriteCellProperties(XmlWriter& xml, const CellFormat& format) {
  WriteTableCellProperties(xml, format);
  WriteParagraphProperties(xml, format.alignment);
  WriteTextProperties(xml, format.font);
}

}  // namespace tabrix::excel::ods
