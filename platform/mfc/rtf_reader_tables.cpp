// The RTF reader's font and colour tables. Font entries may be groups or follow each other
// without braces; each ends with ';'. A colour entry without components is the automatic colour.
#include <algorithm>

#include "platform/mfc/rtf_reader_impl.h"

namespace richtext::rtf_reader_detail {

// Builds fonts_ and colours_ one entry at a time, each in a builder that gathers words and bytes
// until the entry ends. A font is stored at ';', at the next \fN, when a group closes within the
// table or when reading stops; FinishFontEntry does nothing without an open entry, so these events
// may follow one another. A colour is stored at ';' alone, and its position is the number \cfN
// refers to.
void Reader::HandleFontTableWord(std::string_view word, bool has_parameter, int parameter) {
  if (word == "f" && has_parameter) {
    FinishFontEntry();
    font_builder_ = FontEntryBuilder{};
    font_builder_.open = true;
    font_builder_.index = parameter;
  } else if (word == "fcharset" && has_parameter) {
    font_builder_.entry.charset = parameter;
  } else if (word == "cpg" && has_parameter) {
    font_builder_.entry.code_page = parameter;
  } else if (word == "u" && has_parameter && font_builder_.open) {
    FlushFontName();
    char16_t unit = static_cast<char16_t>(parameter & 0xFFFF);
    if (unit >= 0x20 && unit != kObjectMark) font_builder_.entry.name.push_back(unit);
    skip_ = Top().unicode_skip;
  } else if ((word == "\\" || word == "{" || word == "}") && font_builder_.open) {
    font_builder_.pending_bytes.push_back(word[0]);
  } else if (word == "uc") {
    // Needed here because font table words do not reach HandleFormatWord.
    Top().unicode_skip = std::clamp(has_parameter ? parameter : 1, 0, 16);
  }
}

void Reader::HandleFontTableByte(unsigned char byte, bool escaped) {
  if (!font_builder_.open) return;
  // Only a plain ';' ends the entry; an escaped \'3b becomes part of the name.
  if (!escaped && byte == ';') return FinishFontEntry();
  if (!escaped && (byte == '\r' || byte == '\n')) return;
  font_builder_.pending_bytes.push_back(static_cast<char>(byte));
}

void Reader::FlushFontName() {
  std::string& bytes = font_builder_.pending_bytes;
  if (bytes.empty()) return;
  FontEntry& entry = font_builder_.entry;
  // Chosen when the name is decoded, not when its bytes arrive, so an \fcharset or \cpg after
  // those bytes still counts.
  int code_page = entry.code_page > 0 ? entry.code_page : CodePageOfCharset(entry.charset);
  for (char16_t c : decoders_.Decode(code_page > 0 ? code_page : code_page_, bytes)) {
    if (c >= 0x20 && c != kObjectMark) entry.name.push_back(c);
  }
  bytes.clear();
}

void Reader::FinishFontEntry() {
  if (!font_builder_.open) return;
  FlushFontName();
  // A repeated font number replaces the earlier entry.
  fonts_.insert_or_assign(font_builder_.index, font_builder_.entry);
  font_builder_ = FontEntryBuilder{};
}

void Reader::HandleColourTableWord(std::string_view word, int parameter) {
  // Without the limit, \red300 would spill into green's bits when the colour is packed. A
  // component without a number counts as 0.
  int value = std::clamp(parameter, 0, 255);
  if (word == "red") {
    colour_builder_.red = value;
  } else if (word == "green") {
    colour_builder_.green = value;
  } else if (word == "blue") {
    colour_builder_.blue = value;
  } else {
    return;
  }
  colour_builder_.defined = true;
}

void Reader::HandleColourTableByte(unsigned char byte, bool escaped) {
  if (escaped || byte != ';') return;
  ColourEntry entry;
  entry.defined = colour_builder_.defined;
  if (entry.defined) {
    // Red is the lowest byte: \red1\green2\blue3 gives 0x030201.
    entry.colour = static_cast<Colour>(colour_builder_.red) |
                   (static_cast<Colour>(colour_builder_.green) << 8) |
                   (static_cast<Colour>(colour_builder_.blue) << 16);
  }
  // Entries without components are stored too, or the later ones would move to a lower index.
  colours_.push_back(entry);
  colour_builder_ = ColourEntryBuilder{};
}

}  // namespace richtext::rtf_reader_detail
