// Internal to the RTF reader: the state every group carries, the font and colour tables the
// header declares, and the reader itself. Not for use outside rtf_reader*.cpp.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mfc/rich_text_document.h"
#include "platform/mfc/rtf_codepage.h"
#include "platform/mfc/rtf_tokenizer.h"

namespace richtext::rtf_reader_detail {

enum class Destination {
  kBody,         // document text
  kFontTable,    // \fonttbl and its entries
  kColourTable,  // \colortbl
  kIgnoreText,   // formatting still applies, text is dropped (the ANSI half of \upr)
};

struct GroupState {
  Destination destination = Destination::kBody;
  CharFormat format;     // the face is not used: it comes from font
  int font = -1;         // \fN in effect; -1 for the document's default font
  int unicode_skip = 1;  // \ucN: fallback characters after each \uN
  // After \dbch (until \loch or \hich) the text is double-byte, and the associated properties
  // given since then apply to it: \afN, \ab, \ai.
  bool double_byte = false;
  int double_byte_font = -1;  // \afN after \dbch; -1 when none
  bool double_byte_bold = false;
  bool double_byte_italic = false;
  bool in_upr = false;                         // inside \upr, whose \*\ud half is read as upr_outer
  Destination upr_outer = Destination::kBody;  // valid when in_upr
};

struct FontEntry {
  std::u16string name;
  int charset = 1;    // \fcharsetN; 1 (DEFAULT) when not given
  int code_page = 0;  // \cpgN; 0 when not given
};

struct ColourEntry {
  bool defined = false;  // false: the automatic colour (the usual empty first entry)
  Colour colour = 0;     // valid when defined
};

// A font entry while the font table is read.
struct FontEntryBuilder {
  bool open = false;
  int index = 0;
  FontEntry entry;
  std::string pending_bytes;  // name bytes not yet decoded
};

// A colour entry while the colour table is read.
struct ColourEntryBuilder {
  bool defined = false;
  int red = 0, green = 0, blue = 0;
};

class Reader {
 public:
  explicit Reader(std::string_view input) : input_(input), tokenizer_(input) {}
  RichTextDocument Read();

 private:
  // rtf_reader.cpp: groups and destinations.
  void Handle(const RtfToken& token);
  void OpenGroup(const RtfToken& token);
  void CloseGroup();
  bool HandleDestination(std::string_view word, bool starred);
  void SkipGroup();
  void KeepObject();
  bool IsFallback(const RtfToken& token) const;
  GroupState& Top() { return stack_.back(); }

  // rtf_reader_body.cpp: document text and character formats.
  void HandleWord(const RtfToken& token);
  bool HandleBodyWord(std::string_view word, bool has_parameter, int parameter);
  bool HandleFormatWord(std::string_view word, bool has_parameter, int parameter);
  void HandleTextByte(unsigned char byte, bool escaped);
  void AppendChar(char16_t c);
  void AppendText(const std::u16string& text);
  void FlushText();
  int BodyCodePage() const;
  const FontEntry* FontOf(int font) const;
  int FontInEffect() const;
  bool HandleDoubleByteWord(std::string_view word, bool has_parameter, int parameter);
  CharFormat CurrentFormat() const;

  // rtf_reader_tables.cpp: the font and colour tables.
  void HandleFontTableWord(std::string_view word, bool has_parameter, int parameter);
  void HandleFontTableByte(unsigned char byte, bool escaped);
  void FlushFontName();
  void FinishFontEntry();
  void HandleColourTableWord(std::string_view word, int parameter);
  void HandleColourTableByte(unsigned char byte, bool escaped);

  std::string_view input_;
  RtfTokenizer tokenizer_;
  RichTextDocument document_;
  std::vector<GroupState> stack_;
  bool done_ = false;
  std::size_t group_start_ = 0;  // offset of the last '{'
  bool at_group_start_ = false;  // no token yet since that '{' (a \* aside)
  bool starred_ = false;         // a \* came first in the group
  int skip_ = 0;                 // fallback characters still to skip after \uN
  int code_page_ = 936;          // \ansicpgN
  int default_font_ = 0;         // \deffN
  std::string pending_;          // body bytes not yet decoded
  CodePageDecoders& decoders_ = CodePageDecoders::ForThisThread();
  std::map<int, FontEntry> fonts_;
  std::vector<ColourEntry> colours_;
  FontEntryBuilder font_builder_;
  ColourEntryBuilder colour_builder_;
};

}  // namespace richtext::rtf_reader_detail
