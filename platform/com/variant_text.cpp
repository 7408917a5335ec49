// The readable dump of variants.
#include "platform/com/variant_text.h"

#include <charconv>
#include <cstdio>

#include "platform/com/cell_error.h"
#include "platform/com/safearray.h"
#include "platform/com/unknown.h"
#include "platform/com/variant_number.h"

namespace {

// Turns a variant into one line of text: the tag's name, then the value when it has one.
// VariantToString sends arrays to ArrayText and everything else to ValueText, which picks a
// formatter by tag. Arrays recurse through ArraySlice, which calls VariantToString again for each
// element, so elements carry their own tag names. An empty value text means there is nothing to
// show after the name.
const char* BaseTypeName(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY: return "VT_EMPTY";
    case VT_NULL: return "VT_NULL";
    case VT_I2: return "VT_I2";
    case VT_I4: return "VT_I4";
    case VT_R4: return "VT_R4";
    case VT_R8: return "VT_R8";
    case VT_CY: return "VT_CY";
    case VT_DATE: return "VT_DATE";
    case VT_BSTR: return "VT_BSTR";
    case VT_DISPATCH: return "VT_DISPATCH";
    case VT_ERROR: return "VT_ERROR";
    case VT_BOOL: return "VT_BOOL";
    case VT_VARIANT: return "VT_VARIANT";
    case VT_UNKNOWN: return "VT_UNKNOWN";
    case VT_DECIMAL: return "VT_DECIMAL";
    case VT_I1: return "VT_I1";
    case VT_UI1: return "VT_UI1";
    default: return nullptr;
  }
}

// Instantiated for float and double separately so that each gets the shortest text that reads back
// in its own type: a float 0.1 prints as "0.1", while widened to double it would print as
// 0.10000000149011612.
template <class T>
std::string Shortest(T value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the end comes from result.ptr.
  return std::string(buffer, result.ptr);
}

std::string Quoted(const std::string& utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // The cast matters where char is signed: bytes of multi-byte UTF-8 characters would be
        // negative and pass the test, but as unsigned they are 0x80 or more and are copied
        // unchanged.
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(c));
          out += escape;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string ErrorText(SCODE scode) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(scode));
  std::string text = code;
  if (scode == DISP_E_PARAMNOTFOUND) return text + " (missing)";
  // An empty result means the code is not a cell error; the hexadecimal code then stands alone.
  std::string cellError = CellErrorText(scode);
  return cellError.empty() ? text : text + " (" + cellError + ")";
}

std::string ObjectText(const IDispatch* pDisp) { return pDisp == nullptr ? "null" : pDisp->GetTypeName(); }

std::string ValueText(const VARIANT& v);

// Elements of dimension d (0-based) starting at element offset; returns the text of that slice.
std::string ArraySlice(const SAFEARRAY& array, UINT d, size_t& offset) {
  std::string out = "[";
  // d counts from 0 but the bound getters count dimensions from 1. An upper bound one below the
  // lower gives count 0 and the text "[]".
  LONG count = array.GetUBound(d + 1) - array.GetLBound(d + 1) + 1;
  for (LONG i = 0; i < count; ++i) {
    if (i > 0) out += ", ";
    if (d + 1 == array.GetDim()) {
      out += VariantToString(array.GetElements()[offset++]);
    } else {
      out += ArraySlice(array, d + 1, offset);
    }
  }
  return out + "]";
}

std::string ArrayText(const SAFEARRAY& array) {
  bool oneBased = true;
  std::string bounds;
  for (UINT d = 1; d <= array.GetDim(); ++d) {
    // One lower bound other than 1 is enough to print the bounds of every dimension, as in
    // "VT_ARRAY(0..1, 1..3) ".
    if (array.GetLBound(d) != 1) oneBased = false;
    if (d > 1) bounds += ", ";
    bounds += std::to_string(array.GetLBound(d)) + ".." + std::to_string(array.GetUBound(d));
  }
  size_t offset = 0;
  std::string head = oneBased ? "VT_ARRAY " : "VT_ARRAY(" + bounds + ") ";
  return head + ArraySlice(array, 0, offset);
}

std::string ValueText(const VARIANT& v) {
  switch (v.Type()) {
    case VT_I2: return std::to_string(v.GetI2());
    case VT_I4: return std::to_string(v.GetI4());
    case VT_R4: return Shortest(v.GetR4());
    case VT_R8: return Shortest(v.GetR8());
    case VT_CY: return CurrencyText(v.GetCy());
    case VT_DATE: return DateText(v.GetDate(), /*bIso=*/true);
    // The quotes keep an empty string from yielding empty text, so it shows as a pair of quotes
    // rather than as a bare tag name.
    case VT_BSTR: return Quoted(v.GetBstrUtf8());
    case VT_DISPATCH: return ObjectText(v.GetDispatch());
    case VT_UNKNOWN: return v.GetUnknown() == nullptr ? "null" : "object";
    case VT_ERROR: return ErrorText(v.GetError());
    case VT_BOOL: return v.GetBool() == VARIANT_FALSE ? "false" : "true";
    case VT_DECIMAL: return DecimalText(v.GetDecimal());
    case VT_I1: return std::to_string(v.GetI1());
    case VT_UI1: return std::to_string(v.GetUI1());
    // Reached by VT_EMPTY, VT_NULL and tags without a case above; VariantToString then prints the
    // name alone.
    default: return "";
  }
}

}  // namespace

std::string VarTypeName(VARTYPE vt) {
  std::string prefix;
  if (vt & VT_ARRAY) prefix += "VT_ARRAY|";
  if (vt & VT_BYREF) prefix += "VT_BYREF|";
  // The flags are masked off so that only the element type is looked up: 0x6003 gives
  // "VT_ARRAY|VT_BYREF|VT_I4", and 0x2063 gives "VT_ARRAY|VT(99)".
  VARTYPE base = vt & ~(VT_ARRAY | VT_BYREF);
  const char* name = BaseTypeName(base);
  if (name == nullptr) return prefix + "VT(" + std::to_string(base) + ")";
  return prefix + name;
}

std::string VariantToString(const VARIANT& v) {
  // Arrays must be taken out first, since ValueText has no case for them.
  if (v.IsArray()) return ArrayText(v.GetArray());
  std::string value = ValueText(v);
  std::string name = VarTypeName(v.Type());
  return value.empty() ? name : name + " " + value;
}
