// The displayed text of a cell: its value rendered through the sections and placeholders of its
// number format code, or through General when the code is General.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <vector>

#include "platform/com/cell_error.h"
#include "platform/excel/object_model/number_format.h"

namespace tabrix::excel::om {
namespace {

// Turns a cell value into the text it shows under a number format code. DisplayText answers empty
// cells, booleans and errors without looking at the code, sends strings to TextDisplay and numbers
// to GeneralText or NumberDisplay. The latter splits the code at its semicolons, picks a section
// by the number's sign and has SectionText break it into tokens; a date token leads to DateText,
// digit placeholders to NumberText. A section chosen for negative numbers gets the magnitude,
// since its own text shows the sign. Nothing is kept between calls.
bool IsGeneral(const std::string& code) {
  if (code.size() != 7) return code.empty();
  for (size_t i = 0; i < 7; ++i) {
    if (std::tolower(static_cast<unsigned char>(code[i])) != "general"[i]) return false;
  }
  return true;
}

// General: integers as they are, other numbers in at most 11 characters, very large or small
// ones in scientific form with five decimals.
std::string GeneralText(double value) {
  // Zero would otherwise fall under the 1e-9 limit below and come out as "0E+00". Negative zero
  // compares equal and also gives "0".
  if (value == 0) return "0";
  double magnitude = std::fabs(value);
  char buffer[64];
  if (magnitude >= 1e11 || magnitude < 1e-9) {
    std::snprintf(buffer, sizeof buffer, "%.5E", value);
    std::string text = buffer;  // "1.23457E+11"
    size_t e = text.find('E');
    std::string mantissa = text.substr(0, e), exponent = text.substr(e + 1);
    while (mantissa.back() == '0') mantissa.pop_back();
    // The point stops the stripping of zeros, so 2e11 goes from "2.00000" to "2." and then "2",
    // giving "2E+11".
    if (mantissa.back() == '.') mantissa.pop_back();
    int exp = std::stoi(exponent);
    std::snprintf(buffer, sizeof buffer, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
    return mantissa + buffer;
  }
  int intDigits = magnitude >= 1 ? int(std::floor(std::log10(magnitude))) + 1 : 1;
  // The 11 characters include the sign and the point, and a number below 1 spends one digit on its
  // leading 0. One third has room for 11 - 0 - 1 - 1 = 9 decimals, "0.333333333"; minus one third
  // has 8.
  int room = 11 - (value < 0 ? 1 : 0) - intDigits - 1;
  // An integer part of 11 digits makes the room -1, and a negative precision would make snprintf
  // fall back to its default of six decimals.
  if (room < 0) room = 0;
  std::snprintf(buffer, sizeof buffer, "%.*f", room, value);
  std::string text = buffer;
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // A small negative number can lose all its digits: -0.000000002 has 8 decimals, is printed as
  // "-0.00000000" and stripped to "-0".
  if (text == "-0") text = "0";
  return text;
}

// Cuts only at semicolons that are neither quoted nor escaped. Quotes and backslashes stay in the
// sections, because Tokenize needs them. The result has at least one section, so callers may use
// sections[0] even for an empty code.
std::vector<std::string> SplitSections(const std::string& code) {
  std::vector<std::string> sections(1);
  bool quoted = false;
  for (size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    if (c == '"') quoted = !quoted;
    if (!quoted && c == '\\' && i + 1 < code.size()) {
      // The pair is copied whole, so an escaped quote does not open quoted text and an escaped
      // semicolon does not end the section.
      sections.back() += code.substr(i, 2);
      ++i;
      continue;
    }
    if (!quoted && c == ';') {
      sections.emplace_back();
      continue;
    }
    sections.back() += c;
  }
  return sections;
}

// A section broken into literal text and format tokens.
struct Token {
  enum class Kind { kLiteral, kDigit, kPoint, kComma, kPercent, kExponent, kText, kDate, kAmPm } kind;
  std::string text;  // literal text, the placeholder ('0', '#', '?'), the date code ("yyyy")
};

// Each branch leaves i on the last byte it used, because the loop then adds one. A branch that
// consumes more must keep to this or bytes are skipped or read twice.
std::vector<Token> Tokenize(const std::string& section) {
  std::vector<Token> tokens;
  auto literal = [&](const std::string& text) {
    if (!tokens.empty() && tokens.back().kind == Token::Kind::kLiteral) tokens.back().text += text;
    else tokens.push_back({Token::Kind::kLiteral, text});
  };
  for (size_t i = 0; i < section.size(); ++i) {
    char c = section[i];
    char lower = char(std::tolower(static_cast<unsigned char>(c)));
    if (c == '"') {
      size_t close = section.find('"', i + 1);
      if (close == std::string::npos) close = section.size();
      literal(section.substr(i + 1, close - i - 1));
      i = close;
    } else if (c == '\\' && i + 1 < section.size()) {
      // Counts the UTF-8 continuation bytes after the lead byte, so an escaped "€" is taken as its
      // three bytes and not cut apart.
      size_t length = 1;
      while (i + 1 + length < section.size() && (static_cast<unsigned char>(section[i + 1 + length]) & 0xC0) == 0x80) ++length;
      literal(section.substr(i + 1, length));
      i += length;
    } else if (c == '_') {
      // An underscore asks for a blank as wide as the next character; here it becomes one space,
      // and "_)" gives " ".
      literal(" ");
      ++i;
    } else if (c == '*') {
      ++i;
    } else if (c == '[') {
      size_t close = section.find(']', i);
      if (close == std::string::npos) close = section.size();
      std::string inside = section.substr(i + 1, close - i - 1);
      if (!inside.empty() && inside[0] == '$') {
        // The currency text lies between '$' and the dash: "[$¥-804]" gives "¥", while "[$-409]"
        // gives an empty literal.
        size_t dash = inside.find('-');
        literal(inside.substr(1, dash == std::string::npos ? std::string::npos : dash - 1));
      } else if (!inside.empty() && std::strchr("hHmMsS", inside[0]) != nullptr) {
        // The brackets are kept in the token, since DateText tells elapsed time from the time of
        // day by them. "[Red]" or "[>100]" leaves no token.
        tokens.push_back({Token::Kind::kDate, "[" + inside + "]"});
      }
      i = close;
    } else if (c == '0' || c == '#' || c == '?') {
      tokens.push_back({Token::Kind::kDigit, std::string(1, c)});
    } else if (c == '.') {
      tokens.push_back({Token::Kind::kPoint, "."});
    } else if (c == ',') {
      tokens.push_back({Token::Kind::kComma, ","});
    } else if (c == '%') {
      tokens.push_back({Token::Kind::kPercent, "%"});
    } else if (lower == 'e' && i + 1 < section.size() && (section[i + 1] == '+' || section[i + 1] == '-')) {
      tokens.push_back({Token::Kind::kExponent, section.substr(i, 2)});
      ++i;
    } else if (c == '@') {
      tokens.push_back({Token::Kind::kText, "@"});
    } else if (section.compare(i, 5, "AM/PM") == 0 || section.compare(i, 5, "am/pm") == 0) {
      tokens.push_back({Token::Kind::kAmPm, "AM/PM"});
      // Skips the whole marker, so that its M is not read as a month or minute code.
      i += 4;
    } else if (std::strchr("ymdhs", lower) != nullptr) {
      size_t end = i;
      while (end < section.size() && std::tolower(static_cast<unsigned char>(section[end])) == lower) ++end;
      // A run of one letter becomes one lower-case token, whose length later chooses the form:
      // "MMM" is stored as "mmm".
      tokens.push_back({Token::Kind::kDate, std::string(end - i, lower)});
      i = end - 1;
    } else {
      // Unquoted UTF-8 text arrives here byte by byte, and literal joins the bytes again.
      literal(std::string(1, c));
    }
  }
  return tokens;
}

bool HasKind(const std::vector<Token>& tokens, Token::Kind kind) {
  for (const Token& t : tokens) {
    if (t.kind == kind) return true;
  }
  return false;
}

std::string Pad2(int n) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", n);
  return buffer;
}

std::string DateText(const std::vector<Token>& tokens, double serial) {
  static const char* kMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                                  "August", "September", "October", "November", "December"};
  static const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  DateParts d = SplitSerial(serial);
  // Looked up for the whole section in advance, because the marker usually follows the hour it
  // changes.
  bool twelveHour = HasKind(tokens, Token::Kind::kAmPm);
  std::string out;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (t.kind == Token::Kind::kAmPm) {
      out += d.hour < 12 ? "AM" : "PM";
      continue;
    }
    if (t.kind != Token::Kind::kDate) {
      if (t.kind == Token::Kind::kLiteral) out += t.text;
      else if (t.kind == Token::Kind::kPoint) out += ".";
      continue;
    }
    const std::string& code = t.text;
    char c = code[0];
    if (c == '[') {
      // Elapsed units count from serial 0 and do not wrap at a day: 1.5 shows 36 under "[h]" and
      // 2160 under "[m]". The small addition keeps a product just below a whole number from losing
      // a unit.
      double hours = std::floor(serial * 24 + 1e-9);
      char kind = char(std::tolower(static_cast<unsigned char>(code[1])));
      out += std::to_string(long(kind == 'h' ? hours : kind == 'm' ? std::floor(serial * 1440 + 1e-9)
                                                                   : std::floor(serial * 86400 + 0.5)));
      continue;
    }
    if (c == 'm') {
      // m after an hour or before a second is minutes.
      bool minutes = false;
      // Only the nearest date token on each side counts, and literals are passed over. In
      // "yyyy-m-d h:mm" the first m stands between y and d and is the month; the second follows h
      // and is minutes.
      for (size_t k = i; k-- > 0;) {
        if (tokens[k].kind == Token::Kind::kDate) { minutes = tokens[k].text[0] == 'h' || tokens[k].text[0] == '['; break; }
      }
      for (size_t k = i + 1; !minutes && k < tokens.size(); ++k) {
        if (tokens[k].kind == Token::Kind::kDate) { minutes = tokens[k].text[0] == 's'; break; }
      }
      if (minutes) out += code.size() >= 2 ? Pad2(d.minute) : std::to_string(d.minute);
      else if (code.size() == 1) out += std::to_string(d.month);
      else if (code.size() == 2) out += Pad2(d.month);
      else if (code.size() == 3) out += std::string(kMonths[d.month - 1]).substr(0, 3);
      else out += kMonths[d.month - 1];
    } else if (c == 'y') {
      out += code.size() <= 2 ? Pad2(d.year % 100) : std::to_string(d.year);
    } else if (c == 'd') {
      if (code.size() == 1) out += std::to_string(d.day);
      else if (code.size() == 2) out += Pad2(d.day);
      else if (code.size() == 3) out += std::string(kDays[d.weekday]).substr(0, 3);
      else out += kDays[d.weekday];
    } else if (c == 'h') {
      // On the twelve-hour clock 0 and 12 both show 12, and 13 shows 1.
      int hour = twelveHour ? (d.hour % 12 == 0 ? 12 : d.hour % 12) : d.hour;
      out += code.size() >= 2 ? Pad2(hour) : std::to_string(hour);
    } else if (c == 's') {
      out += code.size() >= 2 ? Pad2(d.second) : std::to_string(d.second);
    }
  }
  return out;
}

