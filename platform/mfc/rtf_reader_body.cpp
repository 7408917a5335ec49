// The RTF reader's document text: control words that insert characters, character formatting,
// and 8-bit text decoded in the code page of the font in effect.
#include <algorithm>

#include "platform/mfc/rtf_reader_impl.h"

namespace richtext::rtf_reader_detail {

namespace {

// Turns the words and bytes of open groups into document text and into format state on the group
// stack. HandleWord and HandleTextByte route each token by the destination of the top group. Body
// bytes collect in pending_ and reach the document through FlushText, which decodes them with the
// font and format in effect at that moment; Handle therefore flushes before it passes on anything
// but text, or a format word would also change the text before it. OpenGroup copies the top state
// and CloseGroup pops it, so changes to a GroupState end with their group.
struct SpecialCharacter {
  std::string_view word;
  char16_t character;
};

// Control symbols share the table because HandleWord turns them into one-character words. Cells
// become tabs and rows paragraph breaks: "a\cell b\cell\row" reads as a, tab, b, tab, break.
constexpr SpecialCharacter kSpecialCharacters[] = {
    {"par", kParagraphBreak},
    {"sect", kParagraphBreak},
    {"page", kParagraphBreak},
    {"row", kParagraphBreak},
    {"nestrow", kParagraphBreak},
    {"line", kLineBreak},
    {"tab", kTab},
    {"cell", kTab},
    {"nestcell", kTab},
    {"emdash", u'\u2014'},
    {"endash", u'\u2013'},
    {"bullet", u'\u2022'},
    {"lquote", u'\u2018'},
    {"rquote", u'\u2019'},
    {"ldblquote", u'\u201C'},
    {"rdblquote", u'\u201D'},
    {"emspace", u'\u2003'},
    {"enspace", u'\u2002'},
    {"qmspace", u'\u2005'},
    {"~", u'\u00A0'},
    {"_", u'\u2011'},
    {"\\", u'\\'},
    {"{", u'{'},
    {"}", u'}'},
};

// Control characters other than the tab, and object marks, never come from text bytes or \uN:
// breaks and objects have their own control words and groups.
bool IsTextCharacter(char16_t c) { return (c >= 0x20 || c == kTab) && c != kObjectMark; }

bool IsUnderlineWord(std::string_view word) {
  return word.substr(0, 2) == "ul" && word != "ulnone" && word.substr(0, 3) != "ulc";
}

// A toggle word without a number means on: \b and \b1 set bold, \b0 clears it.
bool OnUnlessZero(bool has_parameter, int parameter) { return !has_parameter || parameter != 0; }

}  // namespace

void Reader::HandleWord(const RtfToken& token) {
  std::string_view word = token.word;
  char symbol[1] = {static_cast<char>(token.byte)};
  // The view points into this call's own array, so the handlers may use the word but must not keep
  // it.
  if (token.kind == RtfToken::Kind::kControlSymbol) word = std::string_view(symbol, 1);
  switch (Top().destination) {
    case Destination::kFontTable:
      return HandleFontTableWord(word, token.has_parameter, token.parameter);
    case Destination::kColourTable:
      return HandleColourTableWord(word, token.parameter);
    case Destination::kBody:
      if (HandleBodyWord(word, token.has_parameter, token.parameter)) return;
      break;
    case Destination::kIgnoreText:
      break;
  }
  // Also reached from ignored text, where \par or \tab matches no format word and so inserts
  // nothing.
  HandleFormatWord(word, token.has_parameter, token.parameter);
}

bool Reader::HandleBodyWord(std::string_view word, bool has_parameter, int parameter) {
  for (const SpecialCharacter& special : kSpecialCharacters) {
    if (word == special.word) {
      AppendChar(special.character);
      return true;
    }
  }
  if (word == "u" && has_parameter) {
    // \uN is a signed 16-bit value: \u-20000 is U+B1E0.
    char16_t unit = static_cast<char16_t>(parameter & 0xFFFF);
    if (IsTextCharacter(unit)) AppendChar(unit);
    skip_ = Top().unicode_skip;
    return true;
  }
  return false;
}

// Works on the top group's state, except that \ansicpg and \deff set values for the whole reader,
// which stay after the group closes.
bool Reader::HandleFormatWord(std::string_view word, bool has_parameter, int parameter) {
  GroupState& state = Top();
  CharFormat& format = state.format;
  if (HandleDoubleByteWord(word, has_parameter, parameter)) return true;
  if (word == "plain") {
    format = CharFormat{};
    state.font = -1;
    state.double_byte = state.double_byte_bold = state.double_byte_italic = false;
    state.double_byte_font = -1;
  } else if (word == "f" && has_parameter) {
    state.font = parameter;
  } else if (word == "fs") {
    format.size_half_points = has_parameter && parameter > 0
                                  ? std::min(parameter, kMaxSizeHalfPoints)
                                  : kDefaultSizeHalfPoints;
  } else if (word == "b") {
    format.bold = OnUnlessZero(has_parameter, parameter);
  } else if (word == "i") {
    format.italic = OnUnlessZero(has_parameter, parameter);
  } else if (word == "strike" || word == "striked") {
    format.strike = OnUnlessZero(has_parameter, parameter);
  } else if (word == "ulnone") {
    format.underline = false;
  } else if (word == "ul") {
    format.underline = OnUnlessZero(has_parameter, parameter);
  } else if (IsUnderlineWord(word)) {
    format.underline = true;
  } else if (word == "cf") {
    // The index is resolved now, against the entries read so far. With the table ";\red255;", \cf1
    // is red, while \cf0 (an undefined entry) and \cf2 (past the end) give the automatic colour.
    bool known = has_parameter && parameter >= 0 &&
                 static_cast<std::size_t>(parameter) < colours_.size() &&
                 colours_[static_cast<std::size_t>(parameter)].defined;
    format.auto_colour = !known;
    format.colour = known ? colours_[static_cast<std::size_t>(parameter)].colour : 0;
  } else if (word == "uc") {
    state.unicode_skip = std::clamp(has_parameter ? parameter : 1, 0, 16);
  } else if (word == "ansicpg" && has_parameter) {
    code_page_ = parameter;
  } else if (word == "deff" && has_parameter) {
    default_font_ = parameter;
  } else if (word == "upr") {
    state.upr_outer = state.destination;
    state.destination = Destination::kIgnoreText;
    state.in_upr = true;
  } else {
    return false;
  }
  return true;
}

// Some writers mark the formatting of Chinese text only with associated properties after \dbch
// ("{\dbch\ab\af6\dbch ...}" for bold SimSun). Associated properties given before \dbch
// belong to other scripts and are left alone.
bool Reader::HandleDoubleByteWord(std::string_view word, bool has_parameter, int parameter) {
  GroupState& state = Top();
  if (word == "dbch") {
    state.double_byte = true;
  } else if (word == "loch" || word == "hich") {
    // The associated values stay stored; the flag alone decides whether FontInEffect and
    // CurrentFormat use them.
    state.double_byte = false;
  } else if (word == "af" || word == "ab" || word == "ai") {
    // Reported as handled although nothing changes, which ends the search in HandleFormatWord.
    if (!state.double_byte) return true;
    if (word == "af" && has_parameter) state.double_byte_font = parameter;
    if (word == "ab") state.double_byte_bold = OnUnlessZero(has_parameter, parameter);
    if (word == "ai") state.double_byte_italic = OnUnlessZero(has_parameter, parameter);
  } else {
    return false;
  }
  return true;
}

void Reader::HandleTextByte(unsigned char byte, bool escaped) {
  switch (Top().destination) {
    case Destination::kFontTable:
      return HandleFontTableByte(byte, escaped);
    case Destination::kColourTable:
      return HandleColourTableByte(byte, escaped);
    case Destination::kIgnoreText:
      return;
    case Destination::kBody:
      // Line ends in the RTF text are layout of the file, not text; an escaped one is dropped
      // with the other control characters when decoded.
      if (!escaped && (byte == '\r' || byte == '\n')) return;
      // Escaped and plain bytes share one buffer, so a lead byte written as an escape still pairs
      // with a plain trail byte, as in \'81A.
      pending_.push_back(static_cast<char>(byte));
      return;
  }
}

void Reader::AppendChar(char16_t c) {
  FlushText();
  document_.Insert(document_.Length(), std::u16string_view(&c, 1), CurrentFormat());
}

// Filters after decoding, since a single byte of a double-byte character says nothing about the
// character.
void Reader::AppendText(const std::u16string& text) {
  std::u16string clean;
  std::copy_if(text.begin(), text.end(), std::back_inserter(clean), IsTextCharacter);
  if (!clean.empty()) document_.Append(clean, CurrentFormat());
}

// Double-byte characters may be split over two \'xx escapes, so bytes wait here until something
// other than text comes and are then decoded together.
void Reader::FlushText() {
  // OpenGroup calls this for the first '{' while the stack is still empty, and the code page and
  // format both come from stack_.back().
  if (pending_.empty() || stack_.empty()) return;
  std::u16string text = decoders_.Decode(BodyCodePage(), pending_);
  pending_.clear();
  AppendText(text);
}

// A negative or undeclared number falls back to the default font: with \deff0 and no entry 7, \f7
// gives font 0. The result is null when the default font is not in the table either.
const FontEntry* Reader::FontOf(int font) const {
  auto it = fonts_.find(font >= 0 ? font : default_font_);
  if (it == fonts_.end()) it = fonts_.find(default_font_);
  return it == fonts_.end() ? nullptr : &it->second;
}

int Reader::FontInEffect() const {
  const GroupState& state = stack_.back();
  return state.double_byte && state.double_byte_font >= 0 ? state.double_byte_font : state.font;
}

// The font's own \cpg wins, then its charset; \ansicpg serves when neither gives a positive page.
int Reader::BodyCodePage() const {
  const FontEntry* font = FontOf(FontInEffect());
  if (font != nullptr) {
    if (font->code_page > 0) return font->code_page;
    if (int from_charset = CodePageOfCharset(font->charset); from_charset > 0) return from_charset;
  }
  return code_page_;
}

CharFormat Reader::CurrentFormat() const {
  const GroupState& state = stack_.back();
  CharFormat format = state.format;
  // The associated flags can only add: \ab0 does not cancel a \b that is in effect. format is a
  // copy, so the group's own state stays as it was.
  if (state.double_byte) {
    format.bold = format.bold || state.double_byte_bold;
    format.italic = format.italic || state.double_byte_italic;
  }
  const FontEntry* font = FontOf(FontInEffect());
  format.face = font != nullptr ? font->name : kDefaultFace;
  return format;
}

}  // namespace richtext::rtf_reader_detail
