// Reads RTF into the rich text document model: text, character formats, paragraph and line
// breaks, tabs, and embedded objects kept as their RTF groups.
// Tolerant by design: damaged, truncated or unbalanced input never fails; everything read up to
// the damage is kept. Groups nested deeper than kMaxGroupDepth are skipped whole.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/mfc/rich_text_document.h"

namespace richtext {

inline constexpr std::size_t kMaxGroupDepth = 256;
// The code page of \'xx escapes when the document names none.
inline constexpr int kDefaultAnsiCodePage = 936;

// Whether data starts as an RTF document does ("{\rtf").
bool LooksLikeRtf(std::string_view data);

// Reads an RTF document. Reading stops at the '}' that closes the outermost group or at the end
// of the input, whichever comes first.
RichTextDocument ReadRtf(std::string_view rtf);

}  // namespace richtext
