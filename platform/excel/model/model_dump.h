// Turns a workbook model into reviewable text, one fact per line, so that two models can be
// compared by their dumps and a failing comparison shows the first differing fact.
#pragma once

#include <string>

#include "platform/excel/model/workbook.h"

namespace tabrix::excel {

// Every modelled fact of the workbook: formats, sheets in order with their state, columns,
// rows, cells ("Sheet1!E3 s=0 number 255 formula SUM(B3:D3)"), merges, comments, hyperlinks,
// charts, page setup and defined names. Kept parts appear by path and size only.
std::string DumpWorkbook(const Workbook& book);

}  // namespace tabrix::excel
