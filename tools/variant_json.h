// VARIANTs as JSON for `tabrix inspect --json`: {"vt": "VT_R8", "value": 3.5}; strings in UTF-8,
// arrays as nested lists of plain values, objects by their type name.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/com/variant.h"

nlohmann::json VariantToJson(const VARIANT& value);
