// Format codes taken apart into the elements of a number style: digits, fractions, exponents,
// date and time parts, literal text, the text placeholder, currency symbols and colours.
#include "platform/excel/ods/ods_number_style_writer.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace tabrix::excel::ods {
namespace {

struct Element {
  std::string name;                                       // "number:number", "number:text", ...
  std::vector<std::pair<std::string, std::string>> attrs;  // in the order written
  std::string text;                                        // text of number:text and currency symbols
};

// What one section of a code parses to. The flags record which kinds of parts occurred, and
// FamilyOf picks the style family from them once the whole section is read.
struct Section {
  std::vector<Element> elements;
  std::string colour;    // "#ff0000"; empty when none
  std::string language, country;  // the locale of a [$-409] tag
  bool elapsedHours = false;
  bool percent = false, currency = false, date = false, time = false, text = false, number = false;
};

struct Locale {
  const char* id;
  const char* language;
  const char* country;
};
// The identifiers are upper case because LocaleOf folds its argument to upper case. LanguageId in
// the number format reader knows the same six locales, so a change here needs one there for codes
// to survive a round trip.
constexpr Locale kLocales[] = {{"804", "zh", "CN"}, {"409", "en", "US"}, {"809", "en", "GB"},
                               {"407", "de", "DE"}, {"40C", "fr", "FR"}, {"411", "ja", "JP"}};

const Locale* LocaleOf(std::string id) {
  for (char& c : id) c = char(std::toupper(static_cast<unsigned char>(c)));
  for (const Locale& l : kLocales) {
    if (id == l.id) return &l;
  }
  return nullptr;
}

std::string ColourOfName(std::string name) {
  for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
  const std::pair<const char*, const char*> colours[] = {
      {"RED", "#ff0000"},   {"BLUE", "#0000ff"},  {"GREEN", "#00ff00"},   {"BLACK", "#000000"},
      {"WHITE", "#ffffff"}, {"YELLOW", "#ffff00"}, {"MAGENTA", "#ff00ff"}, {"CYAN", "#00ffff"}};
  for (const auto& [n, rgb] : colours) {
    if (name == n) return rgb;
  }
  return "";
}

// Sections split at ';' outside quotes, brackets and escapes.
std::vector<std::string> SplitSections(const std::string& code) {
  // Starts with one section, so even an empty code yields one, and the calls of back() below and
  // in WriteNumberStyle have an element.
  std::vector<std::string> sections(1);
  bool quoted = false;
  int brackets = 0;
  for (size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    // The backslash is kept with its character for SectionParser to resolve. Copying both here
    // keeps an escaped ';' from splitting and an escaped quote from toggling the flag.
    if (!quoted && c == '\\' && i + 1 < code.size()) {
      sections.back() += code.substr(i, 2);
      ++i;
      continue;
    }
    if (c == '"') quoted = !quoted;
    if (!quoted && c == '[') ++brackets;
    // Clamped so that a stray ']' cannot make the depth negative, after which no ';' would split
    // until a '[' evened it out.
    if (!quoted && c == ']') brackets = std::max(brackets - 1, 0);
    if (!quoted && brackets == 0 && c == ';') {
      sections.emplace_back();
      continue;
    }
    sections.back() += c;
  }
  return sections;
}

// Reads one section from left to right. Digits and DatePart advance i_ themselves, while Bracket
// and Literal leave that to Parse. Position and result are never reset, so a parser serves for one
// call.
class SectionParser {
 public:
  explicit SectionParser(const std::string& code) : code_(code) {}
  Section Parse();

 private:
  void Literal(const std::string& text);
  void Bracket(const std::string& inside);
  void Digits();
  void DatePart(char letter);
  bool MinutesHere(size_t at) const;
  size_t Run(size_t at, char c) const;

