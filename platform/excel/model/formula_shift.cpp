// Reference shifting for shared formulas.
#include "platform/excel/model/formula_shift.h"

#include <cctype>

#include "platform/excel/model/cell_ref.h"

namespace tabrix::excel {
namespace {

// Rewrites a formula in one left-to-right pass, copying or shifting each piece. ShiftFormula steps
// over quoted text, cuts the rest into runs of IsNamePart characters, and offers a run to
// ShiftReference unless a '(' or '!' follows it. A colon or comma ends a run, so the two corners
// of B3:D3 are shifted separately.
bool IsNamePart(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_' || c == '.' || c == '$' || u >= 0x80;
}

// Shifts one token that may be a cell reference ("$A1"); returns false when it is not one.
bool ShiftReference(const std::string& token, int rows, int cols, std::string& out) {
  size_t pos = 0;
  bool colAbsolute = pos < token.size() && token[pos] == '$';
  if (colAbsolute) ++pos;
  size_t lettersStart = pos;
  while (pos < token.size() && std::isalpha(static_cast<unsigned char>(token[pos]))) ++pos;
  size_t letters = pos - lettersStart;
  if (letters == 0 || letters > 3) return false;
  bool rowAbsolute = pos < token.size() && token[pos] == '$';
  if (rowAbsolute) ++pos;
  size_t digitsStart = pos;
  while (pos < token.size() && std::isdigit(static_cast<unsigned char>(token[pos]))) ++pos;
  // The token must end right after one to seven digits, so a name such as AB_1 is not taken for a
  // reference.
  if (pos == digitsStart || pos != token.size() || pos - digitsStart > 7) return false;
  auto ref = ParseCellRef(token);
  if (!ref) return false;
  long long row = ref->row + (rowAbsolute ? 0 : rows);
  long long col = ref->col + (colAbsolute ? 0 : cols);
  // Moving B1 up one row gives row 0, which fails this check. The result is still true, so that
  // the caller does not add the old token after #REF!.
  if (row < 1 || row > kMaxRows || col < 1 || col > kMaxColumns) {
    out += "#REF!";
    return true;
  }
  out += (colAbsolute ? "$" : "") + ColumnLetters(uint32_t(col)) + (rowAbsolute ? "$" : "") + std::to_string(row);
  return true;
}

}  // namespace

std::string ShiftFormula(const std::string& formula, int rows, int cols) {
  std::string out;
  out.reserve(formula.size() + 8);
  size_t i = 0;
  while (i < formula.size()) {
    char c = formula[i];
    if (c == '"') {  // string literal, "" escapes a quote
      size_t end = i + 1;
      while (end < formula.size()) {
        if (formula[end] == '"' && (end + 1 >= formula.size() || formula[end + 1] != '"')) break;
        end += formula[end] == '"' ? 2 : 1;
      }
      // Without a closing quote, end is the formula's length: append stops at the end of the text
      // and the outer loop finishes.
      out.append(formula, i, end + 1 - i);
      i = end + 1;
      continue;
    }
    if (c == '\'') {  // quoted sheet name, '' escapes a quote
      size_t end = i + 1;
      while (end < formula.size()) {
        if (formula[end] == '\'' && (end + 1 >= formula.size() || formula[end + 1] != '\'')) break;
        end += formula[end] == '\'' ? 2 : 1;
      }
      out.append(formula, i, end + 1 - i);
      i = end + 1;
      continue;
    }
    if (IsNamePart(c)) {
      size_t end = i;
      while (end < formula.size() && IsNamePart(formula[end])) ++end;
      std::string token = formula.substr(i, end - i);
      bool isFunction = end < formula.size() && formula[end] == '(';
      bool isSheet = end < formula.size() && formula[end] == '!';
      // LOG10( looks like column LOG, row 10, so the function test must come before
      // ShiftReference, which writes to out only when it returns true.
      if (isFunction || isSheet || !ShiftReference(token, rows, cols, out)) out += token;
      i = end;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace tabrix::excel
