// Embedded objects as RTF groups: what the reader keeps as an object, and the size an object
// group declares.
#pragma once

#include <string>
#include <string_view>

#include "platform/mfc/rich_text_format.h"

namespace richtext {

// Whether a group opening with this destination word is kept whole as an embedded object
// (starred: the word followed a \*).
bool IsObjectDestination(std::string_view word, bool starred);

// An object from its whole RTF group, "{" to "}". The size comes from \objw/\objh (OLE objects),
// \picwgoal/\pichgoal (pictures) or the shape rectangle, scaled by the group's scale percentages;
// it stays 0 when the group gives none.
EmbeddedObject MakeEmbeddedObject(std::string rtf);

}  // namespace richtext
