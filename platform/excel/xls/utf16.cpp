// UTF-8 and UTF-16LE conversions for the strings of binary workbooks.
#include "platform/excel/xls/utf16.h"

#include <cstdint>

namespace tabrix::excel::xls {
namespace {

// Converts text between UTF-8, UTF-16LE bytes and Latin-1, one code point at a time. The decoders
// do not fail on malformed input but put U+FFFD in its place, and the two Append helpers encode
// what the decoders produce.
constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

void AppendUtf16(std::string& out, char32_t c) {
  auto unit = [&out](uint32_t u) {
    out += char(u & 0xFF);
    out += char(u >> 8);
  };
  if (c < 0x10000) {
    unit(c);
  } else {
    // Splits the 20 bits left into two surrogates: 0x1F600 becomes 0xF600, then 0xD83D and 0xDE00.
    c -= 0x10000;
    unit(0xD800 | (c >> 10));
    unit(0xDC00 | (c & 0x3FF));
  }
}

// The code point starting at text[i]; advances i past it.
char32_t NextUtf8(std::string_view text, size_t& i) {
  unsigned char lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || lead >= 0xF8) return kReplacement;
  // The mask drops the length bits of the lead byte: 0x1F for one extra byte, 0x0F for two, 0x07
  // for three. E2 82 AC gives 2, then 0x82, then 0x20AC.
  char32_t c = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks the sequence is not consumed, so C3 41 yields U+FFFD and then the
    // letter A.
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
      return kReplacement;
    c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  return c > 0x10FFFF ? kReplacement : c;
}

}  // namespace

std::string Utf8FromUtf16(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  // Whole units only; an odd last byte is ignored.
  size_t units = bytes.size() / 2;
  auto unit = [&bytes](size_t k) {
    return uint32_t(static_cast<unsigned char>(bytes[2 * k])) |
           uint32_t(static_cast<unsigned char>(bytes[2 * k + 1])) << 8;
  };
  for (size_t k = 0; k < units; ++k) {
    uint32_t u = unit(k);
    // The bound is tested before the next unit is read; a surrogate without its partner falls to
    // the replacement below.
    if (u >= 0xD800 && u < 0xDC00 && k + 1 < units && unit(k + 1) >= 0xDC00 &&
        unit(k + 1) < 0xE000) {
      AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(k + 1) - 0xDC00));
      ++k;
    } else if (u >= 0xD800 && u < 0xE000) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

std::string Utf8FromLatin1(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  // Latin-1 bytes equal their code points; the cast keeps 0xE9 from turning negative.
  for (char c : bytes) AppendUtf8(out, static_cast<unsigned char>(c));
  return out;
}

std::string Utf16FromUtf8(std::string_view text) {
  std::string out;
  // Enough for the whole result, since a UTF-8 byte yields at most one two-byte unit.
  out.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size();) AppendUtf16(out, NextUtf8(text, i));
  return out;
}

}  // namespace tabrix::excel::xls
