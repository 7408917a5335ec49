// Plain text in and out of the document model: text typed or streamed in as plain text becomes
// model characters, and model characters become the GBK text the control shows at its interface.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/mfc/rich_text_document.h"

namespace richtext {

// Model characters from plain text: CR LF, a lone CR and a lone LF each become one paragraph
// break; tabs and vertical tabs (line breaks) stay; other control characters and object marks
// are dropped.
std::u16string CharactersFromPlainText(std::u16string_view text);

// The GBK text of [from, to): a paragraph break as CR LF, an object as one space, a character GBK
// cannot hold as '?'.
std::string PlainTextGbk(const RichTextDocument& document, std::size_t from, std::size_t to);
// The same as UTF-16.
std::u16string PlainTextUtf16(const RichTextDocument& document, std::size_t from, std::size_t to);

}  // namespace richtext
