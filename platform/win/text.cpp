// iconv-based conversions. Every automation string crosses the GBK/UTF-16 edge, so each thread
// keeps its descriptors open: opening one costs far more than a short conversion.
#include "platform/win/text.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <stdexcept>
#include <utility>

namespace {

// Converts text between GBK, UTF-8 and UTF-16 without failing on bad input. The public functions
// pass bytes to Convert, which takes a cached descriptor from the thread's Converters, runs iconv
// and puts a replacement character wherever SkipLength drops a unit. UTF-16 travels as
// little-endian bytes, packed by FromU16 and unpacked by ToU16. The enumerators also index the
// descriptor table, so a new one needs a larger table.
enum class Encoding { kGbk, kUtf8, kUtf16 };

// The byte order is named explicitly, so no byte order mark is written and the bytes match ToU16
// and FromU16.
const char* IconvName(Encoding e) {
  switch (e) {
    case Encoding::kGbk: return "GBK";
    case Encoding::kUtf8: return "UTF-8";
    case Encoding::kUtf16: return "UTF-16LE";
  }
  return "UTF-8";
}

// Already encoded in the target, since Convert appends it without passing it through iconv.
std::string Replacement(Encoding target) {
  switch (target) {
    case Encoding::kGbk: return "?";
    case Encoding::kUtf8: return "\xEF\xBF\xBD";
    case Encoding::kUtf16: return std::string("\xFD\xFF", 2);
  }
  return "?";
}

// Length of the unit to skip at an undecodable or unencodable position.
size_t SkipLength(Encoding source, const unsigned char* p, size_t left) {
  if (source == Encoding::kUtf16) {
    if (left >= 4) {
      unsigned hi = p[0] | (p[1] << 8);
      unsigned lo = p[2] | (p[3] << 8);
      // A valid surrogate pair is one character, so it yields one replacement instead of two.
      if (hi >= 0xD800 && hi < 0xDC00 && lo >= 0xDC00 && lo < 0xE000) return 4;
    }
    return left >= 2 ? 2 : left;
  }
  if (source == Encoding::kUtf8) {
    size_t n = p[0] >= 0xF0 ? 4 : p[0] >= 0xE0 ? 3 : p[0] >= 0xC0 ? 2 : 1;
    // A cut sequence is skipped byte by byte: E4 BD at the end gives two replacements, while a
    // complete F0 9F 98 80 without a GBK form gives one.
    if (n > left) return 1;
    for (size_t i = 1; i < n; ++i) {
      if ((p[i] & 0xC0) != 0x80) return 1;
    }
    return n;
  }
  // GBK: a complete double-byte character that has no mapping is skipped whole.
  if (left >= 2 && IsGbkLeadByte(p[0]) && p[1] >= 0x40 && p[1] != 0x7F && p[1] != 0xFF) return 2;
  return 1;
}

// The descriptors of one thread, one per direction, closed when the thread ends.
class Converters {
 public:
  Converters() {
    // Marks each slot as not yet opened; the destructor closes only the others.
    for (auto& row : cds_) row.fill(kNone);
  }
  ~Converters() {
    for (auto& row : cds_) {
      for (iconv_t cd : row) {
        if (cd != kNone) iconv_close(cd);
      }
    }
  }
  // A copy would close the same descriptors a second time.
  Converters(const Converters&) = delete;
  Converters& operator=(const Converters&) = delete;

  iconv_t Get(Encoding from, Encoding to) {
    // A reference into the table, so a newly opened descriptor is kept. After a failed open the
    // slot still holds kNone and the next call tries again.
    iconv_t& cd = cds_[static_cast<size_t>(from)][static_cast<size_t>(to)];
    if (cd == kNone) {
      cd = iconv_open(IconvName(to), IconvName(from));
      if (cd == kNone) {
        throw std::runtime_error(std::string("iconv_open failed: ") + std::strerror(errno));
      }
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial shift state
    return cd;
  }

 private:
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
  std::array<std::array<iconv_t, 3>, 3> cds_;
};

bool IsAscii(const char* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    if (static_cast<unsigned char>(data[i]) >= 0x80) return false;
  }
  return true;
}

// *replaced, when given, tells whether any unit had to be replaced.
std::string Convert(Encoding from, Encoding to, const char* data, size_t size,
                    bool* replaced = nullptr) {
  // GBK and UTF-8 both write ASCII as ASCII: such text (paths, names, most trace lines) is
  // already in the other form.
  if (from != Encoding::kUtf16 && to != Encoding::kUtf16 && IsAscii(data, size)) {
    return std::string(data, size);
  }
  static thread_local Converters converters;
  iconv_t cd = converters.Get(from, to);
  std::string out;
  out.reserve(size * 2 + 4);
  char* in = const_cast<char*>(data);
  size_t in_left = size;
  char buffer[4096];
  while (in_left > 0) {
    char* dst = buffer;
    size_t dst_left = sizeof buffer;
    size_t rc = iconv(cd, &in, &in_left, &dst, &dst_left);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    if (rc != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: replace the offending unit and go on with the rest.
    size_t skip = SkipLength(from, reinterpret_cast<unsigned char*>(in), in_left);
    in += skip;
    in_left -= skip;
    out += Replacement(to);
    if (replaced) *replaced = true;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

// Joins byte pairs by hand, so the result does not depend on the machine's byte order: 2D 4E
// becomes 0x4E2D. An odd last byte is dropped.
std::u16string ToU16(const std::string& bytes) {
  std::u16string out(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                   (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  return out;
}

std::string FromU16(std::u16string_view text) {
  std::string bytes(text.size() * 2, '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  return bytes;
}

}  // namespace

// The length is passed along, so embedded zeros are converted like other characters.
std::string GbkToUtf8(std::string_view gbk) {
  return Convert(Encoding::kGbk, Encoding::kUtf8, gbk.data(), gbk.size());
}

std::string Utf8ToGbk(std::string_view utf8) {
  return Convert(Encoding::kUtf8, Encoding::kGbk, utf8.data(), utf8.size());
}

std::u16string GbkToUtf16(std::string_view gbk) {
  return ToU16(Convert(Encoding::kGbk, Encoding::kUtf16, gbk.data(), gbk.size()));
}

std::string Utf16ToGbk(std::u16string_view utf16) {
  std::string bytes = FromU16(utf16);
  return Convert(Encoding::kUtf16, Encoding::kGbk, bytes.data(), bytes.size());
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  return ToU16(Convert(Encoding::kUtf8, Encoding::kUtf16, utf8.data(), utf8.size()));
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string bytes = FromU16(utf16);
  return Convert(Encoding::kUtf16, Encoding::kUtf8, bytes.data(), bytes.size());
}

bool GbkToUtf8Exact(std::string_view gbk, std::string* utf8) {
  bool replaced = false;
  std::string out = Convert(Encoding::kGbk, Encoding::kUtf8, gbk.data(), gbk.size(), &replaced);
  if (replaced) return false;
  *utf8 = std::move(out);
  return true;
}

bool Utf8ToGbkExact(std::string_view utf8, std::string* gbk) {
  bool replaced = false;
  std::string out = Convert(Encoding::kUtf8, Encoding::kGbk, utf8.data(), utf8.size(), &replaced);
  if (replaced) return false;
  *gbk = std::move(out);
  return true;
}