std::string GroupThousands(const std::string& digits) {
  std::string out;
  int count = 0;
  for (size_t i = digits.size(); i-- > 0;) {
    out.insert(out.begin(), digits[i]);
    // The test on i prevents a leading comma: "123456" becomes "123,456", not ",123,456". The
    // input must hold digits only, which NumberText ensures by formatting the magnitude.
    if (++count % 3 == 0 && i > 0) out.insert(out.begin(), ',');
  }
  return out;
}

// The first pass over the tokens counts placeholders and scales the value, the middle formats the
// magnitude, and the last pass collects the text before the first and after the last numeric
// token.
std::string NumberText(const std::vector<Token>& tokens, double value) {
  int intZeros = 0, fracDigits = 0, scaleCommas = 0;
  bool point = false, thousands = false, exponent = false, seenDigit = false;
  std::string fracPattern, exponentSign;
  int exponentDigits = 0;
  size_t firstNumeric = tokens.size(), lastNumeric = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    bool numeric = t.kind == Token::Kind::kDigit || t.kind == Token::Kind::kPoint ||
                   (t.kind == Token::Kind::kComma && seenDigit) || t.kind == Token::Kind::kExponent;
    if (numeric) {
      firstNumeric = std::min(firstNumeric, i);
      lastNumeric = i;
    }
    if (t.kind == Token::Kind::kDigit) {
      seenDigit = true;
      if (exponent) ++exponentDigits;
      else if (point) fracPattern += t.text, ++fracDigits;
      else if (t.text == "0") ++intZeros;
    } else if (t.kind == Token::Kind::kPoint) {
      point = true;
    } else if (t.kind == Token::Kind::kComma && seenDigit && !point) {
      // A comma directly before a digit placeholder groups thousands; otherwise it divides by
      // 1000. Under "#,##0," the value 1234567 becomes 1234.567 and shows as "1,235".
      bool digitAfter = i + 1 < tokens.size() && tokens[i + 1].kind == Token::Kind::kDigit;
      if (digitAfter) thousands = true;
      else ++scaleCommas;
    } else if (t.kind == Token::Kind::kPercent) {
      // The sign itself is added as text later; 0.256 under "0.0%" becomes 25.6 and shows as
      // "25.6%".
      value *= 100;
    } else if (t.kind == Token::Kind::kExponent) {
      exponent = true;
      exponentSign = t.text.substr(1);
    }
  }
  for (int i = 0; i < scaleCommas; ++i) value /= 1000;
  std::string number;
  bool negative = value < 0;
  double magnitude = std::fabs(value);
  int exp = 0;
  // Zero is left out because its logarithm is not finite; it keeps exponent 0.
  if (exponent && magnitude != 0) {
    exp = int(std::floor(std::log10(magnitude)));
    magnitude /= std::pow(10.0, exp);
    // Rounding can push the mantissa up to 10. Under "0.00E+00" the value 9996 has mantissa 9.996,
    // which would round to 10.00, so it becomes 0.9996 with exponent 4 and shows as "1.00E+04".
    if (std::round(magnitude * std::pow(10.0, fracDigits)) >= 10 * std::pow(10.0, fracDigits)) magnitude /= 10, ++exp;
  }
  // Halves round away from zero, as the application shows them.
  double scale = std::pow(10.0, fracDigits);
  // The factor just above 1 lifts halves that binary storage leaves slightly low: 1.005 * 100 is a
  // little under 100.5, yet shows as 1.01 under "0.00".
  magnitude = std::round(magnitude * scale * (1 + 1e-15)) / scale;
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.*f", fracDigits, magnitude);
  std::string fixed = buffer;
  std::string intPart = fixed.substr(0, fixed.find('.'));
  std::string fracPart = point && fracDigits > 0 ? fixed.substr(fixed.find('.') + 1) : "";
  // Without a '0' placeholder before the point, a lone zero is not shown: 0.5 under "#.00" gives
  // ".50".
  if (intPart == "0" && intZeros == 0) intPart.clear();
  while (int(intPart.size()) < intZeros) intPart.insert(intPart.begin(), '0');
  // Grouping comes after the zero padding, so that padded zeros are grouped too: 12 under "0,000"
  // becomes "0012" and then "0,012".
  if (thousands) intPart = GroupThousands(intPart);
  // Optional decimal places ('#') drop trailing zeros, '?' shows them as blanks.
  for (int i = fracDigits - 1; i >= 0 && fracPattern[size_t(i)] != '0'; --i) {
    if (fracPart[size_t(i)] != '0') break;
    fracPart[size_t(i)] = fracPattern[size_t(i)] == '?' ? ' ' : '\0';
  }
  fracPart.erase(std::find(fracPart.begin(), fracPart.end(), '\0'), fracPart.end());
  number = intPart;
  // The point stays even when the decimals are gone: 1 under "0.##" shows as "1.".
  if (point) number += "." + fracPart;
  if (exponent) {
    std::string digits = std::to_string(std::abs(exp));
    while (int(digits.size()) < exponentDigits) digits.insert(digits.begin(), '0');
    // "E+" shows the sign of either kind of exponent, "E-" only a minus: 12000 under "0.0E-0"
    // gives "1.2E4".
    number += "E" + std::string(exp < 0 ? "-" : (exponentSign == "+" ? "+" : "")) + digits;
  }
  std::string prefix, suffix;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    std::string text = t.kind == Token::Kind::kLiteral ? t.text : t.kind == Token::Kind::kPercent ? "%" : "";
    if (t.kind == Token::Kind::kComma && !seenDigit) text = ",";
    if (i < firstNumeric) prefix += text;
    else if (i > lastNumeric) suffix += text;
  }
  // A number that rounds to nothing but zeros gets no minus: -0.001 under "0.00" shows "0.00".
  bool zero = number.find_first_not_of("0.,E+- ") == std::string::npos;
  // The minus goes before the literal prefix, so -5 under "$0" shows "-$5".
  return (negative && !zero ? "-" : "") + prefix + number + suffix;
}

