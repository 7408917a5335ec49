// Cell addresses of the workbook model: 1-based rows and columns, rectangular areas, and the
// A1 notation used by the file format ("B7", "$A$1:$E$20", "AA10").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tabrix::excel {

inline constexpr uint32_t kMaxRows = 1048576;  // the largest sheet the file format allows
inline constexpr uint32_t kMaxColumns = 16384;

struct CellRef {
  uint32_t row = 0;  // 1-based; 0 only in a default-constructed value
  uint32_t col = 0;  // 1-based
  auto operator<=>(const CellRef&) const = default;
};

struct Area {
  CellRef first;  // top-left corner
  CellRef last;   // bottom-right corner; equal to first for a single cell
  auto operator<=>(const Area&) const = default;
  bool Contains(CellRef ref) const {
    return ref.row >= first.row && ref.row <= last.row && ref.col >= first.col && ref.col <= last.col;
  }
  bool Intersects(const Area& other) const {
    return first.row <= other.last.row && other.first.row <= last.row &&
           first.col <= other.last.col && other.first.col <= last.col;
  }
  uint64_t CellCount() const {
    return uint64_t(last.row - first.row + 1) * uint64_t(last.col - first.col + 1);
  }
};

// Column letters of a 1-based column: 1 -> "A", 27 -> "AA", 16384 -> "XFD".
std::string ColumnLetters(uint32_t col);
// Parses "B7" or "$B$7" (letters in either case); nullopt when malformed or outside the sheet.
std::optional<CellRef> ParseCellRef(std::string_view text);
// Parses "A1" or "A1:C5" (corners in any order are normalised); nullopt when malformed.
std::optional<Area> ParseArea(std::string_view text);
std::string FormatCellRef(CellRef ref);
// "A1" for a single cell, "A1:C5" otherwise.
std::string FormatArea(const Area& area);

}  // namespace tabrix::excel
