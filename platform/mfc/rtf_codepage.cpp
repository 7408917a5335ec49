// iconv-backed code page conversion for the RTF reader and writer.
#include "platform/mfc/rtf_codepage.h"

#include <cerrno>
#include <string>

namespace richtext {

namespace {

// Converts 8-bit text of various code pages to UTF-16, and single UTF-16 characters to GBK,
// through iconv. The reader's side goes through a per-thread cache that picks or opens a decoder
// for the code page; the encoder obtained through ForThisThread is also one per thread, so these
// descriptors need no locking. A descriptor can hold conversion state, so it is reset after a
// decoding error and after each encoding step. Opening can fail, which leaves kNoDescriptor, and
// each conversion tests for that before calling iconv.
const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);
constexpr std::size_t kMaxCachedDecoders = 16;

std::string IconvName(int code_page) {
  switch (code_page) {
    case kGbkCodePage:
      return "GBK";
    case 65001:
      return "UTF-8";
    case 10000:
      return "MACINTOSH";
    default:
      return "CP" + std::to_string(code_page);
  }
}

bool IsDoubleByteCodePage(int code_page) {
  return code_page == 932 || code_page == 936 || code_page == 949 || code_page == 950;
}

iconv_t OpenToUtf16(int code_page) {
  iconv_t cd = kNoDescriptor;
  // Numbers out of range and names iconv does not know both end at the CP1252 attempt below; if
  // that fails too, the result is kNoDescriptor.
  if (code_page > 0 && code_page < 100000)
    cd = iconv_open("UTF-16LE", IconvName(code_page).c_str());
  if (cd == kNoDescriptor) cd = iconv_open("UTF-16LE", "CP1252");
  return cd;
}

// Joins the bytes low one first, whatever the byte order of the machine.
void AppendUtf16Le(const char* bytes, std::size_t size, std::u16string& out) {
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    out.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                        (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  }
}

}  // namespace

int CodePageOfCharset(int charset) {
  switch (charset) {
    case 0:
      return 1252;  // ANSI
    case 2:
      return 1252;  // SYMBOL: its glyph bytes are kept as Latin characters
    case 77:
      return 10000;  // MAC
    case 128:
      return 932;  // SHIFTJIS
    case 129:
      return 949;  // HANGEUL
    case 134:
      return 936;  // GB2312
    case 136:
      return 950;  // CHINESEBIG5
    case 161:
      return 1253;  // GREEK
    case 162:
      return 1254;  // TURKISH
    case 163:
      return 1258;  // VIETNAMESE
    case 177:
      return 1255;  // HEBREW
    case 178:
      return 1256;  // ARABIC
    case 186:
      return 1257;  // BALTIC
    case 204:
      return 1251;  // RUSSIAN
    case 222:
      return 874;  // THAI
    case 238:
      return 1250;  // EASTEUROPE
    case 255:
      return 437;  // OEM
    default:
      return 0;
  }
}

CodePageDecoder::CodePageDecoder(int code_page)
    : cd_(OpenToUtf16(code_page)), double_byte_(IsDoubleByteCodePage(code_page)) {}

CodePageDecoder::~CodePageDecoder() {
  if (cd_ != kNoDescriptor) iconv_close(cd_);
}

