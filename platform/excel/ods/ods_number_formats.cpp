// Number styles as format codes: one section per style, the styles a style maps to by its
// conditions as the sections before it.
#include "platform/excel/ods/ods_number_formats.h"

#include <algorithm>
#include <cstring>

#include "platform/excel/ods/ods_values.h"

namespace tabrix::excel::ods {
namespace {

bool IsNumberStyle(const char* name) {
  return std::strncmp(name, "number:", 7) == 0 && std::strstr(name, "-style") != nullptr;
}

// Literal text of a code, each character escaped; a percent sign stays bare, since a bare % is
// what scales a percentage.
std::string Literal(const std::string& text) {
  std::string code;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;  // one UTF-8 character
    std::string character = text.substr(i, length);
    code += character == "%" || character == " " ? character : "\\" + character;
    i += length - 1;
  }
  return code;
}

// A digit count of the file, within what a number format can hold: the application keeps at
// most 30 decimal places, and a count from a damaged file must not size a string.
int DigitCount(const pugi::xml_node& n, const char* attribute, int fallback) {
  constexpr int kMostDigits = 30;
  return std::clamp(n.attribute(attribute).as_int(fallback), -1, kMostDigits);
}

std::string Digits(const pugi::xml_node& n) {
  int integers = DigitCount(n, "number:min-integer-digits", 1);
  int decimals = DigitCount(n, "number:decimal-places", 0);
  bool grouping = n.attribute("number:grouping").as_bool(false);
  std::string code = integers > 0 ? std::string(size_t(integers), '0') : "#";
  if (grouping) code = integers > 1 ? "#," + code : "#,##" + code;
  if (decimals > 0) code += "." + std::string(size_t(decimals), '0');
  return code;
}

std::string Scientific(const pugi::xml_node& n) {
  int exponent = DigitCount(n, "number:min-exponent-digits", 2);
  return Digits(n) + "E+" + std::string(size_t(std::max(exponent, 1)), '0');
}

std::string Fraction(const pugi::xml_node& n) {
  int numerator = std::max(DigitCount(n, "number:min-numerator-digits", 1), 1);
  int denominator = std::max(DigitCount(n, "number:min-denominator-digits", 1), 1);
  int integers = DigitCount(n, "number:min-integer-digits", 0);
  std::string whole = integers > 0 ? std::string(size_t(integers), '0') + " " : "# ";
  return whole + std::string(size_t(numerator), '?') + "/" + std::string(size_t(denominator), '?');
}

bool Long(const pugi::xml_node& n) {
  return std::strcmp(n.attribute("number:style").as_string(), "long") == 0;
}

std::string DatePart(const pugi::xml_node& n, bool afterHours) {
  std::string_view name = n.name();
  if (name == "number:year") return Long(n) ? "yyyy" : "yy";
  if (name == "number:month") {
    if (n.attribute("number:textual").as_bool(false)) return Long(n) ? "mmmm" : "mmm";
    return Long(n) ? "mm" : "m";
  }
  if (name == "number:day") return Long(n) ? "dd" : "d";
  if (name == "number:day-of-week") return Long(n) ? "dddd" : "ddd";
  if (name == "number:hours") return Long(n) ? "hh" : "h";
  if (name == "number:minutes") return Long(n) || afterHours ? "mm" : "m";
  if (name == "number:seconds") {
    int decimals = DigitCount(n, "number:decimal-places", 0);
    return std::string(Long(n) ? "ss" : "s") +
           (decimals > 0 ? "." + std::string(size_t(decimals), '0') : "");
  }
  if (name == "number:am-pm") return "AM/PM";
  if (name == "number:era") return "";
  return "";
}

// A colour of a section as the code's colour names spell it.
std::string ColourCode(const pugi::xml_node& style) {
  pugi::xml_node props = style.child("style:text-properties");
  std::optional<Colour> colour = ColourOf(props.attribute("fo:color").as_string());
  if (!colour) return "";
  switch (colour->rgb) {
    case 0xFF0000:
      return "[RED]";
    case 0x0000FF:
      return "[BLUE]";
    case 0x00FF00:
      return "[GREEN]";
    case 0x000000:
      return "[BLACK]";
    case 0xFFFFFF:
      return "[WHITE]";
    case 0xFFFF00:
      return "[YELLOW]";
    case 0xFF00FF:
      return "[MAGENTA]";
    case 0x00FFFF:
      return "[CYAN]";
    default:
      return "";
  }
}

// The language identifier of a locale ("-804" for zh-CN); empty for one this reader does not know.
std::string LanguageId(const pugi::xml_node& node) {
  std::string language = node.attribute("number:language").as_string();
  std::string country = node.attribute("number:country").as_string();
  if (language == "zh" && country == "CN") return "-804";
  if (language == "en" && country == "US") return "-409";
  if (language == "en" && country == "GB") return "-809";
  if (language == "de" && country == "DE") return "-407";
  if (language == "fr" && country == "FR") return "-40C";
  if (language == "ja" && country == "JP") return "-411";
  return "";
}

// The locale tag of a style with a locale of its own ("[$-409]"), as a code names it in front.
std::string LocaleTag(const pugi::xml_node& style) {
  if (std::strcmp(style.name(), "number:currency-style") == 0) return "";  // the symbol carries it
  std::string id = LanguageId(style);
  return id.empty() ? "" : "[$" + id + "]";
}

// The locale tag of a currency symbol ("[$¥-804]"): the language identifiers the code knows.
std::string CurrencyTag(const pugi::xml_node& symbol) {
  return "[$" + std::string(symbol.text().get()) + LanguageId(symbol) + "]";
}

}  // namespace

