// Cell styles resolved into cell formats: fonts, fills, borders, alignment, protection and the
// number style, applied from the default style down to the named one.
#include "platform/excel/ods/ods_styles.h"

#include <cmath>
#include <cstring>
#include <sstream>
#include <vector>

#include "platform/excel/ods/ods_values.h"

namespace tabrix::excel::ods {
namespace {

// Collects style nodes, font families and number styles, and resolves a named style into a
// CellFormat on demand. CellFormatOf builds a full format from the document's default style and
// the whole parent chain; WithCellStyle and WithTextStyle lay a style over a format the caller
// already has. In each case the Apply functions overwrite only what the style's attributes
// mention, so the rest is inherited. Parents and fonts are looked up while resolving, so all
// containers and font faces must be added first. The stored nodes are handles, so their document
// must stay alive.
constexpr int kMaxParentDepth = 64;
constexpr double kPointsPerIndent = 10;  // one indent level as a spreadsheet lays it out

// Names are unique only within a family, so a cell style and a text style may both be called "T1";
// the family in the key keeps them apart.
std::string Key(std::string_view family, std::string_view name) {
  return std::string(family) + "/" + std::string(name);
}

std::string Unquoted(std::string text) {
  // Removes one matching pair of quotes. The size test keeps a lone quote from counting as both
  // ends.
  if (text.size() >= 2 && (text.front() == '\'' || text.front() == '"') &&
      text.back() == text.front()) {
    return text.substr(1, text.size() - 2);
  }
  return text;
}

// Widths are in points. A solid line is hair up to 0.3, thin below 1.5, medium below 2.25 and
// thick from there on. The dashed and dotted kinds have only two weights, split at 1.5. Double
// lines ignore the width, and an unknown style becomes thin.
BorderStyle LineOf(const std::string& style, double width) {
  bool heavy = width >= 1.5;
  if (style == "solid")
    return width <= 0.3   ? BorderStyle::kHair
           : width < 1.5  ? BorderStyle::kThin
           : width < 2.25 ? BorderStyle::kMedium
                          : BorderStyle::kThick;
  if (style == "dashed" || style == "fine-dashed")
    return heavy ? BorderStyle::kMediumDashed : BorderStyle::kDashed;
  if (style == "dotted") return heavy ? BorderStyle::kMediumDashDot : BorderStyle::kDotted;
  if (style == "dash-dot") return heavy ? BorderStyle::kMediumDashDot : BorderStyle::kDashDot;
  if (style == "dash-dot-dot")
    return heavy ? BorderStyle::kMediumDashDotDot : BorderStyle::kDashDotDot;
  if (style.starts_with("double")) return BorderStyle::kDouble;
  return BorderStyle::kThin;
}

// "0.99pt solid #000000" (in any order) or "none".
BorderEdge EdgeOf(const std::string& text) {
  std::istringstream words(text);
  std::string word, style = "none";
  double width = 0.75;
  Colour colour = Colour::Rgb(0);
  // Each word is tried as a length, then as a colour, and is otherwise taken as the style, which
  // is why the order does not matter. "0.5pt solid #ff0000" gives a thin red edge. Without a style
  // word the style stays "none" and the edge is empty.
  while (words >> word) {
    if (auto points = LengthPoints(word))
      width = *points;
    else if (auto c = ColourOf(word))
      colour = *c;
    else
      style = word;
  }
  if (style == "none" || style == "hidden" || width <= 0) return {};
  return BorderEdge{LineOf(style, width), colour};
}

HorizontalAlignment HorizontalOf(std::string_view align, std::string_view justify) {
  if (align == "start" || align == "left") return HorizontalAlignment::kLeft;
  if (align == "center") return HorizontalAlignment::kCenter;
  if (align == "end" || align == "right") return HorizontalAlignment::kRight;
  if (align == "justify")
    return justify == "distribute" ? HorizontalAlignment::kDistributed
                                   : HorizontalAlignment::kJustify;
  return HorizontalAlignment::kGeneral;
}

// Degrees counter-clockwise as the model's rotation (0-90 up, 91-180 down).
int RotationOf(double degrees) {
  // The two fmod calls bring negative angles into the positive range: -45 becomes 315, which is
  // returned as 135, that is 45 degrees down.
  int angle = int(std::lround(std::fmod(std::fmod(degrees, 360) + 360, 360)));
  if (angle <= 90) return angle;
  if (angle >= 270) return 90 + (360 - angle);
  // Angles from 91 to 269 would turn the text upside down, which the model's range cannot hold.
  // They become straight up through 180 and straight down beyond it.
  return angle <= 180 ? 90 : 180;
}

void ApplyCell(const pugi::xml_node& props, CellFormat& format) {
  if (!props) return;
  if (pugi::xml_attribute a = props.attribute("fo:background-color")) {
    std::optional<Colour> colour = ColourOf(a.value());
    // A value that gives no colour clears a fill inherited from a parent style, instead of keeping
    // it.
    format.fill = colour ? Fill{Pattern::kSolid, *colour, Colour::Auto()} : Fill{};
  }
  // The shorthand sets all four sides first, so that a side's own attribute below can override it.
  if (pugi::xml_attribute a = props.attribute("fo:border")) {
    BorderEdge edge = EdgeOf(a.value());
    format.borders.left = format.borders.right = format.borders.top = format.borders.bottom = edge;
  }
  const std::pair<const char*, BorderEdge Borders::*> edges[] = {
      {"fo:border-left", &Borders::left},
      {"fo:border-right", &Borders::right},
      {"fo:border-top", &Borders::top},
      {"fo:border-bottom", &Borders::bottom}};
  for (const auto& [name, member] : edges) {
    if (pugi::xml_attribute a = props.attribute(name)) format.borders.*member = EdgeOf(a.value());
  }
  // Both diagonals share one edge with a flag each. If both are drawn, the line of
  // style:diagonal-tl-br, read last, is used for both. "none" clears only that direction's flag.
  for (const auto& [name, flag] : {std::pair{"style:diagonal-bl-tr", &Borders::diagonalUp},
                                   std::pair{"style:diagonal-tl-br", &Borders::diagonalDown}}) {
    pugi::xml_attribute a = props.attribute(name);
    if (!a) continue;
    BorderEdge edge = EdgeOf(a.value());
    format.borders.*flag = edge.style != BorderStyle::kNone;
    if (edge.style != BorderStyle::kNone) format.borders.diagonal = edge;
  }
  Alignment& al = format.alignment;
  std::string_view vertical = props.attribute("style:vertical-align").as_string();
  if (vertical == "top")
    al.vertical = VerticalAlignment::kTop;
  else if (vertical == "middle")
    al.vertical = VerticalAlignment::kCenter;
  else if (vertical == "bottom" || vertical == "automatic")
    al.vertical = VerticalAlignment::kBottom;
  // Alignment by value type overrides an inherited horizontal alignment. Repeated content is
  // tested after it, so fill wins when both are set.
  if (std::strcmp(props.attribute("style:text-align-source").as_string(), "value-type") == 0) {
    al.horizontal = HorizontalAlignment::kGeneral;
  }
  if (props.attribute("style:repeat-content").as_bool(false))
    al.horizontal = HorizontalAlignment::kFill;
  if (pugi::xml_attribute a = props.attribute("style:rotation-angle"))
    al.rotation = RotationOf(a.as_double());
  // Stacked text comes after the rotation angle and replaces it.
  if (std::strcmp(props.attribute("style:direction").as_string(), "ttb") == 0)
    al.rotation = kStackedRotation;
  if (pugi::xml_attribute a = props.attribute("fo:wrap-option"))
    al.wrap = std::strcmp(a.value(), "wrap") == 0;
  if (pugi::xml_attribute a = props.attribute("style:shrink-to-fit")) al.shrink = a.as_bool(false);
  if (pugi::xml_attribute a = props.attribute("style:cell-protect")) {
    std::string_view p = a.value();
    // "hidden-and-protected" sets both flags, "formula-hidden" only hidden, and "none" clears
    // both.
    format.protection.locked = p.find("protected") != std::string_view::npos;
    format.protection.hidden = p.find("hidden") != std::string_view::npos;
  }
}

// Needs the cell properties of the same style as well. If they ask for repeated content or
// alignment by value type, ApplyCell has already set the horizontal alignment, and fo:text-align
// must not replace it.
void ApplyParagraph(const pugi::xml_node& props, const pugi::xml_node& cellProps,
                    CellFormat& format) {
  if (!props) return;
  bool repeat = cellProps.attribute("style:repeat-content").as_bool(false);
  bool byValue =
      std::strcmp(cellProps.attribute("style:text-align-source").as_string(), "value-type") == 0;
  if (pugi::xml_attribute a = props.attribute("fo:text-align"); a && !repeat && !byValue) {
    format.alignment.horizontal =
        HorizontalOf(a.value(), props.attribute("css3t:text-justify").as_string());
  }
  if (pugi::xml_attribute a = props.attribute("fo:margin-left")) {
    // Rounds to the nearest level: 20pt gives 2 and 14pt gives 1. An unreadable length gives 0.
    format.alignment.indent =
        int(std::lround(LengthPoints(a.value()).value_or(0) / kPointsPerIndent));
  }
}

}  // namespace

void Styles::AddFontFaces(const pugi::xml_node& decls) {
  for (pugi::xml_node face : decls.children("style:font-face")) {
    std::string family = Unquoted(face.attribute("svg:font-family").as_string());
    // A face declared again under the same name replaces the earlier one.
    fontFamilies_[face.attribute("style:name").as_string()] = family;
  }
}

void Styles::Add(const pugi::xml_node& container) {
  numbers_.Add(container);
  for (pugi::xml_node style : container.children()) {
    std::string_view name = style.name();
    if (name == "style:style") {
      styles_[Key(style.attribute("style:family").as_string(),
                  style.attribute("style:name").as_string())] = style;
    } else if (name == "style:default-style" &&
               std::strcmp(style.attribute("style:family").as_string(), "table-cell") == 0) {
      // Only the table-cell family's default is kept; the last one added wins.
      defaultCellStyle_ = style;
    }
  }
}

pugi::xml_node Styles::Find(const std::string& name, std::string_view family) const {
  auto found = styles_.find(Key(family, name));
  return found == styles_.end() ? pugi::xml_node() : found->second;
}

void Styles::ApplyText(const pugi::xml_node& props, Font& font) const {
  if (!props) return;
  if (pugi::xml_attribute a = props.attribute("style:font-name")) {
    auto family = fontFamilies_.find(a.value());
    // style:font-name refers to a declared face. If that face is unknown or has no family, the
    // name itself serves as the font name. fo:font-family is used only when style:font-name is
    // absent.
    font.name =
        family != fontFamilies_.end() && !family->second.empty() ? family->second : a.value();
  } else if (pugi::xml_attribute f = props.attribute("fo:font-family")) {
    font.name = Unquoted(f.value());
  }
  if (auto size = LengthPoints(props.attribute("fo:font-size").as_string())) font.size = *size;
  if (pugi::xml_attribute a = props.attribute("fo:font-weight")) {
    std::string_view w = a.value();
    // Besides "bold", three-character weights starting with 6 to 9 count as bold: "600" does,
    // "500" does not.
    font.bold = w == "bold" || (!w.empty() && w[0] >= '6' && w[0] <= '9' && w.size() == 3);
  }
  if (pugi::xml_attribute a = props.attribute("fo:font-style"))
    font.italic = std::strcmp(a.value(), "normal") != 0;
  if (pugi::xml_attribute a = props.attribute("style:text-underline-style")) {
    bool none = std::strcmp(a.value(), "none") == 0;
    bool twice =
        std::strcmp(props.attribute("style:text-underline-type").as_string(), "double") == 0;
    // "none" wins over a double type given alongside it.
    font.underline = none ? Underline::kNone : twice ? Underline::kDouble : Underline::kSingle;
  }
  if (pugi::xml_attribute a = props.attribute("style:text-line-through-style")) {
    font.strike = std::strcmp(a.value(), "none") != 0;
  }
  if (pugi::xml_attribute a = props.attribute("fo:color")) {
    std::optional<Colour> colour = ColourOf(a.value());
    font.colour = colour ? *colour : Colour::Auto();
  }
  if (pugi::xml_attribute a = props.attribute("style:text-position")) {
    std::string_view p = a.value();
    // The position may be a word or a percentage: "super 58%" and "33% 58%" raise the text, "-33%
    // 58%" lowers it, and "0% 100%" is the baseline.
    bool super = p.starts_with("super") || (!p.empty() && p[0] >= '1' && p[0] <= '9');
    bool sub = p.starts_with("sub") || p.starts_with("-");
    font.position = super ? VerticalPosition::kSuperscript
                    : sub ? VerticalPosition::kSubscript
                          : VerticalPosition::kBaseline;
  }
}

// ApplyCell runs before ApplyParagraph, which relies on the alignment it has set. Without a data
// style name the inherited number format stays.
void Styles::Apply(const pugi::xml_node& style, CellFormat& format) const {
  pugi::xml_node cell = style.child("style:table-cell-properties");
  ApplyCell(cell, format);
  ApplyParagraph(style.child("style:paragraph-properties"), cell, format);
  ApplyText(style.child("style:text-properties"), format.font);
  if (pugi::xml_attribute data = style.attribute("style:data-style-name"))
    format.numberFormat = numbers_.CodeOf(data.value());
}

CellFormat Styles::WithCellStyle(CellFormat format, const std::string& name) const {
  std::vector<pugi::xml_node> chain;
  for (pugi::xml_node s = Find(name, "table-cell"); s && chain.size() < kMaxParentDepth;
       s = Find(s.attribute("style:parent-style-name").as_string(), "table-cell")) {
    // Stops before "Default", whose properties would otherwise overwrite those of the format
    // passed in.
    if (std::strcmp(s.attribute("style:name").as_string(), "Default") == 0) break;
    chain.push_back(s);
  }
  // The chain was collected from the named style upwards, so it is applied backwards, parents
  // first, and the nearest style has the last word.
  for (auto s = chain.rbegin(); s != chain.rend(); ++s) Apply(*s, format);
  return format;
}

CellFormat Styles::WithTextStyle(CellFormat format, const std::string& textStyle) const {
  // An unknown text style gives a null node, and ApplyText then leaves the font as it was.
  ApplyText(Find(textStyle, "text").child("style:text-properties"), format.font);
  return format;
}

CellFormat Styles::CellFormatOf(const std::string& name) const {
  std::vector<pugi::xml_node> chain;
  // The depth limit also ends a loop of styles that name each other as parents.
  for (pugi::xml_node s = Find(name, "table-cell"); s && chain.size() < kMaxParentDepth;
       s = Find(s.attribute("style:parent-style-name").as_string(), "table-cell")) {
    chain.push_back(s);
  }
  CellFormat format;
  format.font = Font{};
  // The default style goes under the whole chain, so an unknown name still gets it. If it sets
  // 10pt and the named style only bold, the result is 10pt bold.
  if (defaultCellStyle_) Apply(defaultCellStyle_, format);
  for (auto s = chain.rbegin(); s != chain.rend(); ++s) Apply(*s, format);
  return format;
}

}  // namespace tabrix::excel::ods
