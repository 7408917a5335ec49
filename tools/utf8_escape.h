// Text that must be valid UTF-8 (JSON) while it carries bytes that are not, such as a Linux
// file name: each byte outside a well-formed UTF-8 sequence becomes the four characters \xHH,
// as Python's "backslashreplace" writes them, so a reader can match the name back.
#pragma once

#include <string>
#include <string_view>

std::string EscapeInvalidUtf8(std::string_view text);
