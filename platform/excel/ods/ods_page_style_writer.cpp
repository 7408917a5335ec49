// Page layouts from page setups. A page style measures its top and bottom margins from the page
// edge to the header and footer, and gives the header's height before the body; the model
// measures the body's margins from the edge, and the header's and footer's apart.
#include "platform/excel/ods/ods_page_style_writer.h"

#include <algorithm>
#include <utility>

namespace tabrix::excel::ods {
namespace {

struct Paper {
  int code;
  const char* width;  // portrait
  const char* height;
};
constexpr Paper kPapers[] = {{1, "8.5in", "11in"},           {5, "8.5in", "14in"},
                             {8, "11.6929in", "16.5354in"},  {9, "8.2677in", "11.6929in"},
                             {11, "5.8268in", "8.2677in"},   {13, "7.1654in", "10.1181in"}};

constexpr double kDefaultMarginInches = 2 / 2.54;

std::string InchText(double inches) { return FormatNumber(std::max(inches, 0.0)) + "in"; }

// A margin; the document's default (2 cm, which no length in whole twips gives) is left out.
void Margin(XmlWriter& xml, const char* name, double inches) {
  if (inches != kDefaultMarginInches) xml.Attr(name, InchText(inches));
}

const Paper& PaperOf(int code) {
  for (const Paper& p : kPapers) {
    if (p.code == code) return p;
  }
  return kPapers[0];
}

std::string PrintText(const PageSetup& s) {
  std::string print = "charts drawings objects zero-values";
  if (s.comments != PrintComments::kNone) print += " annotations";
  if (s.gridLines) print += " grid";
  if (s.headings) print += " headers";
  return print;
}

const char* Centring(const PageSetup& s) {
  if (s.centerHorizontally && s.centerVertically) return "both";
  if (s.centerHorizontally) return "horizontal";
  return s.centerVertically ? "vertical" : "none";
}

// The band of a header (or footer): its fixed height between the header margin and the body's,
// the spacing to the body included.
void WriteBand(XmlWriter& xml, const char* element, double height, const char* spacing) {
  xml.Open(element).Open("style:header-footer-properties");
  xml.Attr("svg:height", InchText(height)).Attr(spacing, "0in");
  xml.Close().Close();
}

// One region's text: "&P of &N" as text with page-number and page-count fields, lines as
// paragraphs; font codes (&B, &"Arial,Bold", &12) are left out.
void WriteRegionText(XmlWriter& xml, const std::string& section) {
  xml.Open("text:p");
  std::string text;
  auto flush = [&]() {
    if (!text.empty()) xml.Text(text);
    text.clear();
  };
  for (size_t i = 0; i < section.size(); ++i) {
    char c = section[i];
    if (c == '\n') {
      flush();
      xml.Close().Open("text:p");
      continue;
    }
    if (c != '&' || i + 1 == section.size()) {
      text += c;
      continue;
    }
    char code = section[++i];
    const std::pair<char, const char*> fields[] = {{'P', "text:page-number"}, {'N', "text:page-count"},
                                                   {'A', "text:sheet-name"},  {'D', "text:date"},
                                                   {'T', "text:time"},        {'F', "text:file-name"}};
    const char* field = nullptr;
    for (const auto& [letter, name] : fields) {
      if (code == letter) field = name;
    }
    if (code == '&') {
      text += '&';
    } else if (field) {
      flush();
      xml.Open(field).Text(code == 'P' ? "1" : "").Close();
    } else if (code == '"') {
      size_t end = section.find('"', i + 1);
      i = end == std::string::npos ? section.size() : end;
    } else {
      while (i + 1 < section.size() && code >= '0' && code <= '9' && section[i + 1] >= '0' && section[i + 1] <= '9')
        ++i;
    }
  }
  flush();
  xml.Close();
}

void WriteHeaderFooter(XmlWriter& xml, const char* element, const std::string& text) {
  xml.Open(element);
  if (text.empty()) {
    xml.Attr("style:display", "false").Close();
    return;
  }
  HeaderFooterSections sections = SplitHeaderFooter(text);
  const std::pair<const char*, const std::string*> regions[] = {{"style:region-left", &sections.left},
                                                                 {"style:region-center", &sections.center},
                                                                 {"style:region-right", &sections.right}};
  for (const auto& [name, part] : regions) {
    xml.Open(name);
    WriteRegionText(xml, *part);
    xml.Close();
  }
  xml.Close();
}

}  // namespace

void WritePageLayout(XmlWriter& xml, const std::string& name, const PageSetup& s) {
  xml.Open("style:page-layout").Attr("style:name", name);
  xml.Open("style:page-layout-properties");
  const Paper& paper = PaperOf(s.paperSize);
  bool landscape = s.orientation == Orientation::kLandscape;
  xml.Attr("fo:page-width", landscape ? paper.height : paper.width);
  xml.Attr("fo:page-height", landscape ? paper.width : paper.height);
  xml.Attr("style:print-orientation", landscape ? "landscape" : "portrait");
  bool header = !s.oddHeader.empty(), footer = !s.oddFooter.empty();
  Margin(xml, "fo:margin-left", s.leftMargin);
  Margin(xml, "fo:margin-right", s.rightMargin);
  Margin(xml, "fo:margin-top", header ? s.headerMargin : s.topMargin);
  Margin(xml, "fo:margin-bottom", footer ? s.footerMargin : s.bottomMargin);
  if (s.fitToPage) {
    xml.Attr("style:scale-to-X", s.fitToWidth).Attr("style:scale-to-Y", s.fitToHeight);
  } else {
    xml.Attr("style:scale-to", std::to_string(s.scale) + "%");
  }
  if (s.useFirstPageNumber) xml.Attr("style:first-page-number", s.firstPageNumber);
  xml.Attr("style:print-page-order", s.order == PageOrder::kOverThenDown ? "ltr" : "ttb");
  xml.Attr("style:print", PrintText(s));
  xml.Attr("style:table-centering", Centring(s));
  xml.Close();
  WriteBand(xml, "style:header-style", header ? s.topMargin - s.headerMargin : 0, "fo:margin-bottom");
  WriteBand(xml, "style:footer-style", footer ? s.bottomMargin - s.footerMargin : 0, "fo:margin-top");
  xml.Close();
}

void WriteMasterPage(XmlWriter& xml, const std::string& name, const std::string& layout,
                     const PageSetup& s) {
  xml.Open("style:master-page").Attr("style:name", name).Attr("style:page-layout-name", layout);
  WriteHeaderFooter(xml, "style:header", s.oddHeader);
  WriteHeaderFooter(xml, "style:footer", s.oddFooter);
  xml.Close();
}

}  // namespace tabrix::excel::ods
