// The translation of OpenFormula text into A1 formulas.
#include "platform/excel/ods/ods_formula.h"

#include <algorithm>
#include <cctype>

#include "platform/excel/model/workbook.h"

namespace tabrix::excel::ods {
namespace {

// "Data.B2", ".B2", "$'My Sheet'.$B$2": the sheet (unquoted) and the cell.
struct Part {
  std::string sheet;
  std::string cell;
};

Part SplitPart(const std::string& text) {
  std::string t = text;
  if (!t.empty() && t[0] == '$') t.erase(0, 1);  // an absolute sheet is the only kind here
  Part part;
  if (!t.empty() && t[0] == '\'') {
    // Two quotes in a row stand for one and a single quote ends the name: 'It''s'.A1 gives the
    // sheet It's and leaves .A1 for the cell.
    size_t i = 1;
    for (; i < t.size(); ++i) {
      if (t[i] == '\'' && i + 1 < t.size() && t[i + 1] == '\'') {
        part.sheet += '\'';
        ++i;
      } else if (t[i] == '\'') {
        break;
      } else {
        part.sheet += t[i];
      }
    }
    // When no closing quote was found, i equals the size, and the clamp keeps substr from
    // throwing.
    t = t.substr(std::min(i + 1, t.size()));
  } else {
    // The last dot divides sheet from cell, so dots within an unquoted sheet name stay in the
    // name. Without a dot the whole text is the cell.
    size_t dot = t.rfind('.');
    part.sheet = dot == std::string::npos ? "" : t.substr(0, dot);
    t = dot == std::string::npos ? t : t.substr(dot);
  }
  part.cell = !t.empty() && t[0] == '.' ? t.substr(1) : t;
  return part;
}

// "[.B3:.D3]" without its brackets as "B3:D3"; "[Data.B2:.B5]" as "Data!B2:B5".
std::string Reference(const std::string& inside) {
  size_t colon = inside.find(':');
  Part first = SplitPart(inside.substr(0, colon));
  std::string out =
      first.sheet.empty() ? first.cell : QuoteSheetName(first.sheet) + "!" + first.cell;
  if (colon == std::string::npos) return out;
  Part second = SplitPart(inside.substr(colon + 1));
  // The second corner names its sheet only where it differs: Data.B2:Data.B5 becomes Data!B2:B5.
  if (!second.sheet.empty() && second.sheet != first.sheet)
    return out + ":" + QuoteSheetName(second.sheet) + "!" + second.cell;
  return out + ":" + second.cell;
}

}  // namespace

std::optional<std::string> FormulaFromOds(const std::string& text) {
  size_t start = 0;
  if (text.starts_with("of:="))
    start = 4;
  else if (text.starts_with("="))
    start = 1;
  else
    return std::nullopt;
  std::string out;
  for (size_t i = start; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      size_t end = i + 1;
      // A doubled quote is stepped over as a pair, so the scan ends at the quote that closes the
      // string. The contents, semicolons and brackets included, are copied untouched.
      while (end < text.size() &&
             !(text[end] == '"' && (end + 1 >= text.size() || text[end + 1] != '"'))) {
        end += text[end] == '"' ? 2 : 1;
      }
      out.append(text, i, end + 1 - i);
      i = end;
    } else if (c == '[') {
      size_t end = text.find(']', i);
      if (end == std::string::npos) return std::nullopt;
      out += Reference(text.substr(i + 1, end - i - 1));
      i = end;
    } else if (c == ';' || c == '~') {
      out += ',';
    } else {
      out += c;
    }
  }
  if (out.empty()) return std::nullopt;
  return out;
}

}  // namespace tabrix::excel::ods

namespace tabrix::excel::ods {
namespace {

// The dot keeps 1.5 in one word, the dollar keeps $B$2 in one, and bytes from 0x80 up keep UTF-8
// names from being cut.
bool IsWordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '.' || c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

// A cell ("B2", "$B$2"), a whole column ("B", "$B") or a whole row ("2", "$2").
bool IsCellPart(const std::string& word) {
  size_t i = word.starts_with("$") ? 1 : 0;
  size_t letters = i;
  while (letters < word.size() && std::isalpha(static_cast<unsigned char>(word[letters]))) ++letters;
  // More than three letters cannot be a column, which rules out names such as TOTAL1.
  if (letters - i > 3) return false;
  // A second dollar counts only after letters: in $B$2 the letters end at index 2 and the digits
  // start at 3.
  size_t digits = letters < word.size() && word[letters] == '$' && letters > i ? letters + 1 : letters;
  size_t end = digits;
  while (end < word.size() && std::isdigit(static_cast<unsigned char>(word[end]))) ++end;
  if (end != word.size()) return false;
  return letters > i || end > digits;
}

// Asks for both a column and a row, so a bare 2 stays a number and a bare B a name. IsCellPart
// runs first and rejects an empty word, which the indexing after it relies on.
bool IsCell(const std::string& word) {
  return IsCellPart(word) && std::isalpha(static_cast<unsigned char>(word[word[0] == '$'])) &&
         std::isdigit(static_cast<unsigned char>(word.back()));
}

// The sheet of a reference as OpenDocument writes it: quoted when it is not a plain name.
std::string OdsSheet(const std::string& sheet) {
  bool plain = !sheet.empty() && !std::isdigit(static_cast<unsigned char>(sheet[0]));
  for (char c : sheet) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' ||
                                         static_cast<unsigned char>(c) >= 0x80);
  if (plain) return sheet;
  std::string quoted = "'";
  for (char c : sheet) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}

// Reads a quoted sheet name at text[i] == '\''; returns the index after the closing quote.
size_t QuotedName(const std::string& text, size_t i, std::string& name) {
  // The name is appended to, so callers pass an empty string. With no closing quote, the rest of
  // the text is the name and the size is returned.
  for (++i; i < text.size(); ++i) {
    if (text[i] == '\'' && i + 1 < text.size() && text[i + 1] == '\'') {
      name += '\'';
      ++i;
    } else if (text[i] == '\'') {
      return i + 1;
    } else {
      name += text[i];
    }
  }
  return i;
}

size_t WordEnd(const std::string& text, size_t i) {
  while (i < text.size() && IsWordChar(text[i])) ++i;
  return i;
}

}  // namespace

