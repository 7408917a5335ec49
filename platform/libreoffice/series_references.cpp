/*
 * Rewrites the office's range text into the application's reference spelling, working on text
 * alone. SeriesReference cuts the list at its semicolons, OneRange splits each part into sheet and
 * corner cells, and the pieces are spelled again with the sheet name quoted where needed. A piece
 * that does not parse gives nullopt, which passes up until the whole text is returned unchanged.
 */
#include "platform/libreoffice/series_references.h"

#include <cctype>
#include <optional>
#include <vector>

namespace lo {
namespace {

// The cast matters: std::isdigit and std::isalpha are undefined for negative char values, which
// UTF-8 bytes can be.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsAlpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// "B12", "XFD1": a name the application would read as a cell.
bool LooksLikeCell(const std::string& name) {
  size_t letters = 0;
  while (letters < name.size() && IsAlpha(name[letters])) ++letters;
  // One to three letters must be followed by at least one digit, so "ABC" and "ABCD1" are no
  // cells.
  if (letters == 0 || letters > 3 || letters == name.size()) return false;
  for (size_t i = letters; i < name.size(); ++i) {
    if (!IsDigit(name[i])) return false;
  }
  return true;
}

// "R", "C", "R1", "C12", "R1C1", "RC": a name the application would read as an R1C1 reference.
bool LooksLikeR1C1(const std::string& name) {
  size_t i = 0;
  auto part = [&](char letter) {
    if (i < name.size() && std::toupper(static_cast<unsigned char>(name[i])) == letter) {
      ++i;
      while (i < name.size() && IsDigit(name[i])) ++i;
      return true;
    }
    return false;
  };
  // The row is tried first, and a part that is missing leaves i where it was, so "C12" still
  // matches as a column alone. Text left over, as in "Rate", fails the test on i below.
  const bool row = part('R');
  const bool column = part('C');
  return (row || column) && i == name.size();
}

// "Data" stays bare, while "2024", "Q1" and "My Sheet" are quoted, and "O'Hara" becomes
// "'O''Hara'". Bytes from 0x80 up belong to non-ASCII UTF-8 characters and need no quotes by
// themselves.
std::string QuotedSheetName(const std::string& name) {
  bool plain = !name.empty() && !IsDigit(name[0]) && !LooksLikeCell(name) && !LooksLikeR1C1(name);
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    plain = plain && (u >= 0x80 || std::isalnum(u) || c == '_' || c == '.');
  }
  if (plain) return name;
  std::string quoted = "'";
  for (char c : name) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}

struct Cell {
  std::string column;  // "B"
  std::string row;     // "12"
};

// Base 26 with A as 1, so "AA" is 27; the result is 1-based, as R1C1 needs it.
long ColumnNumber(const std::string& letters) {
  long number = 0;
  for (char c : letters) number = number * 26 + (std::toupper(static_cast<unsigned char>(c)) - 'A' + 1);
  return number;
}

// "$B$12" or "B12".
std::optional<Cell> ParseCell(const std::string& text) {
  Cell cell;
  size_t i = 0;
  if (i < text.size() && text[i] == '$') ++i;
  while (i < text.size() && IsAlpha(text[i])) cell.column += text[i++];
  if (i < text.size() && text[i] == '$') ++i;
  while (i < text.size() && IsDigit(text[i])) cell.row += text[i++];
  // Both parts are required and nothing may follow them, so whole columns such as "$B" are
  // refused.
  if (cell.column.empty() || cell.row.empty() || i != text.size()) return std::nullopt;
  return cell;
}

// The reference is absolute whether or not the text had dollar signs: "B12" gives "$B$12" or
// "R12C2".
std::string Spelled(const Cell& cell, Notation notation) {
  if (notation == Notation::kA1) return "$" + cell.column + "$" + cell.row;
  return "R" + cell.row + "C" + std::to_string(ColumnNumber(cell.column));
}

// "$'My Sheet'.$B$2" -> the sheet name and the rest after the dot.
bool SplitSheet(const std::string& text, std::string* sheet, std::string* rest) {
  size_t i = text.size() > 0 && text[0] == '$' ? 1 : 0;
  sheet->clear();
  if (i < text.size() && text[i] == '\'') {
    for (++i; i < text.size(); ++i) {
      if (text[i] == '\'') {
        // A doubled apostrophe stands for one within the name; a single one closes it.
        if (i + 1 < text.size() && text[i + 1] == '\'') {
          *sheet += '\'';
          ++i;
          continue;
        }
        break;
      }
      *sheet += text[i];
    }
    // An unclosed quote leaves i at the end of the text, and a closed one must be followed by the
    // dot.
    if (i >= text.size() || i + 1 >= text.size() || text[i + 1] != '.') return false;
    *rest = text.substr(i + 2);
    return true;
  }
  const size_t dot = text.find('.', i);
  if (dot == std::string::npos) return false;
  *sheet = text.substr(i, dot - i);
  *rest = text.substr(dot + 1);
  return true;
}

// "$Data.$B$2:$B$5" (or "$Data.$B$2:$Data.$B$5") in the application's spelling.
std::optional<std::string> OneRange(const std::string& text, Notation notation) {
  std::string sheet;
  std::string cells;
  if (!SplitSheet(text, &sheet, &cells)) return std::nullopt;
  // Searched for only after the sheet name is cut off, so a colon within the name does no harm.
  const size_t colon = cells.find(':');
  std::optional<Cell> first = ParseCell(cells.substr(0, colon));
  if (!first) return std::nullopt;
  std::string spelled = QuotedSheetName(sheet) + "!" + Spelled(*first, notation);
  if (colon == std::string::npos) return spelled;
  std::string end = cells.substr(colon + 1);
  std::string endSheet;
  std::string endCells;
  // When the second corner names no sheet, end stays as it is and is parsed as a bare cell.
  if (SplitSheet(end, &endSheet, &endCells)) {
    // A range whose corners lie on two sheets has no spelling here.
    if (endSheet != sheet) return std::nullopt;
    end = endCells;
  }
  std::optional<Cell> last = ParseCell(end);
  if (!last) return std::nullopt;
  return spelled + ":" + Spelled(*last, notation);
}

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  bool quoted = false;
  for (char c : text) {
    // A doubled apostrophe flips the flag twice, so a semicolon later in the same quoted name
    // still does not split.
    if (c == '\'') quoted = !quoted;
    if (c == ';' && !quoted) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

}  // namespace

std::string SeriesReference(const std::string& officeRanges, Notation notation) {
  if (officeRanges.empty()) return "";
  const std::vector<std::string> parts = SplitList(officeRanges);
  std::string joined;
  for (const std::string& part : parts) {
    std::optional<std::string> spelled = OneRange(part, notation);
    // One part that is no range gives back the whole list, never a half-converted one.
    if (!spelled) return officeRanges;
    joined += (joined.empty() ? "" : ",") + *spelled;
  }
  return parts.size() == 1 ? joined : "(" + joined + ")";
}

}  // namespace lo
