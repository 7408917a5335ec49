// Page layouts as page setups. A page style measures its top and bottom margins from the page
// edge to the header and footer, whose heights come before the body; the model measures the
// body's margins from the edge, and the header's and footer's apart.
#include "platform/excel/ods/ods_page_setup.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/excel/model/units.h"
#include "platform/excel/ods/ods_values.h"

namespace tabrix::excel::ods {
namespace {

// Gathers page layouts and master pages by name and turns a master page into a PageSetup on
// request. SetupOf finds the master page, follows its layout name, and lets ReadLayout fill in
// paper, margins, scaling and print flags. Only then does it split the top and bottom margins
// between band and body, because that step adds to the margins ReadLayout has set. A name that is
// not found becomes a null node, whose missing attributes lead to the fallbacks here.
constexpr double kDefaultMarginInches = 2 / 2.54;

struct Paper {
  double width, height;  // inches, portrait
  int code;
};
constexpr Paper kPapers[] = {{8.5, 11, 1},         {8.5, 14, 5},         {11.6929, 16.5354, 8},
                             {8.2677, 11.6929, 9}, {5.8268, 8.2677, 11}, {7.1654, 10.1181, 13}};

// Compares shorter side with shorter and longer with longer, so a landscape page finds its
// portrait entry: 11.6929 by 8.2677 gives 9. Each side may be off by less than 0.03 inch, which
// absorbs rounding of metric sizes. A size that matches no entry also gives 9.
int PaperCode(double width, double height) {
  double shorter = std::min(width, height), longer = std::max(width, height);
  for (const Paper& p : kPapers) {
    if (std::fabs(p.width - shorter) < 0.03 && std::fabs(p.height - longer) < 0.03) return p.code;
  }
  return 9;
}

double Inches(const pugi::xml_node& node, const char* name, double fallback) {
  // A length that is read is rounded to whole twips, but the fallback is returned as it is. The
  // default margin is about 1133.86 twips, so a margin read from the file never equals it, and the
  // page style writer can tell the two apart.
  std::optional<double> points = LengthPoints(node.attribute(name).as_string());
  return points ? PointsToInches(WholeTwips(*points)) : fallback;
}

// A missing style:display counts as shown; a missing element does not.
bool Shown(const pugi::xml_node& node) {
  return node && node.attribute("style:display").as_bool(true);
}

// The height a shown header or footer takes before the body, in inches.
double BandHeight(const pugi::xml_node& bandStyle, const char* spacing) {
  pugi::xml_node props = bandStyle.child("style:header-footer-properties");
  // A fixed height already includes the spacing to the body, as WriteBand writes it. A minimum
  // height does not, so the spacing is added in that case.
  if (props.attribute("svg:height")) return Inches(props, "svg:height", 0);
  return Inches(props, "fo:min-height", 0) + Inches(props, spacing, 0);
}

// Walks the content depth first. Literal ampersands are doubled so that they cannot be taken for
// codes: "R&D" becomes "R&&D", not "R" and a date field.
void AppendText(const pugi::xml_node& node, std::string& out) {
  // An element has no value of its own, so this loop matters for nodes such as CDATA sections that
  // the recursion below reaches.
  for (const char* c = node.value(); *c; ++c)
    out += *c == '&' ? std::string("&&") : std::string(1, *c);
  for (pugi::xml_node n : node.children()) {
    if (n.type() == pugi::node_pcdata) {
      for (const char* c = n.value(); *c; ++c)
        out += *c == '&' ? std::string("&&") : std::string(1, *c);
      continue;
    }
    // A field becomes its code and its children are not visited, which drops the text stored in
    // it: a page number holding "1" gives "&P", not "&P1". Elements without a branch here, such as
    // spans, contribute their contents. The space count is held to 1 to 1000, so a huge text:c
    // cannot blow up the string.
    std::string_view name = n.name();
    if (name == "text:page-number")
      out += "&P";
    else if (name == "text:page-count")
      out += "&N";
    else if (name == "text:sheet-name")
      out += "&A";
    else if (name == "text:date")
      out += "&D";
    else if (name == "text:time")
      out += "&T";
    else if (name == "text:file-name" || name == "text:title")
      out += "&F";
    else if (name == "text:s")
      out += std::string(size_t(std::clamp(n.attribute("text:c").as_int(1), 1, 1000)), ' ');
    else if (name == "text:tab")
      out += ' ';
    else if (name == "text:line-break")
      out += '\n';
    else
      AppendText(n, out);
  }
}

std::string RegionText(const pugi::xml_node& region) {
  std::string text;
  for (pugi::xml_node p : region.children("text:p")) {
    // Empty paragraphs at the start leave no line break, while later ones do: "", "A", "", "B"
    // gives "A", an empty line, then "B".
    if (!text.empty()) text += '\n';
    AppendText(p, text);
  }
  return text;
}

void ReadLayout(const pugi::xml_node& props, PageSetup& setup) {
  setup.leftMargin = Inches(props, "fo:margin-left", kDefaultMarginInches);
  setup.rightMargin = Inches(props, "fo:margin-right", kDefaultMarginInches);
  setup.topMargin = Inches(props, "fo:margin-top", kDefaultMarginInches);
  setup.bottomMargin = Inches(props, "fo:margin-bottom", kDefaultMarginInches);
  double width = Inches(props, "fo:page-width", 8.2677),
         height = Inches(props, "fo:page-height", 11.6929);
  setup.paperSize = PaperCode(width, height);
  std::string_view orientation = props.attribute("style:print-orientation").as_string();
  setup.orientation = orientation == "landscape" ? Orientation::kLandscape : Orientation::kPortrait;
  // The three kinds of scaling exclude each other, tried in this order. If only one of X and Y is
  // given, the other is stored as 0.
  if (pugi::xml_attribute x = props.attribute("style:scale-to-X");
      x || props.attribute("style:scale-to-Y")) {
    setup.fitToPage = true;
    setup.fitToWidth = x.as_int(0);
    setup.fitToHeight = props.attribute("style:scale-to-Y").as_int(0);
  } else if (pugi::xml_attribute pages = props.attribute("style:scale-to-pages")) {
    setup.fitToPage = true;
    setup.fitToWidth = pages.as_int(1);
    setup.fitToHeight = 0;
  } else if (pugi::xml_attribute scale = props.attribute("style:scale-to")) {
    // strtod stops at the percent sign, so "85%" gives 85.
    setup.scale = int(std::lround(std::strtod(scale.value(), nullptr)));
  }
  // Without a number of its own ("continue"), each sheet's pages are numbered from 1 as the
  // spreadsheet prints them.
  setup.useFirstPageNumber = true;
  // as_int gives 0 for a word such as "continue" and 1 only when the attribute is missing; max
  // lifts both to at least 1.
  setup.firstPageNumber = std::max(props.attribute("style:first-page-number").as_int(1), 1);
  setup.order = std::strcmp(props.attribute("style:print-page-order").as_string(), "ltr") == 0
                    ? PageOrder::kOverThenDown
                    : PageOrder::kDownThenOver;
  // The attribute is a list of words, so each option is searched for within it; without the
  // attribute all three are off.
  std::string_view print = props.attribute("style:print").as_string();
  setup.gridLines = print.find("grid") != std::string_view::npos;
  setup.headings = print.find("headers") != std::string_view::npos;
  setup.comments = print.find("annotations") != std::string_view::npos ? PrintComments::kAtEnd
                                                                       : PrintComments::kNone;
  std::string_view centring = props.attribute("style:table-centering").as_string();
  setup.centerHorizontally = centring == "horizontal" || centring == "both";
  setup.centerVertically = centring == "vertical" || centring == "both";
}

}  // namespace

// A left region "A & B" with a page number on the right gives "&LA && B&R&P". Empty regions add no
// code.
std::string HeaderFooterText(const pugi::xml_node& node) {
  if (!Shown(node)) return {};
  const std::pair<const char*, const char*> regions[] = {
      {"style:region-left", "&L"}, {"style:region-center", "&C"}, {"style:region-right", "&R"}};
  std::string text;
  bool anyRegion = false;
  for (const auto& [name, code] : regions) {
    pugi::xml_node region = node.child(name);
    if (!region) continue;
    anyRegion = true;
    std::string part = RegionText(region);
    if (!part.empty()) text += code + part;
  }
  // Without region elements the paragraphs sit directly under the header or footer and count as
  // the centre section. One region element, even an empty one, is enough to skip this.
  if (!anyRegion) {
    std::string centre = RegionText(node);
    if (!centre.empty()) text = "&C" + centre;
  }
  return text;
}

// A name met again in a later container replaces the earlier node.
void PageStyles::Add(const pugi::xml_node& container) {
  for (pugi::xml_node n : container.children()) {
    std::string_view name = n.name();
    if (name == "style:page-layout") layouts_[n.attribute("style:name").as_string()] = n;
    if (name == "style:master-page") masters_[n.attribute("style:name").as_string()] = n;
  }
}

PageSetup PageStyles::SetupOf(const std::string& masterPage) const {
  PageSetup setup;
  auto master = masters_.find(masterPage);
  pugi::xml_node masterNode = master == masters_.end() ? pugi::xml_node() : master->second;
  auto layout = layouts_.find(masterNode.attribute("style:page-layout-name").as_string());
  pugi::xml_node layoutNode = layout == layouts_.end() ? pugi::xml_node() : layout->second;
  ReadLayout(layoutNode.child("style:page-layout-properties"), setup);
  pugi::xml_node header = masterNode.child("style:header"),
                 footer = masterNode.child("style:footer");
  // The layout's margin ends at the header, so it becomes the header margin before the band is
  // added to reach the body. A 0.5in margin with a 0.3in header gives headerMargin 0.5 and
  // topMargin 0.8. A hidden header leaves both values alone.
  if (Shown(header)) {
    setup.headerMargin = setup.topMargin;
    setup.topMargin += BandHeight(layoutNode.child("style:header-style"), "fo:margin-bottom");
  }
  // Mirrors the header; the footer's spacing is its top margin, the side facing the body.
  if (Shown(footer)) {
    setup.footerMargin = setup.bottomMargin;
    setup.bottomMargin += BandHeight(layoutNode.child("style:footer-style"), "fo:margin-top");
  }
  setup.oddHeader = HeaderFooterText(header);
  setup.oddFooter = HeaderFooterText(footer);
  return setup;
}

}  // namespace tabrix::excel::ods
