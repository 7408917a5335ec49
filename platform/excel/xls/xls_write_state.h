// What the writers of one binary workbook share: the workbook, its font table, the shared
// strings, the palette, the tables formulas name, and the trace of what the format cannot keep.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/excel/model/workbook.h"
#include "platform/excel/xls/xls_drawing_writer.h"
#include "platform/excel/xls/xls_formula_writer.h"
#include "platform/excel/xls/xls_styles.h"

namespace tabrix::excel::xls {

struct WriteState {
  explicit WriteState(const Workbook& b) : book(b) {}

  const Workbook& book;
  std::vector<Font> fonts;  // in record order (the record index skips 4)
  std::vector<std::pair<std::string, std::vector<std::pair<uint16_t, uint16_t>>>> strings;
  std::map<std::pair<std::string, std::vector<std::pair<uint16_t, uint16_t>>>, uint32_t>
      stringIndex;
  uint32_t stringUses = 0;
  FormulaTables tables;
  std::vector<DrawingCluster> drawings;  // of the sheets with objects, in sheet order
  std::set<std::string> traced;

  // The record index of a font, added when new.
  uint16_t FontIndex(const Font& font);
  // The shared string index of a text with its runs (those without a font of their own in
  // the cell's font), added when new.
  uint32_t StringIndex(const CellValue& value, const Font& cellFont);
  // The XF record of a style table index: the sixteen reserved records come first.
  static uint16_t XfOf(uint32_t style) { return uint16_t(style == 0 ? 15 : 15 + style); }
  void Trace(const std::string& message);
};

// Whether a sheet is written as a chart sheet: one that holds its chart.
inline bool IsChartSheet(const Sheet& sheet) {
  return sheet.Kind() == SheetKind::kChartSheet && !sheet.charts.empty();
}

// The substream of one sheet.
std::string WriteSheetStream(WriteState& state, const Sheet& sheet, size_t index);

}  // namespace tabrix::excel::xls
