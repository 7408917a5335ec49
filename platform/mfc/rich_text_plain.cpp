// Conversions between the document model and plain text.
#include "platform/mfc/rich_text_plain.h"

#include <algorithm>

#include "platform/win/text.h"

namespace richtext {

// Converts plain text to model characters and back, folding the different line endings into one
// break on the way in and writing CR LF on the way out. The GBK form is made from the UTF-16 form,
// so both treat breaks and objects alike.
std::u16string CharactersFromPlainText(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'\r') {
      // Skips the LF of a pair, so "a\r\n\nb" gives two breaks, not three.
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out.push_back(kParagraphBreak);
    } else if (c == u'\n') {
      out.push_back(kParagraphBreak);
    } else if ((c >= 0x20 || c == kTab || c == kLineBreak) && c != kObjectMark) {
      out.push_back(c);
    }
  }
  return out;
}

std::u16string PlainTextUtf16(const RichTextDocument& document, std::size_t from, std::size_t to) {
  to = std::min(to, document.Length());
  std::u16string out;
  const std::u16string& text = document.Text();
  for (std::size_t i = from; i < to; ++i) {
    if (text[i] == kParagraphBreak) {
      out += u"\r\n";
    } else if (text[i] == kObjectMark) {
      out.push_back(u' ');
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::string PlainTextGbk(const RichTextDocument& document, std::size_t from, std::size_t to) {
  return Utf16ToGbk(PlainTextUtf16(document, from, to));
}

}  // namespace richtext
