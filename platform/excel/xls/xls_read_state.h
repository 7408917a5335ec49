// What the readers of one binary workbook share: the workbook being filled, the formats and
// strings of the globals, the names formulas use, and the trace of what was left out.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/excel/model/workbook.h"
#include "platform/excel/xls/xls_formula_reader.h"
#include "platform/excel/xls/xls_styles.h"

namespace tabrix::excel::xls {

struct BoundSheet {
  std::string name;
  uint32_t offset = 0;  // of the sheet's BOF record in the stream
  uint8_t state = 0;    // 0 visible, 1 hidden, 2 very hidden
  uint8_t kind = 0;     // 0 worksheet, 1 macro sheet, 2 chart, 6 module
};

struct ReadState {
  ReadState(Workbook& b, size_t limit) : book(b), maxCells(limit) {}

  Workbook& book;
  size_t maxCells;
  size_t cells = 0;
  std::vector<Font> fonts;         // by FONT record, before the gap at index 4
  std::vector<uint32_t> xfStyles;  // style table index of each XF record
  std::vector<CellValue> strings;  // the shared string table
  std::vector<BoundSheet> sheets;
  FormulaNames names;
  std::set<std::string> traced;

  // The style of an XF index; the default for an index the file does not have.
  uint32_t StyleOf(uint16_t xf) const { return xf < xfStyles.size() ? xfStyles[xf] : 0; }
  // Writes a trace line once per message: data the model does not take was left out.
  void Trace(const std::string& message);
};

// Reads the workbook globals substream at the start of the stream: formats, strings, sheets,
// names. Sheets are created in the model; their contents are read by ReadSheetStream.
void ReadGlobals(std::string_view stream, ReadState& state);
// Reads the substream of a worksheet (or chart sheet) that starts at offset.
void ReadSheetStream(std::string_view stream, size_t offset, ReadState& state, Sheet& sheet);
// Rich-text runs of a string from its (character index, font index) pairs.
std::vector<RichRun> RunsOf(const std::string& text,
                            const std::vector<std::pair<uint16_t, uint16_t>>& runs,
                            const ReadState& state);

}  // namespace tabrix::excel::xls
