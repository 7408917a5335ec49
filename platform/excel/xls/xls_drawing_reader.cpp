// Walks the drawing records of a MSODRAWING record: containers are stepped into, atoms over;
// a container may run on into the next MSODRAWING record, so lengths are not trusted past the data.
#include "platform/excel/xls/xls_drawing_reader.h"

#include <cmath>

#include "platform/excel/model/units.h"
#include "platform/excel/xls/byte_cursor.h"
#include "platform/excel/xls/utf16.h"

namespace tabrix::excel::xls {
namespace {

constexpr uint16_t kSpContainer = 0xF004, kOptions = 0xF00B, kClientAnchor = 0xF010;
constexpr uint16_t kShapeName = 0x0380, kComplex = 0x8000;
constexpr size_t kHeaderSize = 8;

uint16_t U16At(std::string_view data, size_t pos) {
  return uint16_t(uint8_t(data[pos]) | uint8_t(data[pos + 1]) << 8);
}

uint32_t U32At(std::string_view data, size_t pos) {
  return uint32_t(U16At(data, pos)) | uint32_t(U16At(data, pos + 2)) << 16;
}

double ColumnPoints(const Sheet& sheet, uint32_t col) {
  return sheet.ColumnHidden(col) ? 0 : ColumnWidthPoints(sheet.ColumnWidth(col));
}

double RowPoints(const Sheet& sheet, uint32_t row) {
  return sheet.RowHidden(row) ? 0 : sheet.RowHeight(row);
}

// Points of the columns from first up to last (1-based, last not included).
double ColumnsPoints(const Sheet& sheet, uint32_t first, uint32_t last) {
  double points = 0;
  for (uint32_t c = first; c < last; ++c) points += ColumnPoints(sheet, c);
  return points;
}

// Points of the rows from first up to last: the default rows at once, then the rows the sheet
// sizes itself, so that a tall anchor costs no more than the rows the sheet lists.
double RowsPoints(const Sheet& sheet, uint32_t first, uint32_t last) {
  double plain = sheet.defaultRowsHidden ? 0 : sheet.defaultRowHeight;
  double points = double(last - first) * plain;
  for (auto it = sheet.rows.lower_bound(first); it != sheet.rows.end() && it->first < last; ++it)
    points += RowPoints(sheet, it->first) - plain;
  return points;
}

// Points from a part of cell first to a part of cell last (parts of a cell from 0 to 1).
double Span(double (*size)(const Sheet&, uint32_t),
            double (*sizes)(const Sheet&, uint32_t, uint32_t), const Sheet& sheet, uint32_t first,
            double firstPart, uint32_t last, double lastPart) {
  return sizes(sheet, first, last) + lastPart * size(sheet, last) - firstPart * size(sheet, first);
}

// The name among a shape's properties: (id, value) pairs, then the data of the complex ones
// in their order; empty when it has none.
std::string NameOf(std::string_view options, uint16_t count) {
  size_t complexAt = size_t(count) * 6;
  if (complexAt > options.size()) return {};
  for (size_t i = 0; i < count; ++i) {
    uint16_t id = U16At(options, i * 6);
    uint32_t value = U32At(options, i * 6 + 2);
    if (!(id & kComplex)) continue;
    if (value > options.size() - complexAt) return {};
    if ((id & 0x3FFF) == kShapeName) {
      std::string utf16(options.substr(complexAt, value & ~1u));
      std::string name = Utf8FromUtf16(utf16);
      if (size_t end = name.find('\0'); end != std::string::npos) name.resize(end);
      return name;
    }
    complexAt += value;
  }
  return {};
}

}  // namespace

DrawnShape LastShape(std::string_view data) {
  DrawnShape found;
  size_t pos = 0;
  while (pos + kHeaderSize <= data.size()) {
    uint16_t version = U16At(data, pos) & 0x0F, type = U16At(data, pos + 2);
    uint16_t instance = U16At(data, pos) >> 4;
    uint32_t length = U32At(data, pos + 4);
    pos += kHeaderSize;
    if (type == kSpContainer) found = DrawnShape{};
    if (version == 0x0F) continue;  // a container: its children follow
    if (type == kOptions && length <= data.size() - pos)
      found.name = NameOf(data.substr(pos, length), instance);
    if (type == kClientAnchor && length >= 18 && pos + 18 <= data.size()) {
      ClientAnchor a;
      a.firstCol = U16At(data, pos + 2);
      a.firstColOffset = U16At(data, pos + 4);
      a.firstRow = U16At(data, pos + 6);
      a.firstRowOffset = U16At(data, pos + 8);
      a.lastCol = U16At(data, pos + 10);
      a.lastColOffset = U16At(data, pos + 12);
      a.lastRow = U16At(data, pos + 14);
      a.lastRowOffset = U16At(data, pos + 16);
      found.anchor = a;
    }
    if (length > data.size() - pos) break;
    pos += length;
  }
  return found;
}

ChartAnchor ChartAnchorOf(const ClientAnchor& a, const Sheet& sheet) {
  double fromX = std::min(a.firstColOffset, uint16_t(1024)) / 1024.0;
  double toX = std::min(a.lastColOffset, uint16_t(1024)) / 1024.0;
  double fromY = std::min(a.firstRowOffset, uint16_t(256)) / 256.0;
  double toY = std::min(a.lastRowOffset, uint16_t(256)) / 256.0;
  constexpr uint32_t kLastCol = 255;
  uint32_t c1 = std::min<uint32_t>(a.firstCol, kLastCol) + 1;
  uint32_t c2 = std::max(std::min<uint32_t>(a.lastCol, kLastCol) + 1, c1);
  uint32_t r1 = a.firstRow + 1u, r2 = std::max(a.lastRow + 1u, r1);
  ChartAnchor anchor;
  anchor.kind = ChartAnchor::Kind::kTwoCell;
  anchor.fromCol = c1 - 1;
  anchor.fromRow = r1 - 1;
  anchor.toCol = c2 - 1;
  anchor.toRow = r2 - 1;
  auto emu = [](double points) { return int64_t(std::llround(PointsToEmu(points))); };
  anchor.fromColOffset = emu(fromX * ColumnPoints(sheet, c1));
  anchor.toColOffset = emu(toX * ColumnPoints(sheet, c2));
  anchor.fromRowOffset = emu(fromY * RowPoints(sheet, r1));
  anchor.toRowOffset = emu(toY * RowPoints(sheet, r2));
  anchor.width = emu(std::max(0.0, Span(ColumnPoints, ColumnsPoints, sheet, c1, fromX, c2, toX)));
  anchor.height = emu(std::max(0.0, Span(RowPoints, RowsPoints, sheet, r1, fromY, r2, toY)));
  anchor.x = emu(Span(ColumnPoints, ColumnsPoints, sheet, 1, 0, c1, fromX));
  anchor.y = emu(Span(RowPoints, RowsPoints, sheet, 1, 0, r1, fromY));
  return anchor;
}

}  // namespace tabrix::excel::xls
