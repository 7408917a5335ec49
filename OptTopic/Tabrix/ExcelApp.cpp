// Collection items and method calls of the application and workbook wrappers.
#include "OptTopic/Tabrix/ExcelApp.h"

// Passes item and method requests to the automation object by name and wraps any object that comes
// back, so an empty wrapper leads to another empty wrapper. Arguments are positional, and
// XlMissing holds the place of an omitted one.
Window Windows::GetItem(LONG index) const { return Window(Get("Item", {VARIANT::I4(index)})); }

ChartObjects Worksheet::GetChartObjects() const {
  return ChartObjects(InvokeMethod("ChartObjects", {XlMissing()}));
}

Range Worksheet::GetRange(const VARIANT& cell1, const VARIANT& cell2) const {
  return Range(Get("Range", {cell1, cell2}));
}

Range Worksheet::GetUsedRange() const { return Range(Get("UsedRange")); }

void Workbook::Close(const VARIANT& saveChanges, const VARIANT& fileName,
                     const VARIANT& routeWorkbook) const {
  InvokeMethod("Close", {saveChanges, fileName, routeWorkbook});
}

void Workbook::SaveAs(const char* fileName, const VARIANT& accessMode) const {
  const VARIANT m = XlMissing();
  // The access mode has to stay seventh of the eleven arguments, so five placeholders follow the
  // file name.
  InvokeMethod("SaveAs", {XlText(fileName), m, m, m, m, m, accessMode, m, m, m, m});
}

void Workbook::SaveCopyAs(const char* fileName) const {
  InvokeMethod("SaveCopyAs", {XlText(fileName)});
}

Workbook Workbooks::Open(const char* fileName, const VARIANT& readOnly) const {
  const VARIANT m = XlMissing();
  // ReadOnly is the third argument of thirteen.
  return Workbook(InvokeMethod("Open", {XlText(fileName), m, readOnly, m, m, m, m, m, m, m, m, m, m}));
}
