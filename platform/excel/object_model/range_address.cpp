// Parsing and printing of grid addresses, and the A1 <-> R1C1 conversion of formulas. The
// conversion walks the formula once, copying text in double quotes and quoted sheet names
// unchanged and rewriting each reference it meets.
#include "platform/excel/object_model/range_address.h"

#include "platform/excel/object_model/instance.h"

namespace tabrix::excel::om {
namespace {

// ASCII classes, as addresses and formulas are read in the C locale.
bool IsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Lower and upper case letters lie 32 apart in ASCII, so 'c' becomes 'C'; other characters pass
// through unchanged.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
bool IsWordChar(char c) { return IsAlpha(c) || IsDigit(c) || c == '_' || c == '.'; }

// One part of a reference: an optional '$' and a column (letters) or a row (digits).
struct RefPart {
  bool absolute = false;
  // For an R1C1 offset this holds a signed distance in unsigned form, which Resolve turns back;
  // otherwise it is the column or row number itself.
  uint32_t value = 0;
  size_t length = 0;  // characters consumed; 0 when there is no such part
};

// Reads a column as a base-26 number whose digits run from A = 1 to Z = 26, so "AB" gives 1 * 26 +
// 2 = 28.
RefPart ReadLetters(std::string_view text, size_t pos) {
  RefPart part;
  size_t i = pos;
  if (i < text.size() && text[i] == '$') part.absolute = true, ++i;
  size_t start = i;
  uint64_t col = 0;
  while (i < text.size() && IsAlpha(text[i]) && i - start < 3) {
    col = col * 26 + uint32_t(UpperAscii(text[i]) - 'A' + 1);
    ++i;
  }
  // A fourth letter means the run is a word, not a column, so nothing is consumed even if its
  // first three letters would fit. A lone '$' is refused as well.
  if (i == start || (i < text.size() && IsAlpha(text[i])) || col > kMaxColumns) return {};
  part.value = uint32_t(col);
  part.length = i - pos;
  return part;
}

// Reads a 1-based row number. The loop stops once the value passes kMaxRows, so a long run of
// digits cannot overflow and is then refused; row 0 is refused too.
RefPart ReadDigits(std::string_view text, size_t pos) {
  RefPart part;
  size_t i = pos;
  if (i < text.size() && text[i] == '$') part.absolute = true, ++i;
  size_t start = i;
  uint64_t row = 0;
  while (i < text.size() && IsDigit(text[i]) && row <= kMaxRows) row = row * 10 + uint32_t(text[i++] - '0');
  if (i == start || row == 0 || row > kMaxRows) return {};
  part.value = uint32_t(row);
  part.length = i - pos;
  return part;
}

// A reference in A1 form at pos: a cell, or one side of a whole-column or whole-row range.
struct A1Ref {
  enum class Kind { kNone, kCell, kColumns, kRows } kind = Kind::kNone;
  RefPart col, row, col2, row2;
  size_t length = 0;
};

// Tries a column first, since what follows it decides the form: digits make a cell, a colon a
// column range. Without a column the text is tried as a row range. When nothing fits, the result
// is kNone with length 0.
A1Ref ReadA1(std::string_view text, size_t pos) {
  A1Ref ref;
  RefPart col = ReadLetters(text, pos);
  if (col.length > 0) {
    RefPart row = ReadDigits(text, pos + col.length);
    if (row.length > 0) {
      size_t end = pos + col.length + row.length;
      // The reference has to end where the word ends: B7x is a name and B7( a call, not cell B7.
      if (end < text.size() && (IsWordChar(text[end]) || text[end] == '(')) return {};
      ref.kind = A1Ref::Kind::kCell;
      ref.col = col, ref.row = row, ref.length = end - pos;
      return ref;
    }
    size_t colon = pos + col.length;
    if (colon < text.size() && text[colon] == ':') {
      RefPart col2 = ReadLetters(text, colon + 1);
      size_t end = colon + 1 + col2.length;
      // A lone column is no reference; it needs the colon and a second column that ends its word.
      // "A:C1" is refused here because the 1 carries the word on.
      if (col2.length > 0 && (end >= text.size() || !IsWordChar(text[end]))) {
        ref.kind = A1Ref::Kind::kColumns;
        ref.col = col, ref.col2 = col2, ref.length = end - pos;
      }
    }
    return ref;
  }
  RefPart row = ReadDigits(text, pos);
  size_t colon = pos + row.length;
  if (row.length > 0 && colon < text.size() && text[colon] == ':') {
    RefPart row2 = ReadDigits(text, colon + 1);
    size_t end = colon + 1 + row2.length;
    if (row2.length > 0 && (end >= text.size() || !IsWordChar(text[end]))) {
      ref.kind = A1Ref::Kind::kRows;
      ref.row = row, ref.row2 = row2, ref.length = end - pos;
    }
  }
  return ref;
}

// Prints one part of R1C1 text: an absolute part keeps its number, a relative one becomes its
// distance from base. Row 1 seen from row 4 gives "R[-3]", and a distance of 0 leaves the bare
// letter.
std::string Offset(char letter, const RefPart& part, uint32_t base) {
  if (part.absolute) return letter + std::to_string(part.value);
  // Both numbers are made signed first, as an unsigned subtraction would wrap for a part above or
  // left of base.
  long delta = long(part.value) - long(base);
  return delta == 0 ? std::string(1, letter) : letter + ("[" + std::to_string(delta) + "]");
}

std::string A1Part(const RefPart& part, bool letters) {
  std::string text = part.absolute ? "$" : "";
  return text + (letters ? ColumnLetters(part.value) : std::to_string(part.value));
}

// Copies a quoted run ("text" or 'sheet name') starting at pos; returns the position after it.
size_t CopyQuoted(std::string_view text, size_t pos, std::string& out) {
  char quote = text[pos];
  size_t i = pos + 1;
  while (i < text.size()) {
    if (text[i] == quote) {
      // A doubled quote stands for a quote inside the run, not its end: in "a""b" the scan steps
      // over the middle pair and stops after the last quote.
      if (i + 1 < text.size() && text[i + 1] == quote) {
        i += 2;
        continue;
      }
      ++i;
      break;
    }
    ++i;
  }
  // The run is copied with its quotes; one that lacks a closing quote reaches to the end of the
  // text.
  out.append(text.substr(pos, i - pos));
  return i;
}

// An R1C1 part at pos: 'R' or 'C' followed by nothing (relative 0), "[n]" or a number.
bool ReadR1C1Part(std::string_view text, size_t& pos, char letter, RefPart& part) {
  // pos moves only on success, so after a failed 'R' the caller can try 'C' at the same place.
  if (pos >= text.size() || UpperAscii(text[pos]) != letter) return false;
  size_t i = pos + 1;
  part = RefPart{};
  if (i < text.size() && text[i] == '[') {
    size_t close = text.find(']', i);
    if (close == std::string_view::npos) return false;
    // A negative offset is stored wrapped: -3 becomes 4294967293, which Resolve reads back as -3.
    part.value = uint32_t(std::stol(std::string(text.substr(i + 1, close - i - 1))));
    part.length = 1;  // marks a relative offset
    i = close + 1;
  } else if (i < text.size() && IsDigit(text[i])) {
    uint64_t n = 0;
    while (i < text.size() && IsDigit(text[i])) n = n * 10 + uint32_t(text[i++] - '0');
    part.absolute = true;
    part.value = uint32_t(n);
  }
  pos = i;
  return true;
}

// Undoes the subtraction in Offset: a relative value is read as signed and added to base, so -3 at
// row 4 gives row 1.
uint32_t Resolve(const RefPart& part, uint32_t base) {
  if (part.absolute) return part.value;
  return uint32_t(long(base) + long(int32_t(part.value)));
}

}  // namespace

// ReadA1 accepts a reference followed by other text, so each form also has to prove here that it
// used up the whole string.
std::optional<Area> ParseGridArea(std::string_view text) {
  A1Ref ref = ReadA1(text, 0);
  Area area;
  if (ref.kind == A1Ref::Kind::kColumns) {
    // Whole columns take rows 1 to kGridRows, the shape by which the address printers recognise
    // them later.
    area = {{1, ref.col.value}, {kGridRows, ref.col2.value}};
  } else if (ref.kind == A1Ref::Kind::kRows) {
    area = {{ref.row.value, 1}, {ref.row2.value, kGridColumns}};
  } else if (ref.kind == A1Ref::Kind::kCell) {
    area = {{ref.row.value, ref.col.value}, {ref.row.value, ref.col.value}};
    if (ref.length < text.size()) {
      if (text[ref.length] != ':') return std::nullopt;
      A1Ref second = ReadA1(text, ref.length + 1);
      if (second.kind != A1Ref::Kind::kCell || ref.length + 1 + second.length != text.size())
        return std::nullopt;
      area.last = {second.row.value, second.col.value};
    }
  } else {
    return std::nullopt;
  }
  if (ref.kind != A1Ref::Kind::kCell && ref.length != text.size()) return std::nullopt;
  // Corners may come in any order, and rows and columns are sorted separately: "C1:A5" becomes
  // A1:C5.
  if (area.first.row > area.last.row) std::swap(area.first.row, area.last.row);
  if (area.first.col > area.last.col) std::swap(area.first.col, area.last.col);
  // ReadA1 checks against kMaxRows and kMaxColumns, so the grid limits still need a test. After
  // the sort the last corner is the larger one, and testing it alone is enough.
  if (area.last.row > kGridRows || area.last.col > kGridColumns) return std::nullopt;
  return area;
}

std::optional<std::vector<Area>> ParseGridAreas(std::string_view text) {
  std::vector<Area> areas;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    std::string_view part = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    // An empty part, as after the comma in "A1,", fails here and the whole union with it, so no
    // partial list is returned.
    auto area = ParseGridArea(part);
    if (!area) return std::nullopt;
    areas.push_back(*area);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return areas;
}

std::string AbsoluteAddress(const Area& area) {
  // Full height is tested before full width, so the whole grid prints as columns, "$A:$IV".
  if (area.first.row == 1 && area.last.row == kGridRows)
    return "$" + ColumnLetters(area.first.col) + ":$" + ColumnLetters(area.last.col);
  if (area.first.col == 1 && area.last.col == kGridColumns)
    return "$" + std::to_string(area.first.row) + ":$" + std::to_string(area.last.row);
  std::string text = "$" + ColumnLetters(area.first.col) + "$" + std::to_string(area.first.row);
  if (area.first == area.last) return text;
  return text + ":$" + ColumnLetters(area.last.col) + "$" + std::to_string(area.last.row);
}

std::string RelativeAddress(const Area& area) {
  std::string text = AbsoluteAddress(area);
  std::erase(text, '$');
  return text;
}

std::string R1C1Address(const Area& area, bool relative, CellRef base) {
  auto part = [&](char letter, uint32_t value, uint32_t origin) {
    // With the absolute flag set, Offset prints the value and ignores origin, so base matters only
    // for relative text.
    RefPart p{!relative, value, 1};
    return Offset(letter, p, origin);
  };
  if (area.first.row == 1 && area.last.row == kGridRows) {
    std::string text = part('C', area.first.col, base.col);
    // A single column prints once, as "C2", where AbsoluteAddress gives both ends, "$B:$B".
    return area.first.col == area.last.col ? text : text + ":" + part('C', area.last.col, base.col);
  }
  if (area.first.col == 1 && area.last.col == kGridColumns) {
    std::string text = part('R', area.first.row, base.row);
    return area.first.row == area.last.row ? text : text + ":" + part('R', area.last.row, base.row);
  }
  std::string text = part('R', area.first.row, base.row) + part('C', area.first.col, base.col);
  if (area.first == area.last) return text;
  return text + ":" + part('R', area.last.row, base.row) + part('C', area.last.col, base.col);
}

std::string FormulaToR1C1(std::string_view formula, CellRef base) {
  std::string out;
  size_t i = 0;
  while (i < formula.size()) {
    char c = formula[i];
    if (c == '"' || c == '\'') {
      i = CopyQuoted(formula, i, out);
      continue;
    }
    bool boundary = i == 0 || !IsWordChar(formula[i - 1]);
    A1Ref ref = boundary && (c == '$' || IsAlpha(c) || IsDigit(c)) ? ReadA1(formula, i) : A1Ref{};
    switch (ref.kind) {
      case A1Ref::Kind::kCell:
        out += Offset('R', ref.row, base.row) + Offset('C', ref.col, base.col);
        break;
      case A1Ref::Kind::kColumns:
        out += Offset('C', ref.col, base.col) + ":" + Offset('C', ref.col2, base.col);
        break;
      case A1Ref::Kind::kRows:
        out += Offset('R', ref.row, base.row) + ":" + Offset('R', ref.row2, base.row);
        break;
      case A1Ref::Kind::kNone: {
        // Copy a whole word so that the tail of a name is never read as a reference.
        size_t end = i + 1;
        if (IsWordChar(c)) {
          while (end < formula.size() && IsWordChar(formula[end])) ++end;
        }
        out.append(formula.substr(i, end - i));
        i = end;
        // This continues the while loop, not the switch: i is already past the copied text, and
        // the step by ref.length below is for matches only.
        continue;
      }
    }
    i += ref.length;
  }
  return out;
}

std::string FormulaFromR1C1(std::string_view formula, CellRef base) {
  std::string out;
  size_t i = 0;
  while (i < formula.size()) {
    char c = formula[i];
    if (c == '"' || c == '\'') {
      i = CopyQuoted(formula, i, out);
      continue;
    }
    bool boundary = i == 0 || !IsWordChar(formula[i - 1]);
    size_t pos = i;
    RefPart row, col;
    // The row is read before the column, and both share pos, so the column is looked for where the
    // row stopped. i stays put until the match is confirmed, leaving the word intact for copying.
    bool hasRow = boundary && ReadR1C1Part(formula, pos, 'R', row);
    bool hasCol = boundary && ReadR1C1Part(formula, pos, 'C', col);
    // A bare 'R' or 'C' is a valid part, so without this test ROUND( would lose its first letter
    // to a row reference.
    bool ends = pos >= formula.size() || (!IsWordChar(formula[pos]) && formula[pos] != '(');
    if ((hasRow || hasCol) && ends) {
      if (hasRow && hasCol) {
        // At B4, "R[-3]C[-1]" gives row 4 - 3 = 1 and column 2 - 1 = 1, printed as "A1"; "R1C2"
        // keeps its numbers and prints as "$B$1".
        RefPart a1col{col.absolute, Resolve(col, base.col), 1};
        RefPart a1row{row.absolute, Resolve(row, base.row), 1};
        out += A1Part(a1col, true) + A1Part(a1row, false);
      } else if (hasRow) {
        // A range of rows arrives as two separate parts with the colon copied between them:
        // "R[-3]:R[-1]" at row 4 gives "1:3".
        out += A1Part({row.absolute, Resolve(row, base.row), 1}, false);
      } else {
        out += A1Part({col.absolute, Resolve(col, base.col), 1}, true);
      }
      i = pos;
      continue;
    }
    size_t end = i + 1;
    if (IsWordChar(c)) {
      while (end < formula.size() && IsWordChar(formula[end])) ++end;
    }
    out.append(formula.substr(i, end - i));
    i = end;
  }
  return out;
}

}  // namespace tabrix::excel::om
