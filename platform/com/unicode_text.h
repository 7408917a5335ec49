// UTF-8 and UTF-16 converted into each other directly, for well-formed text: cell texts and
// format codes cross this edge on every automation call that reads or writes them. Text that
// is not well formed is left to the general converters, which replace what they cannot read.
#pragma once

#include <string>
#include <string_view>

// The UTF-16 of utf8 into *out; false (and *out unspecified) when utf8 is not well formed.
bool Utf8ToUtf16Direct(std::string_view utf8, std::u16string* out);
// The UTF-8 of utf16 into *out; false (and *out unspecified) for an unpaired surrogate.
bool Utf16ToUtf8Direct(std::u16string_view utf16, std::string* out);