std::string SectionText(const std::string& section, double value, bool showSign) {
  std::vector<Token> tokens = Tokenize(section);
  if (HasKind(tokens, Token::Kind::kDate)) return DateText(tokens, value);
  bool numeric = HasKind(tokens, Token::Kind::kDigit);
  if (!numeric) {
    // The sign is written once, in front, which is why '@' below gets the magnitude: -5 under "@"
    // gives "-5".
    std::string out = value < 0 && showSign ? "-" : "";
    for (const Token& t : tokens) {
      if (t.kind == Token::Kind::kLiteral) out += t.text;
      else if (t.kind == Token::Kind::kText) out += GeneralText(std::fabs(value));
      else if (t.kind == Token::Kind::kPercent) out += "%";
    }
    if (IsGeneral(section) || section == "General") return GeneralText(showSign ? value : std::fabs(value));
    return out;
  }
  return NumberText(tokens, showSign ? value : std::fabs(value));
}

std::string NumberDisplay(double value, const std::string& code) {
  std::vector<std::string> sections = SplitSections(code);
  for (std::string& section : sections) {
    if (IsGeneral(section)) section = "General";
  }
  auto render = [](const std::string& section, double v, bool showSign) {
    if (section == "General") return GeneralText(showSign ? v : std::fabs(v));
    return SectionText(section, v, showSign);
  };
  if (sections.size() == 1) return render(sections[0], value, true);
  // Under "0.00;(0.00)" the value -5 shows as "(5.00)". Zero goes to the first section here, as it
  // has its own only when there are three.
  if (value < 0) return render(sections[1], value, false);
  if (value == 0 && sections.size() >= 3) return render(sections[2], value, true);
  return render(sections[0], value, true);
}

