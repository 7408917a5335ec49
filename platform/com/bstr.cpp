// BSTR storage: a 32-bit byte count, the characters, then a zero character. The pointer handed
// out points at the characters, so a BSTR can be read as a zero-terminated UTF-16 string.
#include "platform/com/bstr.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/com/unicode_text.h"
#include "platform/win/text.h"

namespace {

constexpr size_t kPrefixBytes = sizeof(std::uint32_t);
// The byte count must fit its 32-bit prefix.
constexpr UINT kMaxChars = (0x7FFFFFF0u - kPrefixBytes) / sizeof(OLECHAR) - 1;

std::uint32_t* PrefixOf(BSTR bstr) {
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(bstr) - kPrefixBytes);
}

// A BSTR of cch characters left for the caller to fill, terminated; null when out of memory.
BSTR AllocChars(UINT cch) {
  if (cch > kMaxChars) return nullptr;
  size_t bytes = static_cast<size_t>(cch) * sizeof(OLECHAR);
  void* block = std::malloc(kPrefixBytes + bytes + sizeof(OLECHAR));
  if (block == nullptr) return nullptr;
  auto* prefix = static_cast<std::uint32_t*>(block);
  *prefix = static_cast<std::uint32_t>(bytes);
  BSTR text = reinterpret_cast<BSTR>(static_cast<char*>(block) + kPrefixBytes);
  text[cch] = 0;
  return text;
}

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* pch, UINT cch) {
  BSTR text = AllocChars(cch);
  if (text == nullptr) return nullptr;
  const size_t bytes = static_cast<size_t>(cch) * sizeof(OLECHAR);
  if (pch != nullptr) {
    std::memcpy(text, pch, bytes);
  } else {
    std::memset(text, 0, bytes);
  }
  return text;
}

BSTR SysAllocString(const OLECHAR* psz) {
  if (psz == nullptr) return nullptr;
  return SysAllocStringLen(psz, static_cast<UINT>(std::char_traits<OLECHAR>::length(psz)));
}

void SysFreeString(BSTR bstr) {
  if (bstr != nullptr) std::free(PrefixOf(bstr));
}

UINT SysStringByteLen(BSTR bstr) { return bstr == nullptr ? 0 : *PrefixOf(bstr); }

UINT SysStringLen(BSTR bstr) { return SysStringByteLen(bstr) / sizeof(OLECHAR); }

std::u16string_view BstrView(BSTR bstr) {
  if (bstr == nullptr) return {};
  return std::u16string_view(bstr, SysStringLen(bstr));
}

BSTR SysAllocStringView(std::u16string_view text) {
  if (text.size() > kMaxChars) throw std::bad_alloc();
  BSTR bstr = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  if (bstr == nullptr) throw std::bad_alloc();
  return bstr;
}

// ASCII reads the same in GBK, UTF-8 and UTF-16, and most automation strings (addresses,
// numbers, format codes) are ASCII: those are widened or narrowed directly, without iconv, as is
// any well-formed text between UTF-8 and UTF-16.
namespace {

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool IsAscii(std::u16string_view text) {
  for (char16_t c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

BSTR WidenAscii(std::string_view ascii) {
  if (ascii.size() > kMaxChars) throw std::bad_alloc();
  BSTR bstr = AllocChars(static_cast<UINT>(ascii.size()));
  if (bstr == nullptr) throw std::bad_alloc();
  for (size_t i = 0; i < ascii.size(); ++i) bstr[i] = static_cast<OLECHAR>(ascii[i]);
  return bstr;
}

std::string NarrowAscii(std::u16string_view ascii) {
  std::string out(ascii.size(), '\0');
  for (size_t i = 0; i < ascii.size(); ++i) out[i] = static_cast<char>(ascii[i]);
  return out;
}

}  // namespace

BSTR SysAllocStringGbk(std::string_view gbk) {
  if (IsAscii(gbk)) return WidenAscii(gbk);
  return SysAllocStringView(GbkToUtf16(gbk));
}

BSTR SysAllocStringUtf8(std::string_view utf8) {
  if (IsAscii(utf8)) return WidenAscii(utf8);
  std::u16string utf16;
  if (!Utf8ToUtf16Direct(utf8, &utf16)) utf16 = Utf8ToUtf16(utf8);
  return SysAllocStringView(utf16);
}

std::string BstrToGbk(BSTR bstr) {
  std::u16string_view text = BstrView(bstr);
  return IsAscii(text) ? NarrowAscii(text) : Utf16ToGbk(text);
}

std::string BstrToUtf8(BSTR bstr) { return Utf16TextToUtf8(BstrView(bstr)); }

std::string Utf16TextToUtf8(std::u16string_view text) {
  if (IsAscii(text)) return NarrowAscii(text);
  std::string utf8;
  if (!Utf16ToUtf8Direct(text, &utf8)) utf8 = Utf16ToUtf8(text);
  return utf8;
}
