// The members where the office's automation objects answer otherwise than the embedded
// application, each served by a handler of this library: opening, saving and closing files
// (always as xlsx, with the module's paths), quitting, and the values the office reports
// differently.
#pragma once

#include <span>
#include <string_view>

#include "platform/com/variant.h"

namespace lo {

class VbaObject;

using MemberHandler = VARIANT (*)(VbaObject& self, WORD wFlags, std::span<const VARIANT> args);

// The handler of member of an object of type for a call of kind wFlags (for a property write,
// args end with the new value); null when the office's own member serves.
MemberHandler FindMemberHandler(std::string_view type, std::string_view member, WORD wFlags);

}  // namespace lo
