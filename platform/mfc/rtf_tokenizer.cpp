// The RTF tokenizer. A backslash followed by a line end is the same as \par; a control word's
// parameter may be negative; one space after a control word is its delimiter and is consumed.
#include "platform/mfc/rtf_tokenizer.h"

#include <algorithm>

namespace richtext {

namespace {

// Cuts the input into tokens on demand, with pos_ as the only state that changes. Next takes
// braces and plain bytes as tokens of their own and passes a backslash to ReadControl, which reads
// symbols and escapes itself and leaves words to ReadControlWord. Apart from the fixed "par",
// words and binary data are views into the input, so its buffer must outlive the tokens.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// -1 marks a character that is no hex digit, since 0 is a valid value.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

RtfToken RtfTokenizer::Next() {
  RtfToken token;
  token.offset = pos_;
  // The token still has its default kind, kEnd, and repeated calls at the end return the same.
  if (pos_ >= input_.size()) return token;
  char c = input_[pos_++];
  switch (c) {
    case '{':
      token.kind = RtfToken::Kind::kGroupOpen;
      return token;
    case '}':
      token.kind = RtfToken::Kind::kGroupClose;
      return token;
    case '\\':
      return ReadControl(token.offset);
    default:
      token.kind = RtfToken::Kind::kText;
      token.byte = static_cast<unsigned char>(c);
      return token;
  }
}

RtfToken RtfTokenizer::ReadControl(std::size_t start) {
  RtfToken token;
  token.offset = start;
  if (pos_ >= input_.size()) return token;  // a lone backslash at the end
  char c = input_[pos_];
  if (IsLetter(c)) return ReadControlWord(start);
  ++pos_;
  // Of a "\r\n" only the '\r' is taken; the '\n' follows as a text byte, which the reader drops,
  // so one break results.
  if (c == '\r' || c == '\n') {
    token.kind = RtfToken::Kind::kControlWord;
    token.word = "par";
    return token;
  }
  if (c == '\'') {
    int high = pos_ < input_.size() ? HexValue(input_[pos_]) : -1;
    int low = pos_ + 1 < input_.size() ? HexValue(input_[pos_ + 1]) : -1;
    if (high >= 0 && low >= 0) {
      pos_ += 2;
      token.kind = RtfToken::Kind::kHexByte;
      token.byte = static_cast<unsigned char>(high * 16 + low);
      return token;
    }
    // A damaged escape: skip the digit that is there; the reader ignores the bare symbol.
    if (high >= 0) ++pos_;
  }
  token.kind = RtfToken::Kind::kControlSymbol;
  token.byte = static_cast<unsigned char>(c);
  return token;
}

RtfToken RtfTokenizer::ReadControlWord(std::size_t start) {
  RtfToken token;
  token.offset = start;
  token.kind = RtfToken::Kind::kControlWord;
  std::size_t begin = pos_;
  while (pos_ < input_.size() && IsLetter(input_[pos_])) ++pos_;
  token.word = input_.substr(begin, pos_ - begin);
  token.parameter = ReadParameter(token.has_parameter);
  if (pos_ < input_.size() && input_[pos_] == ' ') ++pos_;
  if (token.word == "bin" && token.has_parameter) {
    // The bytes are stepped over by count because they may contain braces or backslashes. A
    // negative count means none, and one past the end is cut to what is left.
    std::size_t size = token.parameter > 0 ? static_cast<std::size_t>(token.parameter) : 0;
    size = std::min(size, input_.size() - pos_);
    token.kind = RtfToken::Kind::kBinary;
    token.data = input_.substr(pos_, size);
    pos_ += size;
  }
  return token;
}

std::int32_t RtfTokenizer::ReadParameter(bool& has_parameter) {
  has_parameter = false;
  // A '-' without a digit after it stays in the text: "\b-x" is \b followed by "-x".
  bool negative = pos_ + 1 < input_.size() && input_[pos_] == '-' && IsDigit(input_[pos_ + 1]);
  if (negative) ++pos_;
  std::int64_t value = 0;
  while (pos_ < input_.size() && IsDigit(input_[pos_])) {
    has_parameter = true;
    // Capped at every digit so that a long number cannot overflow. The cap lies beyond the 32-bit
    // range, so the final clamp still gives the limit: 99999999999 becomes 2147483647.
    value = std::min<std::int64_t>(value * 10 + (input_[pos_] - '0'), INT64_C(1) << 32);
    ++pos_;
  }
  if (negative) value = -value;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

bool RtfTokenizer::SkipRestOfGroup() {
  // Starts at 1 for the '{' already read: over "a{b}c}" the depth goes 1, 2, 1, 0. Counting tokens
  // rather than bytes keeps \} and braces in binary data out of it.
  std::size_t depth = 1;
  for (;;) {
    RtfToken token = Next();
    switch (token.kind) {
      case RtfToken::Kind::kEnd:
        return false;
      case RtfToken::Kind::kGroupOpen:
        ++depth;
        break;
      case RtfToken::Kind::kGroupClose:
        if (--depth == 0) return true;
        break;
      default:
        break;
    }
  }
}

}  // namespace richtext
