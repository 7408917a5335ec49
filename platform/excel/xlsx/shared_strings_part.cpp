// Reading and writing the shared strings part.
#include "platform/excel/xlsx/shared_strings_part.h"

#include <cctype>
#include <cstdio>

#include "platform/excel/xlsx/file_error.h"
#include "platform/excel/xlsx/styles_part.h"
#include "platform/excel/xlsx/xml_read.h"
#include "platform/excel/xlsx/xml_writer.h"

namespace tabrix::excel {
namespace {

// Converts between the shared strings XML and the indexed texts that cells refer to. When reading,
// ReadSharedStrings passes each si element to ReadStringItem, which joins the texts and keeps the
// runs apart; a string's position in the result is its index. When saving,
// SharedStringsBuilder::Add hands out indices first and Write then emits the collected items in
// that order. Escapes are decoded on reading and encoded on writing, so text in memory holds the
// real characters.
constexpr const char* kPart = "xl/sharedStrings.xml";
constexpr size_t kMaxStrings = 4u << 20;

// Escapes have four hex digits, so code stays at or below 0xFFFF and no four-byte branch is
// needed; 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | (code >> 6));
    out += char(0x80 | (code & 0x3F));
  } else {
    out += char(0xE0 | (code >> 12));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  }
}

// XML consumers may drop outer whitespace unless xml:space says preserve.
bool NeedsPreserve(const std::string& text) {
  return !text.empty() && (std::isspace(static_cast<unsigned char>(text.front())) ||
                           std::isspace(static_cast<unsigned char>(text.back())) || text.find('\n') != std::string::npos);
}

void WriteText(XmlWriter& xml, const std::string& text) {
  xml.Open("t");
  if (NeedsPreserve(text)) xml.Attr("xml:space", "preserve");
  xml.Text(EncodeEscapes(text)).Close();
}

}  // namespace

std::string DecodeEscapes(const std::string& text) {
  if (text.find("_x") == std::string::npos) return text;
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // An escape is seven characters long, so i + 6 has to be a valid index. _x000D_ becomes a
    // carriage return; _x00G1_ fails the hex test and is copied as text.
    if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_') {
      bool hex = true;
      for (size_t k = 2; k < 6; ++k) hex = hex && std::isxdigit(static_cast<unsigned char>(text[i + k]));
      if (hex) {
        AppendUtf8(out, uint32_t(std::stoul(text.substr(i + 2, 4), nullptr, 16)));
        i += 6;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string EncodeEscapes(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // Text that already reads _x0041_ gets its first underscore escaped, giving _x005F_x0041_.
    // DecodeEscapes turns _x005F_ into an underscore and copies the rest, so the text does not
    // become A.
    bool looksEscaped = c == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_' &&
                        std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
                        std::isxdigit(static_cast<unsigned char>(text[i + 3])) &&
                        std::isxdigit(static_cast<unsigned char>(text[i + 4])) &&
                        std::isxdigit(static_cast<unsigned char>(text[i + 5]));
    // A carriage return has to be escaped because XML parsers turn a raw one into a line feed.
    if ((c < 0x20 && c != '\t' && c != '\n') || looksEscaped) {
      char code[16];
      std::snprintf(code, sizeof code, "_x%04X_", unsigned(c));
      out += code;
    } else {
      out += char(c);
    }
  }
  return out;
}

SharedString ReadStringItem(const pugi::xml_node& item, const ColourResolver& colours, const Font& runFont) {
  SharedString s;
  for (pugi::xml_node child : item.children()) {
    std::string_view name = LocalName(child);
    if (name == "t") {
      s.text += DecodeEscapes(child.text().get());
    } else if (name == "r") {
      RichRun run;
      run.text = DecodeEscapes(Child(child, "t").text().get());
      if (pugi::xml_node rPr = Child(child, "rPr")) run.font = ReadFont(rPr, colours, runFont);
      s.text += run.text;
      s.runs.push_back(std::move(run));
    }
  }
  return s;
}

std::vector<SharedString> ReadSharedStrings(std::string text, const ColourResolver& colours, const Font& runFont) {
  pugi::xml_document doc;
  ParseXmlInPlace(doc, text, kPart);
  pugi::xml_node root = RootElement(doc, "sst", kPart);
  std::vector<SharedString> strings;
  for (pugi::xml_node si : root.children()) {
    // Only si elements take an index; an empty one still keeps its place, or later cells would
    // show the wrong text.
    if (LocalName(si) != "si") continue;
    if (strings.size() >= kMaxStrings) throw FileError(FileErrorKind::kTooLarge, std::string(kPart) + " has too many strings");
    strings.push_back(ReadStringItem(si, colours, runFont));
  }
  return strings;
}

uint32_t SharedStringsBuilder::Add(const CellValue& value) {
  ++references_;
  // Plain texts are looked up in plain_, while rich values get a new item on each call. Adding
  // plain a, b, a gives 0, 1, 0, with references_ at 3 and two items.
  if (value.Runs().empty()) {
    auto [it, added] = plain_.try_emplace(value.AsText(), uint32_t(items_.size()));
    // The address is stored, not a copy, so the caller must keep value alive and in place until
    // Write has run.
    if (added) items_.push_back(&value);
    return it->second;
  }
  items_.push_back(&value);
  return uint32_t(items_.size() - 1);
}

std::string SharedStringsBuilder::Write() const {
  XmlWriter xml;
  xml.Open("sst").Attr("xmlns", "http://schemas.openxmlformats.org/spreadsheetml/2006/main")
      .Attr("count", (long long)references_).Attr("uniqueCount", (long long)items_.size());
  for (const CellValue* value : items_) {
    xml.Open("si");
    if (value->Runs().empty()) {
      WriteText(xml, value->AsText());
    } else {
      for (const RichRun& run : value->Runs()) {
        xml.Open("r");
        if (run.font) {
          xml.Open("rPr");
          WriteFontProperties(xml, *run.font, true);
          xml.Close();
        }
        WriteText(xml, run.text);
        xml.Close();
      }
    }
    xml.Close();
  }
  return xml.Finish();
}

}  // namespace tabrix::excel
