// The translation of OpenFormula text into A1 formulas.
#include "platform/excel/ods/ods_formula.h"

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
    t = t.substr(std::min(i + 1, t.size()));
  } else {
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
