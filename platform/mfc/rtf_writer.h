// Writes the rich text document model as RTF: \rtf1\ansi\ansicpg936 with a font and a colour
// table, one \plain group of format words wherever the format changes, \par for paragraph
// breaks, text outside ASCII as GBK \'xx escapes (\uN for characters GBK cannot hold), and
// embedded objects exactly as they were kept. ReadRtf gives back an equal document.
#pragma once

#include <string>

#include "platform/mfc/rich_text_document.h"

namespace richtext {

std::string WriteRtf(const RichTextDocument& document);

}  // namespace richtext
