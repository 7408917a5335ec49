// Font.Superscript and Font.Subscript of a range. The office keeps the raised or lowered
// position only on the characters of a text cell: a range reads True when every character of
// every cell is so, False when none is (cells without text have none), Null otherwise. Setting
// raises or lowers the whole text of each text cell; a range holding numbers or formulas
// raises the application's error, as their characters cannot be changed without making them
// text.
#pragma once

#include "platform/com/variant.h"

namespace lo {

class VbaObject;

enum class Script { kSuper, kSub };

VARIANT GetScript(VbaObject& font, Script script);
void PutScript(VbaObject& font, Script script, bool on);

}  // namespace lo
