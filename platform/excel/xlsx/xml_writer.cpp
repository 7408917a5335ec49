// Streaming XML output with escaping of text and attributes.
#include "platform/excel/xlsx/xml_writer.h"

#include <charconv>
#include <cmath>

namespace tabrix::excel {
namespace {

void Escape(std::string& out, std::string_view text, bool attribute) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': if (attribute) out += "&quot;"; else out += c; break;
      case '\n': if (attribute) out += "&#10;"; else out += c; break;
      case '\r': out += "&#13;"; break;
      case '\t': if (attribute) out += "&#9;"; else out += c; break;
      default:
        // Control characters are not allowed in XML 1.0; drop them.
        if (static_cast<unsigned char>(c) < 0x20) break;
        out += c;
    }
  }
}

}  // namespace

std::string FormatNumber(double value) {
  if (!std::isfinite(value)) return "0";
  if (value == 0) return "0";
  char buffer[64];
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
  out_ += name;
  open_.emplace_back(name);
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

XmlWriter& XmlWriter::Attr(std::string_view name, long long value) { return Attr(name, std::to_string(value)); }

XmlWriter& XmlWriter::AttrNumber(std::string_view name, double value) { return Attr(name, FormatNumber(value)); }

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
  if (inStartTag_) {
    out_ += "/>";
    inStartTag_ = false;
  } else {
    out_ += "</";
    out_ += open_.back();
    out_ += '>';
  }
  open_.pop_back();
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
