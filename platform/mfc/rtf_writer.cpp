// The RTF writer. Every font is declared with charset 134 (GB2312), so readers decode the \'xx
// escapes as GBK whatever the face; a control word group always ends with a space delimiter.
#include "platform/mfc/rtf_writer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/mfc/rtf_codepage.h"

namespace richtext {

namespace {

// Turns a document's runs into one RTF string in two passes. The first collects the distinct faces
// and colours, so that both tables can be written ahead of the text that refers to them by index.
// The second walks the runs again, emits format words where the format changes, and sends text
// through the same escaping routine that face names use. All output is appended to one string that
// is moved out at the end, so an object serves a single call.
class Writer {
 public:
  explicit Writer(const RichTextDocument& document) : document_(document) {}
  std::string Write();

 private:
  void CollectTables();
  void WriteFontTable();
  void WriteColourTable();
  void WriteFormat(const CharFormat& format);
  void WriteRun(const TextRun& run);
  void WriteCharacter(char16_t c, bool in_font_name);
  void WriteHexByte(unsigned char byte);
  void WriteUnicode(char16_t c);
  std::size_t FontIndex(const std::u16string& face) const;
  std::size_t ColourIndex(Colour colour) const;

  const RichTextDocument& document_;
  std::string out_;
  std::vector<std::u16string> faces_;
  std::vector<Colour> colours_;  // entry i + 1 of the colour table; entry 0 is automatic
  GbkEncoder& gbk_ = GbkEncoder::ForThisThread();
};

std::string Writer::Write() {
  CollectTables();
  out_ += "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1";
  WriteFontTable();
  WriteColourTable();
  out_ += "\\pard";
  bool first = true;
  CharFormat current;
  for (const TextRun& run : document_.Runs()) {
    // The first run gets its format words even when it equals a default CharFormat, since nothing
    // has been written yet for it to inherit.
    if (first || !(run.format == current)) WriteFormat(run.format);
    first = false;
    current = run.format;
    WriteRun(run);
  }
  out_ += "}\r\n";
  return std::move(out_);
}

void Writer::CollectTables() {
  for (const TextRun& run : document_.Runs()) {
    if (std::find(faces_.begin(), faces_.end(), run.format.face) == faces_.end()) {
      faces_.push_back(run.format.face);
    }
    bool known = std::find(colours_.begin(), colours_.end(), run.format.colour) != colours_.end();
    if (!run.format.auto_colour && !known) colours_.push_back(run.format.colour);
  }
  // \deff0 names font 0, so a document without runs still needs one entry.
  if (faces_.empty()) faces_.push_back(kDefaultFace);
}

void Writer::WriteFontTable() {
  out_ += "{\\fonttbl";
  for (std::size_t i = 0; i < faces_.size(); ++i) {
    out_ += "{\\f" + std::to_string(i) + "\\fnil\\fcharset134 ";
    for (char16_t c : faces_[i]) WriteCharacter(c, true);
    out_ += ";}";
  }
  out_ += "}\r\n";
}

void Writer::WriteColourTable() {
  if (colours_.empty()) return;
  // The lone ';' is the empty entry 0, which makes the first collected colour \cf1.
  out_ += "{\\colortbl ;";
  for (Colour colour : colours_) {
    char entry[64];
    std::snprintf(entry, sizeof entry, "\\red%u\\green%u\\blue%u;", colour & 0xFF,
                  (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    out_ += entry;
  }
  out_ += "}\r\n";
}

// \plain clears the previous character format, so only the properties that are on need a word;
// bold ends by not being repeated.
void Writer::WriteFormat(const CharFormat& format) {
  out_ += "\\plain\\f" + std::to_string(FontIndex(format.face)) + "\\fs" +
          std::to_string(format.size_half_points);
  if (format.bold) out_ += "\\b";
  if (format.italic) out_ += "\\i";
  if (format.underline) out_ += "\\ul";
  if (format.strike) out_ += "\\strike";
  if (!format.auto_colour) out_ += "\\cf" + std::to_string(ColourIndex(format.colour) + 1);
  // Without the space, text starting with a digit would join the last number: \fs24 followed by 5
  // would read as \fs245.
  out_ += ' ';
}

void Writer::WriteRun(const TextRun& run) {
  if (run.object != nullptr) {
    // Kept RTF goes out raw; escaping it would turn its control words into visible text.
    out_ += run.object->rtf;
    return;
  }
  for (char16_t c : run.text) WriteCharacter(c, false);
}

void Writer::WriteCharacter(char16_t c, bool in_font_name) {
  switch (c) {
    case u'\\':
      out_ += "\\\\";
      return;
    case u'{':
      out_ += "\\{";
      return;
    case u'}':
      out_ += "\\}";
      return;
    case kParagraphBreak:
      out_ += "\\par\r\n";
      return;
    case kLineBreak:
      out_ += "\\line ";
      return;
    case kTab:
      out_ += "\\tab ";
      return;
    default:
      break;
  }
  // A ';' ends a font table entry, so inside a face name it is escaped.
  if (in_font_name && c == u';') return WriteHexByte(';');
  if (c >= 0x20 && c < 0x7F) {
    out_ += static_cast<char>(c);
    return;
  }
  std::string bytes;
  if (c >= 0x80 && gbk_.Encode(c, bytes)) {
    for (char byte : bytes) WriteHexByte(static_cast<unsigned char>(byte));
    return;
  }
  WriteUnicode(c);
}

void Writer::WriteHexByte(unsigned char byte) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\'%02x", byte);
  out_ += escape;
}

// \uN takes a signed 16-bit value; '?' is the one fallback character \uc1 announces.
void Writer::WriteUnicode(char16_t c) {
  int value = c > 0x7FFF ? static_cast<int>(c) - 0x10000 : static_cast<int>(c);
  out_ += "\\u" + std::to_string(value) + "?";
}

// CollectTables has listed the face of every run, so the search succeeds; an unlisted face would
// give faces_.size(), one past the table.
std::size_t Writer::FontIndex(const std::u16string& face) const {
  return static_cast<std::size_t>(std::find(faces_.begin(), faces_.end(), face) - faces_.begin());
}

std::size_t Writer::ColourIndex(Colour colour) const {
  return static_cast<std::size_t>(std::find(colours_.begin(), colours_.end(), colour) -
                                  colours_.begin());
}

}  // namespace

std::string WriteRtf(const RichTextDocument& document) { return Writer(document).Write(); }

}  // namespace richtext
