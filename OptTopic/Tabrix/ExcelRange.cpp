// Collection items and method calls of the range wrappers.
#include "OptTopic/Tabrix/ExcelRange.h"

// Fetches the objects hanging off a range by index or address. Areas and hyperlinks count from 1,
// while a border index names a side or diagonal, such as 9 for the bottom edge.
Border Borders::GetItem(LONG index) const { return Border(Get("Item", {VARIANT::I4(index)})); }

CString Comment::Text() const {
  return XlToText(InvokeMethod("Text", {XlMissing(), XlMissing(), XlMissing()}));
}

Hyperlink Hyperlinks::GetItem(LONG index) const {
  return Hyperlink(Get("Item", {VARIANT::I4(index)}));
}

Range Areas::GetItem(LONG index) const { return Range(Get("Item", {VARIANT::I4(index)})); }

Range Range::GetRange(const VARIANT& cell1, const VARIANT& cell2) const {
  return Range(Get("Range", {cell1, cell2}));
}
