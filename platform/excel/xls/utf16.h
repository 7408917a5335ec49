// Text conversions of the binary workbook format: its strings are UTF-16LE, or "compressed"
// to one byte per character when every character is below U+0100.
#pragma once

#include <string>
#include <string_view>

namespace tabrix::excel::xls {

// UTF-8 of little-endian UTF-16 bytes; unpaired surrogates become U+FFFD.
std::string Utf8FromUtf16(std::string_view bytes);
// UTF-8 of one byte per character (U+0000-U+00FF).
std::string Utf8FromLatin1(std::string_view bytes);
// Little-endian UTF-16 bytes of UTF-8 text; malformed sequences become U+FFFD.
std::string Utf16FromUtf8(std::string_view text);

}  // namespace tabrix::excel::xls
