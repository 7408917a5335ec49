// Conversion of each variant type to its JSON value.
#include "tools/variant_json.h"

#include <vector>

#include "platform/com/bstr.h"
#include "platform/com/cell_error.h"
#include "platform/com/safearray.h"
#include "platform/com/unknown.h"
#include "platform/com/variant_text.h"
#include "platform/win/text.h"

namespace {

// Maps a variant to a JSON object with its type name and a plain value. PlainValue picks the JSON
// form by type and passes arrays to ArrayLevel, which recurses over the dimensions and calls
// PlainValue again for each element; only the outermost value carries a type name.
nlohmann::json PlainValue(const VARIANT& v);

// Elements of dimension dim onward, at the indices fixed so far.
nlohmann::json ArrayLevel(const SAFEARRAY& array, UINT dim, std::vector<LONG>& indices) {
  nlohmann::json list = nlohmann::json::array();
  for (LONG i = array.GetLBound(dim); i <= array.GetUBound(dim); ++i) {
    indices.push_back(i);
    // Dimensions count from 1 and the last one holds the values: a 2 by 2 array with lower bounds
    // 1 is read at (1,1), (1,2), (2,1), (2,2) and gives two inner lists of two.
    if (dim == array.GetDim()) {
      list.push_back(PlainValue(array.GetElement(std::span<const LONG>(indices))));
    } else {
      list.push_back(ArrayLevel(array, dim + 1, indices));
    }
    indices.pop_back();
  }
  return list;
}

nlohmann::json PlainValue(const VARIANT& v) {
  if (v.IsArray()) {
    std::vector<LONG> indices;
    return v.GetArray().GetDim() == 0 ? nlohmann::json::array() : ArrayLevel(v.GetArray(), 1, indices);
  }
  switch (v.Type()) {
    case VT_EMPTY:
    case VT_NULL: return nullptr;
    case VT_I2: return v.GetI2();
    case VT_I4: return v.GetI4();
    case VT_R4: return v.GetR4();
    case VT_R8: return v.GetR8();
    case VT_DATE: return v.GetDate();
    // Currency is an integer count of ten-thousandths: 35000 becomes 3.5.
    case VT_CY: return static_cast<double>(v.GetCy().int64) / 10000.0;
    case VT_BOOL: return v.GetBool() != 0;
    case VT_I1: return v.GetI1();
    case VT_UI1: return v.GetUI1();
    case VT_BSTR: return Utf16ToUtf8(v.GetBstrView());
    case VT_ERROR: {
      const char* text = CellErrorText(v.GetError());
      if (*text != '\0') return text;
      // Unsigned, so that a code with its high bit set appears as a positive number: -1 would give
      // 4294967295.
      return static_cast<std::uint32_t>(v.GetError());
    }
    case VT_DISPATCH: return v.GetDispatch() ? v.GetDispatch()->GetTypeName() : "Nothing";
    default: return VariantToString(v);
  }
}

}  // namespace

nlohmann::json VariantToJson(const VARIANT& value) {
  return {{"vt", VarTypeName(value.Type())}, {"value", PlainValue(value)}};
}