std::string TextDisplay(const std::string& text, const std::string& code) {
  std::vector<std::string> sections = SplitSections(code);
  // The fourth section is for text, and an empty one hides it. With fewer sections, text passes
  // unchanged unless the first holds '@': under "No. "@ the text 7 shows as No. 7.
  const std::string* section = sections.size() >= 4 ? &sections[3] : nullptr;
  if (section == nullptr && sections[0].find('@') != std::string::npos) section = &sections[0];
  if (section == nullptr) return text;
  std::string out;
  for (const Token& t : Tokenize(*section)) {
    if (t.kind == Token::Kind::kText) out += text;
    else if (t.kind == Token::Kind::kLiteral) out += t.text;
  }
  return out;
}

}  // namespace

std::string DisplayText(const CellValue& value, const std::string& code) {
  switch (value.Kind()) {
    case ValueKind::kEmpty: return "";
    case ValueKind::kBool: return value.AsBool() ? "TRUE" : "FALSE";
    case ValueKind::kError: return value.AsText();
    case ValueKind::kString: return TextDisplay(value.AsText(), code);
    case ValueKind::kNumber: break;
  }
  // A shortcut past splitting and tokenizing, with the same result as the one-section path of
  // NumberDisplay.
  if (IsGeneral(code)) return GeneralText(value.AsNumber());
  return NumberDisplay(value.AsNumber(), code);
}

}  // namespace tabrix::excel::om