std::vector<std::string> SplitRangeList(const std::string& ranges) {
  std::vector<std::string> parts(1);
  bool quoted = false;
  for (char c : ranges) {
    // A doubled quote inside a name flips the flag twice and so leaves it as it was.
    if (c == '\'') quoted = !quoted;
    if (c == ' ' && !quoted) {
      if (!parts.back().empty()) parts.emplace_back();
      continue;
    }
    parts.back() += c;
  }
  // Removes the part left open by a trailing space; an empty list gives an empty vector.
  if (parts.back().empty()) parts.pop_back();
  return parts;
}

std::string ReferenceToOds(const std::string& a1) {
  std::string sheet, rest = a1;
  size_t bang = a1.rfind('!');
  if (bang != std::string::npos) {
    std::string prefix = a1.substr(0, bang);
    if (prefix.starts_with("'"))
      QuotedName(prefix, 0, sheet);
    else
      sheet = prefix;
    rest = a1.substr(bang + 1);
  }
  std::string head = sheet.empty() ? "." : OdsSheet(sheet) + ".";
  size_t colon = rest.find(':');
  if (colon == std::string::npos) return head + rest;
  // The second corner gets a dot but no sheet: Data!B2:B5 becomes Data.B2:.B5.
  return head + rest.substr(0, colon) + ":." + rest.substr(colon + 1);
}

std::string FormulaToOds(const std::string& a1) {
  std::string out = "of:=";
  // Inside array braces ';' separates rows and is written as '|': {1,2;3,4} becomes {1;2|3;4}.
  int braces = 0;
  for (size_t i = 0; i < a1.size();) {
    char c = a1[i];
    if (c == '"') {
      size_t end = i + 1;
      while (end < a1.size() && !(a1[end] == '"' && (end + 1 >= a1.size() || a1[end + 1] != '"')))
        end += a1[end] == '"' ? 2 : 1;
      out.append(a1, i, end + 1 - i);
      i = end + 1;
      continue;
    }
    if (c == '{') ++braces;
    if (c == '}') --braces;
    if (c == ',' || c == ';') {
      out += braces > 0 && c == ';' ? '|' : ';';
      ++i;
      continue;
    }
    if (c != '\'' && !IsWordChar(c)) {
      out += c;
      ++i;
      continue;
    }
    // A word, maybe a sheet name before '!', maybe a reference or an area.
    std::string sheet;
    size_t end = c == '\'' ? QuotedName(a1, i, sheet) : WordEnd(a1, i);
    if (c != '\'') sheet = a1.substr(i, end - i);
    bool hasSheet = end < a1.size() && a1[end] == '!';
    size_t start = hasSheet ? end + 1 : i;
    size_t firstEnd = WordEnd(a1, start);
    std::string first = a1.substr(start, firstEnd - start);
    // Column and row areas such as B:B and 2:5 pass here, though neither end alone would count as
    // a cell.
    bool area = firstEnd + 1 < a1.size() && a1[firstEnd] == ':' && IsCellPart(first);
    size_t secondEnd = area ? WordEnd(a1, firstEnd + 1) : firstEnd;
    std::string second = area ? a1.substr(firstEnd + 1, secondEnd - firstEnd - 1) : "";
    area = area && IsCellPart(second);
    // LOG10 has the shape of a cell, and only the parenthesis after it shows it to be a function.
    bool call = firstEnd < a1.size() && a1[firstEnd] == '(';
    if ((hasSheet || !call) && (area || IsCell(first))) {
      std::string head = hasSheet ? OdsSheet(sheet) + "." : ".";
      out += "[" + head + first + (area ? ":." + second : "") + "]";
      i = area ? secondEnd : firstEnd;
    } else {
      // Copies just the word: for Data!Total that is Data, and the '!' and Total follow in later
      // rounds.
      size_t copyEnd = std::max(end, i + 1);
      out.append(a1, i, copyEnd - i);
      i = copyEnd;
    }
  }
  return out;
}

}  // namespace tabrix::excel::ods
