// BSTR: automation strings, UTF-16 with their length stored in front of the characters and a
// terminating zero after them. A null BSTR is a valid empty string. Conversions to and from
// the module's GBK bytes and UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/win_types.h"

using OLECHAR = char16_t;
using BSTR = OLECHAR*;

// A new BSTR holding the zero-terminated psz; null for a null psz or when memory runs out.
BSTR SysAllocString(const OLECHAR* psz);
// A new BSTR of cch characters copied from pch (zeros when pch is null); null when out of memory.
BSTR SysAllocStringLen(const OLECHAR* pch, UINT cch);
// Frees a BSTR made by the functions above; a null bstr is ignored.
void SysFreeString(BSTR bstr);
// The length in characters (0 for null); embedded zeros count.
UINT SysStringLen(BSTR bstr);
UINT SysStringByteLen(BSTR bstr);

// The characters of bstr, empty for null.
std::u16string_view BstrView(BSTR bstr);
// New BSTRs from text; throw std::bad_alloc when memory runs out.
BSTR SysAllocStringView(std::u16string_view text);
BSTR SysAllocStringGbk(std::string_view gbk);
BSTR SysAllocStringUtf8(std::string_view utf8);
std::string BstrToGbk(BSTR bstr);
std::string BstrToUtf8(BSTR bstr);
// UTF-8 of UTF-16 text (well-formed text is converted directly, the rest goes through iconv).
std::string Utf16TextToUtf8(std::u16string_view text);
