// Border line styles through the office's plain spreadsheet objects: its automation Border
// reads every line as continuous and writes every style as one.
#pragma once

#include "platform/com/variant.h"

namespace lo {

class VbaObject;

// The LineStyle of edge (xlEdgeLeft … xlDiagonalUp) of every cell of range, in the embedded
// application's values; Null when the cells differ.
VARIANT GetLineStyle(VbaObject& range, long edge);
void PutLineStyle(VbaObject& range, long edge, long lineStyle);

}  // namespace lo
