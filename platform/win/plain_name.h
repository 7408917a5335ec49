// Plain file names: a name read from a question file or a workbook that is joined to a folder.
// A name is vetted on what the file system will see, the UTF-8 name it converts to exactly, so
// that no byte sequence can hide a separator or a dot name behind a double-byte lead byte.
#pragma once

#include <string_view>

// Whether name (GBK) is one plain file name that stays inside the folder it is appended to: it
// converts to UTF-8 exactly, and the converted name is not empty, not made of dots only (".",
// ".."), and has no '/', '\', ':' (drive or stream) or NUL.
bool IsPlainFileName(std::string_view name);
// The same for a zero-terminated name; false for null.
bool IsPlainFileName(const char* name);