  const std::string& code_;
  size_t i_ = 0;
  Section s_;
  // Once set it stays set for the section: any later m is read as minutes.
  bool afterHours_ = false;
};

void SectionParser::Literal(const std::string& text) {
  if (text.empty()) return;
  if (!s_.elements.empty() && s_.elements.back().name == "number:text") {
    s_.elements.back().text += text;
    return;
  }
  s_.elements.push_back({"number:text", {}, text});
}

void SectionParser::Bracket(const std::string& inside) {
  std::string lower;
  for (char c : inside) lower += char(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "h" || lower == "hh") {
    s_.elapsedHours = s_.time = afterHours_ = true;
    s_.elements.push_back({"number:hours", {{"number:style", lower == "hh" ? "long" : "short"}}, ""});
  } else if (inside.starts_with("$")) {
    size_t dash = inside.find('-');
    // For $¥-804 the symbol is the text between '$' and the dash, ¥. For $-409 it is empty, and
    // the locale then belongs to the section instead of an element.
    std::string symbol = inside.substr(1, dash == std::string::npos ? std::string::npos : dash - 1);
    const Locale* locale = dash == std::string::npos ? nullptr : LocaleOf(inside.substr(dash + 1));
    if (symbol.empty()) {
      if (locale) s_.language = locale->language, s_.country = locale->country;
      return;
    }
    s_.currency = true;
    Element e{"number:currency-symbol", {}, symbol};
    if (locale) e.attrs = {{"number:language", locale->language}, {"number:country", locale->country}};
    s_.elements.push_back(std::move(e));
  } else if (std::string colour = ColourOfName(inside); !colour.empty()) {
    s_.colour = colour;
  }
}

size_t SectionParser::Run(size_t at, char c) const {
  size_t n = 0;
  while (at + n < code_.size() && std::tolower(static_cast<unsigned char>(code_[at + n])) == c) ++n;
  return n;
}

// Whether an m at this place means minutes: after hours, or before seconds.
bool SectionParser::MinutesHere(size_t at) const {
  if (afterHours_) return true;
  // The nearest deciding letter wins: in mm:ss the s makes it minutes, in mm-dd the d makes it a
  // month. With none of them it is a month.
  for (size_t j = at; j < code_.size(); ++j) {
    char c = char(std::tolower(static_cast<unsigned char>(code_[j])));
    if (c == 's') return true;
    if (c == 'y' || c == 'd' || c == 'h') return false;
  }
  return false;
}

void SectionParser::DatePart(char letter) {
  size_t n = Run(i_, letter);
  auto style = [](bool isLong) { return std::pair<std::string, std::string>{"number:style", isLong ? "long" : "short"}; };
  if (letter == 'y') {
    s_.date = true;
    s_.elements.push_back({"number:year", {style(n > 2)}, ""});
  } else if (letter == 'd') {
    s_.date = true;
    // One d is the short day, two the long day, three the short weekday name, four or more the
    // long one.
    s_.elements.push_back({n > 2 ? "number:day-of-week" : "number:day", {style(n == 2 || n > 3)}, ""});
  } else if (letter == 'h') {
    s_.time = afterHours_ = true;
    s_.elements.push_back({"number:hours", {style(n > 1)}, ""});
  } else if (letter == 's') {
    s_.time = true;
    Element e{"number:seconds", {style(n > 1)}, ""};
    size_t decimals = 0;
    // For ss.00, n grows from 2 to 5 to take in the dot and both zeros. A dot without zeros after
    // it is left for Parse.
    if (i_ + n < code_.size() && code_[i_ + n] == '.') decimals = Run(i_ + n + 1, '0');
    if (decimals > 0) e.attrs.push_back({"number:decimal-places", std::to_string(decimals)});
    s_.elements.push_back(std::move(e));
    if (decimals > 0) n += decimals + 1;
  } else if (MinutesHere(i_)) {
    s_.time = true;
    s_.elements.push_back({"number:minutes", {style(n > 1)}, ""});
  } else {
    s_.date = true;
    Element e{"number:month", {style(n == 2 || n == 4)}, ""};
    if (n > 2) e.attrs.push_back({"number:textual", "true"});
    s_.elements.push_back(std::move(e));
  }
  i_ += n;
}

void SectionParser::Digits() {
  size_t start = i_;
  while (i_ < code_.size() && std::strchr("0#?,.", code_[i_]) != nullptr) ++i_;
  std::string digits = code_.substr(start, i_ - start);
  size_t dot = digits.find('.');
  std::string whole = digits.substr(0, dot);
  std::string fraction = dot == std::string::npos ? "" : digits.substr(dot + 1);
  int integers = 0, decimals = 0;
  // Only zeros demand a digit before the dot, while every placeholder after it counts as a place:
  // #,##0.00 gives one integer digit, two decimals and grouping.
  for (char c : whole) integers += c == '0';
  for (char c : fraction) decimals += c == '0' || c == '#' || c == '?';
  bool grouping = whole.find(',') != std::string::npos && whole.find_last_of("0#?") > whole.find(',');
  s_.number = true;
  // "# ?/?" and "?/?": a fraction with its whole part.
  if (fraction.empty() && i_ < code_.size() && (code_[i_] == ' ' || code_[i_] == '/')) {
    size_t slash = code_.find('/', i_);
    bool spaced = code_[i_] == ' ';
    // With a space, the digits read so far are the whole part; without one, they are the numerator
    // itself. In "# ?/?" i_ is 1, the numerator starts at 2 and the slash is at 3.
    size_t numeratorStart = spaced ? i_ + 1 : start;
    // Only placeholders may stand between the numerator's start and the slash. Otherwise i_ is
    // unchanged and the digits become a plain number.
    if (slash != std::string::npos && code_.find_first_not_of("0#?", numeratorStart) == slash &&
        slash > numeratorStart) {
      size_t denominatorEnd = code_.find_first_not_of("0123456789#?", slash + 1);
      if (denominatorEnd == std::string::npos) denominatorEnd = code_.size();
      Element e{"number:fraction", {}, ""};
      e.attrs.push_back({"number:min-integer-digits", std::to_string(spaced ? integers : 0)});
      e.attrs.push_back({"number:min-numerator-digits", std::to_string(slash - numeratorStart)});
      e.attrs.push_back({"number:min-denominator-digits", std::to_string(denominatorEnd - slash - 1)});
      s_.elements.push_back(std::move(e));
      i_ = denominatorEnd;
      return;
    }
  }
  Element e{"number:number", {}, ""};
  // The exponent's zeros are consumed here: 0.00E+00 yields two exponent digits. i_ moves by the
  // zeros found, even where the attribute is raised to one.
  if ((code_.substr(i_, 2) == "E+" || code_.substr(i_, 2) == "E-" || code_.substr(i_, 2) == "e+" ||
       code_.substr(i_, 2) == "e-")) {
    size_t exponent = Run(i_ + 2, '0');
    e.name = "number:scientific-number";
    e.attrs.push_back({"number:min-exponent-digits", std::to_string(std::max<size_t>(exponent, 1))});
    i_ += 2 + exponent;
  }
  e.attrs.insert(e.attrs.begin(), {{"number:decimal-places", std::to_string(decimals)},
                                   {"number:min-integer-digits", std::to_string(integers)}});
  if (grouping) e.attrs.push_back({"number:grouping", "true"});
  s_.elements.push_back(std::move(e));
}

Section SectionParser::Parse() {
  if (code_ == "General" || code_ == "general") {
    s_.number = true;
    // There is no decimal-places attribute: its absence is how NumberStyles::CodeOf tells General
    // from the code 0, which Digits writes with zero places.
    s_.elements.push_back({"number:number", {{"number:min-integer-digits", "1"}}, ""});
    return s_;
  }
  while (i_ < code_.size()) {
    char c = code_[i_];
    char lower = char(std::tolower(static_cast<unsigned char>(c)));
    if (c == '"') {
      size_t end = code_.find('"', i_ + 1);
      if (end == std::string::npos) end = code_.size();
      Literal(code_.substr(i_ + 1, end - i_ - 1));
      i_ = end + 1;
    } else if (c == '\\' && i_ + 1 < code_.size()) {
      size_t length = 1;
      unsigned char next = static_cast<unsigned char>(code_[i_ + 1]);
      // The lead byte gives the length of a UTF-8 character, so an escaped ¥ is taken whole.
      if (next >= 0x80) length = next >= 0xF0 ? 4 : next >= 0xE0 ? 3 : 2;
      Literal(code_.substr(i_ + 1, length));
      i_ += 1 + length;
    } else if (c == '[') {
      size_t end = code_.find(']', i_);
      if (end == std::string::npos) end = code_.size();
      Bracket(code_.substr(i_ + 1, end - i_ - 1));
      i_ = end + 1;
    } else if (c == '_' || c == '*') {
      // '_' leaves room as wide as the next character and becomes one space; '*' fills with the
      // next character and is dropped. Either way that character must be skipped, or it would be
      // parsed as code.
      if (c == '_') Literal(" ");
      i_ += 2;
    } else if (c == '@') {
      s_.text = true;
      s_.elements.push_back({"number:text-content", {}, ""});
      ++i_;
    } else if (c == '%') {
      s_.percent = true;
      Literal("%");
      ++i_;
    } else if (code_.compare(i_, 7, "General") == 0 || code_.compare(i_, 7, "general") == 0) {
      // General within a longer code, such as General followed by a quoted unit. Without this
      // branch its letters would come out as literal text.
      s_.number = true;
      s_.elements.push_back({"number:number", {{"number:min-integer-digits", "1"}}, ""});
      i_ += 7;
    } else if (std::strchr("0#?", c) != nullptr ||
               (c == '.' && i_ + 1 < code_.size() && std::strchr("0#?", code_[i_ + 1]) != nullptr)) {
      Digits();
    } else if (code_.compare(i_, 5, "AM/PM") == 0 || code_.compare(i_, 5, "am/pm") == 0) {
      // Taken as a unit, since each M would otherwise be read as a month or minutes.
      s_.time = true;
      s_.elements.push_back({"number:am-pm", {}, ""});
      i_ += 5;
    } else if (std::strchr("ymdhs", lower) != nullptr) {
      DatePart(lower);
    } else {
      size_t length = 1;
      unsigned char u = static_cast<unsigned char>(c);
      if (u >= 0x80) length = u >= 0xF0 ? 4 : u >= 0xE0 ? 3 : 2;
      Literal(code_.substr(i_, length));
      i_ += length;
    }
  }
  return s_;
}

// The order settles mixed sections: yyyy-mm-dd hh:mm sets both date and time and becomes a date
// style. A percent sign without digits makes no percentage style.
const char* FamilyOf(const Section& s) {
  if (s.currency) return "number:currency-style";
  if (s.percent && s.number) return "number:percentage-style";
  if (s.date) return "number:date-style";
  if (s.time) return "number:time-style";
  if (s.text && !s.number) return "number:text-style";
  return "number:number-style";
}

void WriteElements(XmlWriter& xml, const Section& s) {
  if (!s.colour.empty()) xml.Open("style:text-properties").Attr("fo:color", s.colour).Close();
  for (const Element& e : s.elements) {
    xml.Open(e.name);
    for (const auto& [name, value] : e.attrs) xml.Attr(name, value);
    if (!e.text.empty()) xml.Text(e.text);
    xml.Close();
  }
}

// Leaves the element open, so that the caller can add attributes before any child; the caller must
// close it.
void OpenStyle(XmlWriter& xml, const char* family, const std::string& name, const Section& s) {
  xml.Open(family).Attr("style:name", name);
  if (!s.language.empty()) xml.Attr("number:language", s.language).Attr("number:country", s.country);
  if (s.elapsedHours) xml.Attr("number:truncate-on-overflow", "false");
}

}  // namespace

