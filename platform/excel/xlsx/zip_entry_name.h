// Entry names of a zip archive as UTF-8. An entry flagged as UTF-8 must be valid UTF-8; an
// unflagged name that is ASCII or valid UTF-8 is taken as it is, any other is code page 437.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tabrix::excel {

// Whether the bytes are well-formed UTF-8 sequences (lead bytes with their continuation bytes).
bool IsUtf8(std::string_view bytes);
// The name as UTF-8, cut at a NUL byte; nothing when a name flagged as UTF-8 is not (or an
// unflagged one cannot be converted).
std::optional<std::string> DecodeEntryName(std::string_view raw, bool utf8Flag);

}  // namespace tabrix::excel
