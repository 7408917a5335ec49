// Factories of the object model's automation objects, and the references they hold: a sheet
// is named by its workbook and its stable id, so an object whose sheet or workbook has gone
// fails instead of touching freed memory.
#pragma once

#include <memory>
#include <vector>

#include "platform/com/unknown.h"
#include "platform/excel/object_model/instance.h"

namespace tabrix::excel::om {

struct SheetRef {
  std::shared_ptr<OpenWorkbook> book;
  uint32_t sheetId = 0;

  // The sheet; raises the application's error when its workbook was closed or it was deleted.
  Sheet& Get() const;
  Workbook& Model() const;
};

// What Count and Item of a range go through: its cells, or its rows or columns (the ranges
// that Rows and Columns give).
enum class RangeItems { kCells, kRows, kColumns };

struct RangeRef {
  SheetRef sheet;
  std::vector<Area> areas;  // never empty
  RangeItems items = RangeItems::kCells;
};

using Instance_ = std::shared_ptr<Instance>;

CComPtr<IDispatch> NewApplication(const Instance_& app);
CComPtr<IDispatch> NewWorkbooks(const Instance_& app);
CComPtr<IDispatch> NewWorkbook(const Instance_& app, std::shared_ptr<OpenWorkbook> book);
CComPtr<IDispatch> NewWindows(const Instance_& app, std::shared_ptr<OpenWorkbook> book);
// kind: all sheets, worksheets only or chart sheets only.
enum class SheetFilter { kAll, kWorksheets, kCharts };
CComPtr<IDispatch> NewSheets(const Instance_& app, std::shared_ptr<OpenWorkbook> book, SheetFilter filter);
// A worksheet object, or for a chart sheet its Chart.
CComPtr<IDispatch> NewSheet(const Instance_& app, const SheetRef& sheet);
CComPtr<IDispatch> NewRange(const Instance_& app, RangeRef range);
CComPtr<IDispatch> NewAreas(const Instance_& app, RangeRef range);
CComPtr<IDispatch> NewFont(const Instance_& app, RangeRef range);
CComPtr<IDispatch> NewInterior(const Instance_& app, RangeRef range);
CComPtr<IDispatch> NewBorders(const Instance_& app, RangeRef range);
CComPtr<IDispatch> NewComment(const Instance_& app, const SheetRef& sheet, CellRef cell);
CComPtr<IDispatch> NewHyperlinks(const Instance_& app, RangeRef range);
CComPtr<IDispatch> NewPageSetup(const Instance_& app, const SheetRef& sheet);
CComPtr<IDispatch> NewChartObjects(const Instance_& app, const SheetRef& sheet);
// The chart at index of a worksheet's embedded charts, or (chartIndex < 0) of a chart sheet.
CComPtr<IDispatch> NewChart(const Instance_& app, const SheetRef& sheet, int chartIndex);

// The range a Range object of this instance holds; false for any other object.
bool RangeOf(IDispatch* object, RangeRef* range);
// The sheet a Worksheet or chart-sheet Chart object names; false for any other object.
bool SheetOf(IDispatch* object, SheetRef* sheet);

// The sheet of a workbook that the application shows as active.
SheetRef ActiveSheetOf(const std::shared_ptr<OpenWorkbook>& book);

}  // namespace tabrix::excel::om