std::u16string CodePageDecoder::Decode(std::string_view bytes) {
  std::u16string out;
  if (cd_ == kNoDescriptor) {
    // With no descriptor each byte becomes the character of the same value, so 0xE9 gives U+00E9.
    for (unsigned char c : bytes) out.push_back(c);
    return out;
  }
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  char buffer[1024];
  while (in_left > 0) {
    char* dst = buffer;
    std::size_t dst_left = sizeof buffer;
    std::size_t rc = iconv(cd_, &in, &in_left, &dst, &dst_left);
    // iconv may convert part of the input before it stops, so its output is taken before the
    // result is examined.
    AppendUtf16Le(buffer, static_cast<std::size_t>(dst - buffer), out);
    if (rc != static_cast<std::size_t>(-1)) break;
    // The buffer was full. in and in_left have already moved on, so the next pass continues with
    // an emptied buffer.
    if (errno == E2BIG) continue;
    auto lead = static_cast<unsigned char>(in[0]);
    auto trail = in_left > 1 ? static_cast<unsigned char>(in[1]) : 0;
    // Two bytes go only when they have the shape of a double-byte character. For page 936, 81 20
    // skips just 81, and the space is decoded next. A lead byte at the very end has trail 0, so
    // skip cannot exceed in_left.
    std::size_t skip = double_byte_ && lead >= 0x81 && lead <= 0xFE && trail >= 0x40 ? 2 : 1;
    in += skip;
    in_left -= skip;
    out.push_back(u'\uFFFD');
    // Returns the descriptor to its initial state, so that the bad bytes do not affect what
    // follows.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

// Opening a descriptor costs far more than a short conversion, and documents are read piece by
// piece, so descriptors live as long as the thread.
CodePageDecoders& CodePageDecoders::ForThisThread() {
  thread_local CodePageDecoders decoders;
  return decoders;
}

std::u16string CodePageDecoders::Decode(int code_page, std::string_view bytes) {
  auto it = decoders_.find(code_page);
  if (it == decoders_.end()) {
    // Damaged documents may name any number of code pages; keep the cache small.
    if (decoders_.size() >= kMaxCachedDecoders) decoders_.clear();
    // Builds the decoder in place, since it cannot be copied. This also replaces the iterator,
    // which must not be used after the cache was cleared.
    it = decoders_.try_emplace(code_page, code_page).first;
  }
  return it->second.Decode(bytes);
}

GbkEncoder& GbkEncoder::ForThisThread() {
  thread_local GbkEncoder encoder;
  return encoder;
}

GbkEncoder::GbkEncoder()
    : to_gbk_(iconv_open("GBK", "UTF-16LE")), from_gbk_(iconv_open("UTF-16LE", "GBK")) {}

GbkEncoder::~GbkEncoder() {
  if (to_gbk_ != kNoDescriptor) iconv_close(to_gbk_);
  if (from_gbk_ != kNoDescriptor) iconv_close(from_gbk_);
}

bool GbkEncoder::Encode(char16_t c, std::string& out) {
  if (to_gbk_ == kNoDescriptor || from_gbk_ == kNoDescriptor) return false;
  // A surrogate is half of a pair and has no encoding alone.
  if (c >= 0xD800 && c < 0xE000) return false;
  char unit[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  char encoded[8];
  char* in = unit;
  std::size_t in_left = sizeof unit;
  char* dst = encoded;
  std::size_t dst_left = sizeof encoded;
  std::size_t rc = iconv(to_gbk_, &in, &in_left, &dst, &dst_left);
  // The reset comes after rc is saved and before any return, so a refused character leaves no
  // state for the next call.
  iconv(to_gbk_, nullptr, nullptr, nullptr, nullptr);
  std::size_t size = static_cast<std::size_t>(dst - encoded);
  if (rc == static_cast<std::size_t>(-1) || size == 0) return false;
  // Only a character that decodes back to itself may be written as GBK bytes.
  char decoded[8];
  in = encoded;
  in_left = size;
  dst = decoded;
  dst_left = sizeof decoded;
  rc = iconv(from_gbk_, &in, &in_left, &dst, &dst_left);
  iconv(from_gbk_, nullptr, nullptr, nullptr, nullptr);
  // The way back must give exactly one UTF-16 unit, two bytes. U+4E2D encodes as D6 D0 and decodes
  // to 2D 4E, which matches its low and high byte.
  if (rc == static_cast<std::size_t>(-1) || dst - decoded != 2) return false;
  if (static_cast<unsigned char>(decoded[0]) != (c & 0xFF) ||
      static_cast<unsigned char>(decoded[1]) != (c >> 8)) {
    return false;
  }
  out.append(encoded, size);
  return true;
}

}  // namespace richtext
