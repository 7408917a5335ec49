// The drawing records of a sheet as far as the model needs them: where an object sits. The
// shapes of a sheet's drawing are written across its MSODRAWING records, each holding the
// shape that the OBJ record after it describes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/excel/model/sheet.h"

namespace tabrix::excel::xls {

// A shape's position by cells (0-based): offsets in 1/1024 of the column's width and 1/256
// of the row's height.
struct ClientAnchor {
  uint16_t firstCol = 0, firstColOffset = 0, firstRow = 0, firstRowOffset = 0;
  uint16_t lastCol = 0, lastColOffset = 0, lastRow = 0, lastRowOffset = 0;
};

// What the drawing records say of a shape: where it sits and its name.
struct DrawnShape {
  std::optional<ClientAnchor> anchor;
  std::string name;  // UTF-8; empty when the shape has none
};

// The last shape among the drawing records in data; its anchor is nullopt when it has none.
DrawnShape LastShape(std::string_view data);

// The chart anchor of a client anchor on a sheet whose column widths and row heights are read,
// with the offsets and the frame's size in EMU.
ChartAnchor ChartAnchorOf(const ClientAnchor& anchor, const Sheet& sheet);

}  // namespace tabrix::excel::xls
