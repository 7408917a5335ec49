// Double-byte aware stepping, comparison and wildcard matching of GBK strings.
#include "platform/win/mbcs.h"

#include <vector>

#include "platform/win/text.h"

namespace {

// Walks GBK strings one character at a time, so that comparison and matching work on whole
// characters and not on bytes. Both first split their input into views of one or two bytes, which
// point into the caller's text and copy nothing. Only single-byte letters are folded.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Splits text into its characters (each one or two bytes).
std::vector<std::string_view> SplitChars(std::string_view text) {
  std::vector<std::string_view> chars;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t len = MbCharLength(text, pos);
    chars.push_back(text.substr(pos, len));
    pos += len;
  }
  return chars;
}

bool CharEqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.size() == 1) return FoldAscii(a[0]) == FoldAscii(b[0]);
  return a == b;
}

}  // namespace

std::size_t MbCharLength(std::string_view text, std::size_t pos) {
  // Reads text[pos] unchecked, so pos must be below text.size().
  if (IsGbkLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size()) return 2;
  return 1;
}

bool MbEqualNoCase(std::string_view a, std::string_view b) {
  std::vector<std::string_view> ca = SplitChars(a);
  std::vector<std::string_view> cb = SplitChars(b);
  if (ca.size() != cb.size()) return false;
  for (std::size_t i = 0; i < ca.size(); ++i) {
    if (!CharEqualNoCase(ca[i], cb[i])) return false;
  }
  return true;
}

bool MbWildcardMatch(std::string_view pattern, std::string_view name) {
  std::vector<std::string_view> p = SplitChars(pattern);
  std::vector<std::string_view> n = SplitChars(name);
  // Iterative matcher with one backtrack point for the last '*' seen.
  std::size_t pi = 0, ni = 0, star = std::string_view::npos, mark = 0;
  while (ni < n.size()) {
    // Tested before the literal comparison so that a '*' in the pattern stays a wildcard even when
    // the name has a '*' there.
    if (pi < p.size() && p[pi] == "*") {
      star = pi++;
      mark = ni;
    } else if (pi < p.size() && (p[pi] == "?" || CharEqualNoCase(p[pi], n[ni]))) {
      ++pi;
      ++ni;
    } else if (star != std::string_view::npos) {
      // Lets the last '*' swallow one more character and retries. With "*ab" on "aab", 'b' fails
      // against the second 'a', so matching resumes at that 'a' and succeeds.
      pi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == "*") ++pi;
  // Anything left besides '*' still needs a character: "a*" matches "a", but "a?" does not.
  return pi == p.size();
}

bool MbHasWildcards(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size(); pos += MbCharLength(text, pos)) {
    if (text[pos] == '*' || text[pos] == '?') return true;
  }
  return false;
}
