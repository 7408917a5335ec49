// Entry names of a zip archive as UTF-8.
#include "platform/excel/xlsx/zip_entry_name.h"

#include <iconv.h>

#include <cstdint>

namespace tabrix::excel {
namespace {

// The name read as code page 437, which every byte of is a character of; nothing when the
// system has no converter for it.
std::optional<std::string> FromCp437(std::string_view raw) {
  iconv_t cd = iconv_open("UTF-8", "CP437");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(raw.size() * 3, '\0');  // a character takes at most three bytes of UTF-8
  char* in = const_cast<char*>(raw.data());
  size_t inLeft = raw.size();
  char* to = out.data();
  size_t outLeft = out.size();
  const size_t done = iconv(cd, &in, &inLeft, &to, &outLeft);
  iconv_close(cd);
  if (done == static_cast<size_t>(-1)) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

// How many continuation bytes follow a lead byte; -1 when the byte cannot start a character.
int ContinuationBytes(unsigned char b) {
  if (b < 0x80) return 0;
  if (b >= 0xC0 && b < 0xE0) return 1;
  if (b >= 0xE0 && b < 0xF0) return 2;
  if (b >= 0xF0 && b < 0xF8) return 3;
  return -1;
}

}  // namespace

bool IsUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    int more = ContinuationBytes(static_cast<unsigned char>(bytes[i++]));
    if (more < 0 || size_t(more) > bytes.size() - i) return false;
    for (; more > 0; --more) {
      if ((static_cast<unsigned char>(bytes[i++]) & 0xC0) != 0x80) return false;
    }
  }
  return true;
}

std::optional<std::string> DecodeEntryName(std::string_view raw, bool utf8Flag) {
  raw = raw.substr(0, raw.find('\0'));
  if (IsUtf8(raw)) return std::string(raw);
  if (utf8Flag) return std::nullopt;
  return FromCp437(raw);
}

}  // namespace tabrix::excel
