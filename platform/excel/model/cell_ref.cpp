// A1 notation for cell references and areas.
#include "platform/excel/model/cell_ref.h"

#include <algorithm>
#include <cctype>

namespace tabrix::excel {

// Converts between A1 text and numeric cell positions. Areas are handled as two cell references
// around a colon, so ParseArea and FormatArea leave letters, digits and limits to the single-cell
// functions.
std::string ColumnLetters(uint32_t col) {
  std::string letters;
  while (col > 0) {
    // Letters run from 1 to 26 with no zero digit, hence the subtraction before both division
    // steps. Column 28 gives 27 % 26 = 1, "B", then 27 / 26 = 1, "A", so "AB". Column 0 gives an
    // empty string.
    uint32_t digit = (col - 1) % 26;
    letters.insert(letters.begin(), char('A' + digit));
    col = (col - 1) / 26;
  }
  return letters;
}

std::optional<CellRef> ParseCellRef(std::string_view text) {
  // ASCII only and no locale: this runs once for every cell a file lists.
  size_t pos = 0, size = text.size();
  if (pos < size && text[pos] == '$') ++pos;
  uint64_t col = 0;
  size_t letters = 0;
  for (; pos < size; ++pos, ++letters) {
    char c = text[pos];
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') break;
    // A fourth letter is refused before it is added, as the last column, XFD, has three. Likewise
    // an eighth digit is refused below, which keeps both sums small whatever the input length.
    if (letters == 3) return std::nullopt;
    col = col * 26 + uint64_t(c - 'A' + 1);
  }
  if (letters == 0) return std::nullopt;
  if (pos < size && text[pos] == '$') ++pos;
  uint64_t row = 0;
  size_t digits = 0;
  for (; pos < size && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits) {
    if (digits == 7) return std::nullopt;
    row = row * 10 + uint64_t(text[pos] - '0');
  }
  // Trailing characters make the whole text invalid, so "B7x" is not read as B7.
  if (digits == 0 || pos != size) return std::nullopt;
  if (row < 1 || row > kMaxRows || col < 1 || col > kMaxColumns) return std::nullopt;
  return CellRef{uint32_t(row), uint32_t(col)};
}

std::optional<Area> ParseArea(std::string_view text) {
  size_t colon = text.find(':');
  // Without a colon, substr receives npos and yields the whole text.
  auto first = ParseCellRef(text.substr(0, colon));
  if (!first) return std::nullopt;
  if (colon == std::string_view::npos) return Area{*first, *first};
  auto last = ParseCellRef(text.substr(colon + 1));
  if (!last) return std::nullopt;
  // Rows and columns are ordered independently, so "C1:A5" becomes A1:C5 although neither corner
  // was written.
  return Area{{std::min(first->row, last->row), std::min(first->col, last->col)},
              {std::max(first->row, last->row), std::max(first->col, last->col)}};
}

std::string FormatCellRef(CellRef ref) { return ColumnLetters(ref.col) + std::to_string(ref.row); }

std::string FormatArea(const Area& area) {
  if (area.first == area.last) return FormatCellRef(area.first);
  return FormatCellRef(area.first) + ":" + FormatCellRef(area.last);
}

}  // namespace tabrix::excel
