// Direct UTF-8 <-> UTF-16 conversion of well-formed text, by the byte ranges of the Unicode
// standard's table of well-formed UTF-8 sequences.
#include "platform/com/unicode_text.h"

namespace {

// Converts text between UTF-8 and UTF-16 one code point at a time and returns false at the first
// ill-formed sequence. Going to UTF-16, DecodeOne validates and consumes a sequence, and its code
// point becomes one unit or a surrogate pair. Going to UTF-8, a surrogate pair is first joined
// into one code point, whose size then picks one to four bytes. Output is cleared first and filled
// along the way, so a failed call can leave a partial result.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The code point of the sequence at utf8[i], advancing i; false for an ill-formed sequence
// (overlong forms, surrogates, values past U+10FFFF, cut-off sequences).
bool DecodeOne(std::string_view utf8, size_t& i, char32_t* code) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(utf8[k]); };
  const unsigned char lead = byte(i);
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead < 0x80) {
    *code = lead;
    ++i;
    return true;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return false;
  }
  // The length test must come first: it keeps byte(i + 1) and the loop below inside the text. The
  // narrowed second-byte range rejects overlong forms (E0 80), surrogates (ED A0) and values past
  // U+10FFFF (F4 90).
  if (utf8.size() - i < length || byte(i + 1) < low || byte(i + 1) > high) return false;
  // Keeps the payload bits of the lead byte, 5, 4 or 3 for lengths 2, 3 and 4. E2 82 AC gives 2,
  // then 0x82, then 0x20AC.
  char32_t value = lead & (0xFF >> (length + 1));
  for (size_t k = 1; k < length; ++k) {
    if (!IsContinuation(byte(i + k))) return false;
    value = value << 6 | (byte(i + k) & 0x3F);
  }
  *code = value;
  i += length;
  return true;
}

}  // namespace

bool Utf8ToUtf16Direct(std::string_view utf8, std::u16string* out) {
  out->clear();
  // One unit per byte is an upper bound, since even a four-byte sequence yields just two units.
  out->reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t code = 0;
    if (!DecodeOne(utf8, i, &code)) return false;
    if (code < 0x10000) {
      out->push_back(static_cast<char16_t>(code));
    } else {
      code -= 0x10000;
      // U+1F600 leaves 0xF600 after the subtraction: the high ten bits, 0x3D, give D83D and the
      // low ten, 0x200, give DE00.
      out->push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out->push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    }
  }
  return true;
}

bool Utf16ToUtf8Direct(std::u16string_view utf16, std::string* out) {
  out->clear();
  out->reserve(utf16.size() * 3);
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t code = utf16[i];
    if (code >= 0xD800 && code < 0xE000) {
      if (code >= 0xDC00 || i + 1 == utf16.size() || utf16[i + 1] < 0xDC00 ||
          utf16[i + 1] >= 0xE000)
        return false;
      // The ++i consumes the low surrogate, so the loop goes on after the pair.
      code = 0x10000 + ((code - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    }
    if (code < 0x80) {
      out->push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out->push_back(static_cast<char>(0xC0 | code >> 6));
      out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out->push_back(static_cast<char>(0xE0 | code >> 12));
      out->push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out->push_back(static_cast<char>(0xF0 | code >> 18));
      out->push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return true;
}
