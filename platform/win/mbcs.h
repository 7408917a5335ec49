// Helpers for GBK byte strings inside platform/win: stepping over double-byte characters and
// comparing names ignoring the case of single-byte letters. A trail byte that happens to equal
// '\' or a letter is never taken for one.
#pragma once

#include <cstddef>
#include <string_view>

// Length in bytes (1 or 2) of the character that starts at text[pos]; a lead byte at the very
// end counts as one byte.
std::size_t MbCharLength(std::string_view text, std::size_t pos);
// Whether the two strings are equal ignoring ASCII case; double-byte characters compare exactly.
bool MbEqualNoCase(std::string_view a, std::string_view b);
// Whether name matches pattern with '*' (any run) and '?' (one character), ignoring ASCII case.
bool MbWildcardMatch(std::string_view pattern, std::string_view name);
// Whether the text contains '*' or '?' outside double-byte characters.
bool MbHasWildcards(std::string_view text);
