// Splits an RTF byte stream into tokens: group braces, control words with their parameters,
// control symbols, hex escapes, binary data and plain text bytes. Never fails: damaged or
// truncated input yields the tokens that can be read and then kEnd.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace richtext {

struct RtfToken {
  enum class Kind {
    kEnd,
    kGroupOpen,
    kGroupClose,
    kControlWord,
    kControlSymbol,
    kHexByte,
    kText,
    kBinary
  };
  Kind kind = Kind::kEnd;
  std::size_t offset = 0;  // where the token starts in the input
  std::string_view word;   // kControlWord: the letters
  bool has_parameter = false;
  std::int32_t parameter = 0;  // kControlWord, when has_parameter; clamped to 32 bits
  unsigned char byte = 0;      // kControlSymbol: the symbol; kHexByte, kText: the byte
  std::string_view data;       // kBinary: the bytes after \binN (fewer when the input ends)
};

class RtfTokenizer {
 public:
  explicit RtfTokenizer(std::string_view input) : input_(input) {}

  RtfToken Next();
  // Reads on to the '}' that closes the group whose '{' was the last one opened, counting nested
  // groups. Returns false when the input ends first.
  bool SkipRestOfGroup();
  std::size_t Offset() const { return pos_; }

 private:
  RtfToken ReadControl(std::size_t start);
  RtfToken ReadControlWord(std::size_t start);
  std::int32_t ReadParameter(bool& has_parameter);

  std::string_view input_;
  std::size_t pos_ = 0;
};

}  // namespace richtext
