// Typed wrappers of the application and its workbooks: Application, Workbooks, Workbook,
// Windows, Window, Sheets, Worksheet. Exactly the members the module calls. Collections are
// indexed from 1; an item that is not there comes back as the object model's error.
#pragma once

#include "OptTopic/Tabrix/ExcelChart.h"
#include "OptTopic/Tabrix/ExcelPageSetup.h"
#include "OptTopic/Tabrix/ExcelRange.h"
#include "OptTopic/Tabrix/ExcelWrapper.h"

class Window : public CExcelWrapper {
 public:
  using CExcelWrapper::CExcelWrapper;
  void SetVisible(BOOL visible) const { Put("Visible", VARIANT::Bool(visible != FALSE)); }
};

class Windows : public CExcelWrapper {
 public:
  using CExcelWrapper::CExcelWrapper;
  LONG GetCount() const { return GetLong("Count"); }
  Window GetItem(LONG index) const;
};

// A worksheet, or a chart sheet as Sheets.Item hands it out (Name and Visible then work too).
class Worksheet : public CExcelWrapper {
 public:
  using CExcelWrapper::CExcelWrapper;
  CString GetName() const { return GetText("Name"); }
  LONG GetVisible() const { return GetLong("Visible"); }
  PageSetup GetPageSetup() const { return PageSetup(Get("PageSetup")); }
  // ChartObjects (method) with the index omitted: every embedded chart.
  ChartObjects GetChartObjects() const;
  Range GetRange(const VARIANT& cell1, const VARIANT& cell2 = XlMissing()) const;
  // The smallest range holding every cell with a value or a format.
  Range GetUsedRange() const;
};

class Sheets : public CExcelWrapper {
 public:
  using CExcelWrapper::CExcelWrapper;
  LONG GetCount() const { return GetLong("Count"); }
  // index: a number (VT_I2 or VT_I4) or a sheet name.
  Worksheet GetItem(const VARIANT& index) const { return Worksheet(Get("Item", {index})); }
};

class Workbook : public CExcelWrapper {
 public:
  using CExcelWrapper::CExcelWrapper;
  void Activate() const { InvokeMethod("Activate"); }
  void Close(const VARIANT& saveChanges, const VARIANT& fileName = XlMissing(),
             const VARIANT& routeWorkbook = XlMissing()) const;
  void Save() const { InvokeMethod("Save"); }
  // SaveAs with the file name and the access mode; the nine other arguments are omitted.
  void SaveAs(const char* fileName, const VARIANT& accessMode) const;
  void SaveCopyAs(const char* fileName) const;
  CString GetFullName() const { return GetText("FullName"); }
  CString GetName() const { return GetText("Name"); }
  CString GetPath() const { return GetText("Path"); }
  Sheets GetSheets() const { return Sheets(Get("Sheets")); }
  Charts GetCharts() const { return Charts(Get("Charts")); }
  Windows GetWindows() const { return Windows(Get("Windows")); }
  void SetSaved(BOOL saved) const { Put("Saved", VARIANT::Bool(saved != FALSE)); }
};

class Workbooks : public CExcelWrapper {
 public:
  using CExcelWrapper::CExcelWrapper;
  LONG GetCount() const { return GetLong("Count"); }
  Workbook GetItem(const VARIANT& index) const { return Workbook(Get("Item", {index})); }
  // Open with the file name and ReadOnly; the eleven other arguments are omitted.
  Workbook Open(const char* fileName, const VARIANT& readOnly) const;
};

class Application : public CExcelWrapper {
 public:
  using CExcelWrapper::CExcelWrapper;
  Worksheet GetActiveSheet() const { return Worksheet(Get("ActiveSheet")); }
  Workbook GetActiveWorkbook() const { return Workbook(Get("ActiveWorkbook")); }
  Charts GetCharts() const { return Charts(Get("Charts")); }
  Range GetSelection() const { return Range(Get("Selection")); }
  Workbooks GetWorkbooks() const { return Workbooks(Get("Workbooks")); }
  BOOL GetVisible() const { return GetBool("Visible"); }
  void SetVisible(BOOL visible) const { Put("Visible", VARIANT::Bool(visible != FALSE)); }
  void Quit() const { InvokeMethod("Quit"); }
  Sheets GetWorksheets() const { return Sheets(Get("Worksheets")); }
};