void WriteNumberStyle(XmlWriter& xml, const std::string& name, const std::string& code) {
  std::vector<std::string> codes = SplitSections(code);
  if (codes.size() > 3) codes.resize(3);  // a fourth section formats text, which a style does not map
  std::vector<Section> sections;
  for (const std::string& c : codes) sections.push_back(SectionParser(c).Parse());
  const char* family = FamilyOf(sections.back().elements.empty() ? sections.front() : sections.back());
  if (sections.size() > 1) family = FamilyOf(sections.front());
  // The row is the section count less two, the column the section's position; the cut to three
  // sections above keeps both in range. With two sections the main style takes negative numbers,
  // with three it takes zero.
  static const char* const kConditions[2][2] = {{"value()>=0", ""}, {"value()>0", "value()<0"}};
  for (size_t k = 0; k + 1 < sections.size(); ++k) {
    OpenStyle(xml, family, name + "P" + std::to_string(k), sections[k]);
    xml.Attr("style:volatile", "true");
    WriteElements(xml, sections[k]);
    xml.Close();
  }
  Section& main = sections.back();
  // CodeOf takes the locale tag from the main style and puts it before the whole code, so the
  // locale of the first section moves there.
  if (sections.size() > 1) main.language = sections.front().language, main.country = sections.front().country;
  OpenStyle(xml, family, name, main);
  WriteElements(xml, main);
  // CodeOf joins the mapped sections in the order of these maps, so they have to follow the order
  // of the code.
  for (size_t k = 0; k + 1 < sections.size(); ++k) {
    xml.Open("style:map")
        .Attr("style:condition", kConditions[sections.size() - 2][k])
        .Attr("style:apply-style-name", name + "P" + std::to_string(k))
        .Close();
  }
  xml.Close();
}

}  // namespace tabrix::excel::ods
