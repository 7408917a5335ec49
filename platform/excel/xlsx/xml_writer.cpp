// Streaming XML output with escaping of text and attributes.
#include "platform/excel/xlsx/xml_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace tabrix::excel {
namespace {

// For each byte, whether it needs more than copying: 1 in text, 2 in an attribute value.
// Markup characters always do, quotes and line breaks in attributes, and control characters
// (dropped, as XML 1.0 does not allow them).
constexpr std::array<uint8_t, 256> kNeedsEscape = [] {
  std::array<uint8_t, 256> table{};
  for (int c = 0; c < 0x20; ++c) table[size_t(c)] = 3;
  for (unsigned char c : {'&', '<', '>'}) table[c] = 3;
  for (unsigned char c : {'"', '\n', '\t'}) table[c] = 2;
  return table;
}();

void EscapeChar(std::string& out, char c, bool attribute) {
  switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': if (attribute) out += "&quot;"; else out += c; break;
    case '\n': if (attribute) out += "&#10;"; else out += c; break;
    case '\r': out += "&#13;"; break;
    case '\t': if (attribute) out += "&#9;"; else out += c; break;
    default:
      if (static_cast<unsigned char>(c) < 0x20) break;
      out += c;
  }
}

// Copies the runs that need nothing in one step each; most texts are a single run.
void Escape(std::string& out, std::string_view text, bool attribute) {
  const uint8_t mask = attribute ? 2 : 1;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!(kNeedsEscape[static_cast<unsigned char>(text[i])] & mask)) continue;
    out.append(text.data() + start, i - start);
    EscapeChar(out, text[i], attribute);
    start = i + 1;
  }
  out.append(text.data() + start, text.size() - start);
}

// Whether an integer of at most 15 digits reads shorter as "1.2e+07" than as "12000000".
bool ExponentFormIsShorter(uint64_t integer) {
  int digits = 0, trailingZeros = 0;
  bool significant = false;
  for (; integer > 0; integer /= 10, ++digits) {
    significant = significant || integer % 10 != 0;
    if (!significant) ++trailingZeros;
  }
  int mantissa = digits - trailingZeros;
  return mantissa + (mantissa > 1 ? 1 : 0) + 4 < digits;  // "e+NN": the exponent is below 15
}

// The text of a number with at most six decimals, neither tiny nor huge, as to_chars writes it;
// 0 when to_chars has to decide. Such a number is the nearest multiple of 10^-k for the
// least k whose multiple reads back exactly; the multiples of 10^-k lie several doubles
// apart there, so no shorter text reads back, and no exponent form is shorter except for
// integers ending in many zeros (1e+05), which are left to to_chars.
size_t ShortFixed(double value, char* out) {
  static constexpr double kScales[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
  static constexpr uint64_t kDivisors[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  double magnitude = std::fabs(value);
  if (!(magnitude >= 0.01 && magnitude < 1e15)) return 0;
  for (int k = 0; k <= 6; ++k) {
    double scaled = magnitude * kScales[k];
    if (scaled >= 1e15) return 0;
    uint64_t digits = uint64_t(scaled + 0.5);  // the nearest integer: the sum is exact below 1e15
    if (double(digits) / kScales[k] != magnitude) continue;
    if (k == 0 && ExponentFormIsShorter(digits)) return 0;
    char* p = out;
    if (value < 0) *p++ = '-';
    uint64_t fraction = digits % kDivisors[k];
    p = std::to_chars(p, p + 20, digits / kDivisors[k]).ptr;
    if (k > 0) {
      *p++ = '.';
      for (int i = k - 1; i >= 0; --i, fraction /= 10) p[i] = char('0' + fraction % 10);
      p += k;
    }
    return size_t(p - out);
  }
  return 0;
}

}  // namespace

std::string FormatNumber(double value) {
  if (!std::isfinite(value)) return "0";
  if (value == 0) return "0";
  char buffer[64];
  size_t size = ShortFixed(value, buffer);
  if (size > 0) return std::string(buffer, size);
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

XmlWriter::XmlWriter(bool declaration) {
  if (declaration) out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
}

void XmlWriter::EndStartTag() {
  if (inStartTag_) {
    out_ += '>';
    inStartTag_ = false;
  }
}

XmlWriter& XmlWriter::Open(std::string_view name) {
  EndStartTag();
  out_ += '<';
  open_.push_back({out_.size(), name.size()});
  out_ += name;
  inStartTag_ = true;
  return *this;
}

XmlWriter& XmlWriter::Attr(std::string_view name, std::string_view value) {
  out_ += ' ';
  out_ += name;
  out_ += "=\"";
  Escape(out_, value, true);
  out_ += '"';
  return *this;
}

XmlWriter& XmlWriter::AttrDigits(std::string_view name, std::string_view digits) {
  out_ += ' ';
  out_ += name;
  out_ += "=\"";
  out_ += digits;
  out_ += '"';
  return *this;
}

XmlWriter& XmlWriter::Attr(std::string_view name, long long value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return AttrDigits(name, std::string_view(buffer, size_t(result.ptr - buffer)));
}

XmlWriter& XmlWriter::AttrNumber(std::string_view name, double value) { return AttrDigits(name, FormatNumber(value)); }

XmlWriter& XmlWriter::Text(std::string_view text) {
  EndStartTag();
  Escape(out_, text, false);
  return *this;
}

XmlWriter& XmlWriter::Raw(std::string_view xml) {
  EndStartTag();
  out_ += xml;
  return *this;
}

XmlWriter& XmlWriter::Close() {
  OpenName name = open_.back();
  open_.pop_back();
  if (inStartTag_) {
    out_ += "/>";
    inStartTag_ = false;
  } else {
    // The name as Open wrote it; room first, so that copying from out_ stays inside it.
    out_.reserve(out_.size() + name.size + 3);
    out_ += "</";
    out_.append(out_, name.offset, name.size);
    out_ += '>';
  }
  return *this;
}

XmlWriter& XmlWriter::Val(std::string_view name, std::string_view value) {
  return Open(name).Attr("val", value).Close();
}

XmlWriter& XmlWriter::Leaf(std::string_view name) { return Open(name).Close(); }

std::string XmlWriter::Finish() {
  while (!open_.empty()) Close();
  return std::move(out_);
}

}  // namespace tabrix::excel
