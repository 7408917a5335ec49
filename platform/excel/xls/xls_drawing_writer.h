// The drawing records of a binary workbook: the drawing group of the globals and each sheet's
// drawing, whose shapes (notes' text boxes and charts' frames) go in MSODRAWING records, each
// before the OBJ record of its object. A note's shape ends with its text box in an MSODRAWING
// record after the OBJ record, before the TXO record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/excel/model/sheet.h"
#include "platform/excel/xls/xls_drawing_reader.h"

namespace tabrix::excel::xls {

struct DrawingShape {
  enum class Kind { kNote, kChart };
  Kind kind = Kind::kNote;
  ClientAnchor anchor;
  bool hidden = false;  // notes shown only while the cell is pointed at
  std::string name;     // charts' frames: the object's name, none when empty
};

// What the globals' drawing group says of one sheet's drawing. Shape ids come in clusters of
// 1024; a drawing takes as many clusters, one after the other, as its shapes need.
struct DrawingCluster {
  uint32_t drawingId = 0;     // 1-based
  uint32_t firstCluster = 0;  // 1-based
  uint32_t shapes = 0;        // its shapes, the group's own included

  uint32_t FirstShapeId() const { return firstCluster * 1024; }
  uint32_t Clusters() const { return (shapes + 1023) / 1024; }
};

struct SheetDrawingRecords {
  std::vector<std::string> shapes;     // the MSODRAWING data before each object's OBJ record
  std::vector<std::string> textBoxes;  // after it; empty for a shape without text
};

// The first shape's data also opens the drawing and its group. The group has the drawing's
// first shape id, shape i the id i + 1 after it.
SheetDrawingRecords WriteSheetDrawing(const DrawingCluster& drawing,
                                      const std::vector<DrawingShape>& shapes);
// The MSODRAWINGGROUP data of the workbook's drawings.
std::string WriteDrawingGroup(const std::vector<DrawingCluster>& drawings);

// Where a note's box sits for its cell (1-based): to the right of the cell, a little above it.
ClientAnchor NoteAnchor(CellRef cell);
// The cells and offsets of a chart's frame on a sheet.
ClientAnchor ChartClientAnchor(const ChartAnchor& anchor, const Sheet& sheet);

}  // namespace tabrix::excel::xls