void NumberStyles::Add(const pugi::xml_node& container) {
  for (pugi::xml_node style : container.children()) {
    if (IsNumberStyle(style.name())) styles_[style.attribute("style:name").as_string()] = style;
  }
}

std::string NumberStyles::SectionOf(const pugi::xml_node& style) const {
  std::string code = ColourCode(style);
  bool hours = false;
  bool elapsed = !style.attribute("number:truncate-on-overflow").as_bool(true);
  for (pugi::xml_node n : style.children()) {
    std::string_view name = n.name();
    if (name == "number:number")
      code += Digits(n);
    else if (name == "number:scientific-number")
      code += Scientific(n);
    else if (name == "number:fraction")
      code += Fraction(n);
    else if (name == "number:text")
      code += Literal(n.text().get());
    else if (name == "number:currency-symbol")
      code += CurrencyTag(n);
    else if (name == "number:text-content")
      code += "@";
    else if (name == "number:hours" && elapsed)
      code += "[h]", hours = true;
    else if (name.starts_with("number:")) {
      code += DatePart(n, hours);
      hours = hours || name == "number:hours";
    }
  }
  return code;
}

std::string NumberStyles::CodeOf(const std::string& name) const {
  auto found = styles_.find(name);
  if (found == styles_.end()) return "General";
  const pugi::xml_node& style = found->second;
  std::string own = SectionOf(style);
  if (std::strcmp(style.name(), "number:boolean-style") == 0) return "General";
  // A lone number without decimal places given is how the General format is written; "0" gives
  // its places.
  pugi::xml_node number = style.child("number:number");
  bool general = own == "0" && std::strcmp(style.name(), "number:number-style") == 0 &&
                 !number.attribute("number:decimal-places");
  if (own.empty() || general) own = "General";
  // Conditions give the sections in front: value()>=0 or value()>0 the positive one, then
  // value()<0 the negative one; the style itself takes what is left.
  std::string before;
  for (pugi::xml_node map : style.children("style:map")) {
    auto mapped = styles_.find(map.attribute("style:apply-style-name").as_string());
    if (mapped == styles_.end()) continue;
    before += SectionOf(mapped->second) + ";";
  }
  return (own == "General" && before.empty() ? "" : LocaleTag(style)) + before + own;
}

}  // namespace tabrix::excel::ods
