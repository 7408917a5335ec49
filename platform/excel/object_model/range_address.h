// Addresses as the object model reads and writes them: A1 references within the grid
// ("B7", "$A$1:$E$20", "A:C", "5:5", unions "A1,B2:C3"), absolute A1 text for Address and the
// print settings, and formulas converted between A1 and R1C1 references relative to a cell.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/excel/model/cell_ref.h"

namespace tabrix::excel::om {

// Parses one reference ("B7", "$B$7", "A1:C5", "A:C", "5:7") within the 256 x 65536 grid.
std::optional<Area> ParseGridArea(std::string_view text);
// Parses a union of references separated by commas; nullopt when any part is malformed.
std::optional<std::vector<Area>> ParseGridAreas(std::string_view text);

// "$A$1", "$A$1:$C$5", "$A:$C" (whole columns), "$5:$7" (whole rows).
std::string AbsoluteAddress(const Area& area);
// Relative form: "A1", "A1:C5", "A:C", "5:7".
std::string RelativeAddress(const Area& area);
// R1C1 form relative to base when relative is true ("R[1]C[-1]"), absolute otherwise ("R2C1").
std::string R1C1Address(const Area& area, bool relative, CellRef base);

// Converts the references of an A1 formula (with or without '=') to R1C1 relative to base:
// "=SUM(A1:A3)" at B4 gives "=SUM(R[-3]C[-1]:R[-1]C[-1])"; "$B$1" gives "R1C2".
std::string FormulaToR1C1(std::string_view formula, CellRef base);
// The inverse: R1C1 references of formula to A1 relative to base.
std::string FormulaFromR1C1(std::string_view formula, CellRef base);

}  // namespace tabrix::excel::om
