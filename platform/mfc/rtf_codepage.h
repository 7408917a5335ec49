// Code pages of rich text: which code page a font charset means, decoding the 8-bit text of an RTF
// stream to UTF-16, and encoding UTF-16 characters as GBK for the writer.
// Conversions go through iconv with descriptors kept open, since the reader converts text piece by
// piece.
#pragma once

#include <iconv.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace richtext {

inline constexpr int kGbkCodePage = 936;

// The code page of a font charset (\fcharsetN); 0 when the charset does not name one (DEFAULT),
// so the document's code page applies.
int CodePageOfCharset(int charset);

// Decodes bytes of one code page to UTF-16. An unknown code page decodes as windows-1252; bytes
// that do not decode become U+FFFD each (a whole undecodable double-byte character becomes one).
class CodePageDecoder {
 public:
  explicit CodePageDecoder(int code_page);
  ~CodePageDecoder();
  CodePageDecoder(const CodePageDecoder&) = delete;
  CodePageDecoder& operator=(const CodePageDecoder&) = delete;

  std::u16string Decode(std::string_view bytes);

 private:
  iconv_t cd_;
  bool double_byte_;
};

// Decoders by code page, opened on first use and kept open for the thread.
class CodePageDecoders {
 public:
  static CodePageDecoders& ForThisThread();
  std::u16string Decode(int code_page, std::string_view bytes);

 private:
  std::map<int, CodePageDecoder> decoders_;
};

// Encodes single UTF-16 characters as GBK; a character GBK cannot hold is refused.
class GbkEncoder {
 public:
  static GbkEncoder& ForThisThread();
  GbkEncoder();
  ~GbkEncoder();
  GbkEncoder(const GbkEncoder&) = delete;
  GbkEncoder& operator=(const GbkEncoder&) = delete;

  // Appends the GBK bytes of c to out and returns true, or returns false and leaves out alone.
  // Surrogates are always refused.
  bool Encode(char16_t c, std::string& out);

 private:
  iconv_t to_gbk_;
  iconv_t from_gbk_;
};

}  // namespace richtext
