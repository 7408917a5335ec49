// Readable text of variant types and values for tests, traces and tools:
// "VT_R8 3.5", "VT_BSTR \"abc\"", "VT_BOOL true", "VT_NULL", arrays as nested lists.
#pragma once

#include <string>

#include "platform/com/variant.h"

// "VT_R8", "VT_ARRAY|VT_VARIANT"; an unknown tag as "VT(99)".
std::string VarTypeName(VARTYPE vt);
// One line in UTF-8. Numbers are shortest round-trip text; strings are quoted with \" \\ and
// \n-style escapes; VT_ERROR shows its code and the cell error or "missing"; a dispatch shows
// the object's type name; an array lists its elements by dimension 1, then 2, …, and names
// its bounds when any lower bound is not 1: "VT_ARRAY(0..1) [VT_I4 1, VT_I4 2]".
std::string VariantToString(const VARIANT& v);
