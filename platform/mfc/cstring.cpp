// CString operations. The double-byte walk uses the GBK lead-byte range from platform/win/text.h.
#include "platform/mfc/cstring.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/win/text.h"

namespace {

// Byte strings are searched, cut, edited and formatted here without letting half of a GBK
// double-byte character pass for a character of its own. The searches, case folding, replacing and
// caseless comparison step from the front with CharWidth, because a trail byte can be told from a
// letter only by what precedes it. Cutting, inserting and deleting take plain byte positions
// instead, so a caller's index can split a character. Null text counts as empty throughout.
bool IsAsciiUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool IsAsciiLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Width of the character starting at text[i]: 2 for a complete double-byte character, else 1.
size_t CharWidth(std::string_view text, size_t i) {
  // A lead byte that ends the text counts as width 1, so a cut-off character never makes a caller
  // read past the end.
  return IsGbkLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

// Applies fold to every single-byte character, leaving double-byte characters untouched.
template <typename Fold>
void FoldSingleBytes(std::string& text, Fold fold) {
  // A GBK trail byte can have the value of an ASCII letter: in the bytes D6 41 the 41 must stay,
  // since folding it to 61 would make another character.
  for (size_t i = 0; i < text.size();) {
    size_t width = CharWidth(text, i);
    if (width == 1) text[i] = static_cast<char>(fold(static_cast<unsigned char>(text[i])));
    i += width;
  }
}

unsigned char ToLowerAscii(unsigned char c) { return IsAsciiUpper(c) ? c + ('a' - 'A') : c; }
unsigned char ToUpperAscii(unsigned char c) { return IsAsciiLower(c) ? c - ('a' - 'A') : c; }

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

}  // namespace

// strcmp stops at the first zero byte, while operator== between two CStrings compares the full
// lengths.
int CString::Compare(const char* other) const { return std::strcmp(m_str.c_str(), other ? other : ""); }

int CString::CompareNoCase(const char* other) const { return MbsCompareNoCase(m_str.c_str(), other); }

CString CString::Left(int count) const {
  return CString(m_str.substr(0, static_cast<size_t>(Clamp(count, 0, GetLength()))));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  first = Clamp(first, 0, GetLength());
  // The limit depends on the clamped first, so the order matters: Mid(4, 10) of "abcdef" cuts
  // count to 2 and gives "ef", and Mid(9, 1) gives an empty string where substr(9) would throw.
  count = Clamp(count, 0, GetLength() - first);
  return CString(m_str.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
  count = Clamp(count, 0, GetLength());
  return CString(m_str.substr(m_str.size() - static_cast<size_t>(count)));
}

int CString::Find(char ch, int start) const {
  if (start < 0) start = 0;
  // The walk begins at 0 even for a later start, as start may fall inside a character. In the
  // bytes D6 5C 5C, Find('\\', 1) skips the first pair and returns 2.
  for (size_t i = 0; i < m_str.size();) {
    size_t width = CharWidth(m_str, i);
    if (width == 1 && static_cast<int>(i) >= start && m_str[i] == ch) return static_cast<int>(i);
    i += width;
  }
  return -1;
}

int CString::Find(const char* sub, int start) const {
  std::string_view needle(sub ? sub : "");
  if (start < 0) start = 0;
  // The end position is tried too, so an empty needle is found there: Find("", 3) in "abc" returns
  // 3, and Find("", 4) returns -1.
  for (size_t i = 0; i <= m_str.size();) {
    if (static_cast<int>(i) >= start && m_str.compare(i, needle.size(), needle) == 0) {
      return static_cast<int>(i);
    }
    // Leaves before CharWidth would index the byte past the end.
    if (i == m_str.size()) break;
    i += CharWidth(m_str, i);
  }
  return -1;
}

int CString::ReverseFind(char ch) const {
  // Going backwards could not tell a trail byte from a single one, so the walk runs forwards and
  // keeps the last match.
  int found = -1;
  for (size_t i = 0; i < m_str.size();) {
    size_t width = CharWidth(m_str, i);
    if (width == 1 && m_str[i] == ch) found = static_cast<int>(i);
    i += width;
  }
  return found;
}

void CString::MakeLower() { FoldSingleBytes(m_str, ToLowerAscii); }

void CString::MakeUpper() { FoldSingleBytes(m_str, ToUpperAscii); }

void CString::TrimLeft() {
  // Plain bytes suffice here and in TrimRight: the values IsSpace accepts lie below 0x40, where
  // GBK trail bytes begin.
  size_t i = 0;
  while (i < m_str.size() && IsSpace(static_cast<unsigned char>(m_str[i]))) ++i;
  m_str.erase(0, i);
}

void CString::TrimRight() {
  size_t n = m_str.size();
  while (n > 0 && IsSpace(static_cast<unsigned char>(m_str[n - 1]))) --n;
  m_str.resize(n);
}

int CString::Replace(const char* old_text, const char* new_text) {
  std::string_view from(old_text ? old_text : "");
  std::string_view to(new_text ? new_text : "");
  // An empty pattern would match at every position without moving i, and the loop would not end.
  if (from.empty()) return 0;
  std::string result;
  int replaced = 0;
  for (size_t i = 0; i < m_str.size();) {
    // Inserted text goes to result and is not searched again: replacing "aa" by "a" in "aaaa"
    // gives "aa" and returns 2.
    if (m_str.compare(i, from.size(), from) == 0) {
      result += to;
      i += from.size();
      ++replaced;
      continue;
    }
    size_t width = CharWidth(m_str, i);
    result.append(m_str, i, width);
    i += width;
  }
  m_str = std::move(result);
  return replaced;
}

int CString::Insert(int index, const char* text) {
  // An index outside the text inserts at the nearer end, whereas Delete ignores such an index.
  index = Clamp(index, 0, GetLength());
  m_str.insert(static_cast<size_t>(index), text ? text : "");
  return GetLength();
}

int CString::Delete(int index, int count) {
  if (index >= 0 && index < GetLength() && count > 0) {
    m_str.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  }
  return GetLength();
}

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::FormatV(const char* format, va_list args) {
  va_list copy;
  // Measuring uses up a va_list, so it runs on a copy and leaves args for the second pass.
  va_copy(copy, args);
  int needed = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (needed < 0) {
    m_str.clear();
    return;
  }
  // One byte more for the terminating zero. As m_str stays unchanged until the assign, an argument
  // may point into this very string.
  std::vector<char> buffer(static_cast<size_t>(needed) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  m_str.assign(buffer.data(), static_cast<size_t>(needed));
}

char* CString::GetBuffer(int min_length) {
  // Grows with zero bytes but never shrinks. GetLength reports the grown size until ReleaseBuffer
  // sets the real one.
  if (min_length > GetLength()) m_str.resize(static_cast<size_t>(min_length));
  return m_str.data();
}

char* CString::GetBufferSetLength(int length) {
  m_str.resize(static_cast<size_t>(length > 0 ? length : 0));
  return m_str.data();
}

void CString::ReleaseBuffer(int new_length) {
  if (new_length < 0) {
    m_str.resize(std::strlen(m_str.c_str()));
  } else {
    m_str.resize(static_cast<size_t>(new_length));
  }
}

CString operator+(const CString& a, const CString& b) { return CString(a.str() + b.str()); }
CString operator+(const CString& a, const char* b) { return CString(a.str() + (b ? b : "")); }
CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.str()); }
CString operator+(const CString& a, char b) { return CString(a.str() + b); }
bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
bool operator==(const CString& a, const char* b) { return a.str() == (b ? b : ""); }
// Swaps the operands so that the null check stays in one place.
bool operator==(const char* a, const CString& b) { return b == a; }
bool operator!=(const CString& a, const CString& b) { return !(a == b); }
bool operator!=(const CString& a, const char* b) { return !(a == b); }
bool operator<(const CString& a, const CString& b) { return a.str() < b.str(); }

int MbsCompareNoCase(const char* a, const char* b) {
  std::string_view x(a ? a : "");
  std::string_view y(b ? b : "");
  size_t i = 0;
  size_t j = 0;
  while (i < x.size() && j < y.size()) {
    size_t wx = CharWidth(x, i);
    size_t wy = CharWidth(y, j);
    // A double-byte character becomes one number, lead byte high, and so sorts after any ASCII
    // character: D6 D0 gives 0xD6D0 against 0x7A for 'z'.
    unsigned cx = wx == 2 ? (static_cast<unsigned char>(x[i]) << 8) | static_cast<unsigned char>(x[i + 1])
                          : ToLowerAscii(static_cast<unsigned char>(x[i]));
    unsigned cy = wy == 2 ? (static_cast<unsigned char>(y[j]) << 8) | static_cast<unsigned char>(y[j + 1])
                          : ToLowerAscii(static_cast<unsigned char>(y[j]));
    if (cx != cy) return cx < cy ? -1 : 1;
    i += wx;
    j += wy;
  }
  // One text is a prefix of the other here, and the longer one sorts last.
  if (i < x.size()) return 1;
  if (j < y.size()) return -1;
  return 0;
}
