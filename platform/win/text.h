// Text conversion between the module's GBK bytes, UTF-8 (file names, terminal) and UTF-16
// (automation strings). The plain conversions never fail: each undecodable byte becomes one
// replacement character ('?' in GBK, U+FFFD otherwise) and the valid text around it is kept.
// The exact ones, for names the file system sees, replace nothing: they fail instead.
#pragma once

#include <string>
#include <string_view>

std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);
std::u16string GbkToUtf16(std::string_view gbk);
std::string Utf16ToGbk(std::u16string_view utf16);
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// False, leaving *out alone, when some byte or character has no form in the other encoding.
bool GbkToUtf8Exact(std::string_view gbk, std::string* utf8);
bool Utf8ToGbkExact(std::string_view utf8, std::string* gbk);

// Whether byte c starts a two-byte GBK character.
inline bool IsGbkLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
