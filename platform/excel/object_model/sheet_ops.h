// What worksheets and chart sheets share as sheets of a workbook: names, visibility, position,
// activation, deletion and insertion, with the application's refusals (a bad or taken name,
// hiding or deleting the last visible sheet).
#pragma once

#include <string>

#include "platform/com/disp_params.h"
#include "platform/excel/object_model/objects.h"

namespace tabrix::excel::om {

void RenameSheet(const SheetRef& sheet, const std::string& name);
void SetSheetVisibility(const SheetRef& sheet, long value);
// 1-based position among all sheets.
long SheetIndex(const SheetRef& sheet);
void ActivateSheet(Instance& app, const SheetRef& sheet);
void DeleteSheet(Instance& app, const SheetRef& sheet);
// Move(Before, After) with sheet objects of the same workbook as arguments.
void MoveSheet(const SheetRef& sheet, CDispParams& args);
// Inserts a sheet of kind as Sheets.Add(Before, After) or Charts.Add do; returns it.
SheetRef AddSheet(Instance& app, const std::shared_ptr<OpenWorkbook>& book, SheetKind kind, CDispParams& args);

}  // namespace tabrix::excel::om
