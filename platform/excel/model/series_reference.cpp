// Series references in the application's own spelling: sheet names quoted only where they must
// be, cell areas absolute, whatever spelling the file used.
#include <string_view>
#include <vector>

#include "platform/excel/model/chart.h"
#include "platform/excel/model/workbook.h"

namespace tabrix::excel {
namespace {

// The position of the first ch outside single quotes at or after from; npos when none.
size_t FindOutsideQuotes(std::string_view text, char ch, size_t from = 0) {
  bool quoted = false;
  for (size_t i = from; i < text.size(); ++i) {
    if (text[i] == '\'')
      quoted = !quoted;  // a doubled quote toggles twice
    else if (!quoted && text[i] == ch)
      return i;
  }
  return std::string_view::npos;
}

// The sheet name of "'O''Neil'" or "Data"; nullopt when the quotes do not close it.
std::optional<std::string> UnquotedSheetName(std::string_view text) {
  if (text.empty() || text.front() != '\'') return std::string(text);
  if (text.size() < 2 || text.back() != '\'') return std::nullopt;
  std::string name;
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    name += text[i];
    if (text[i] == '\'') {
      if (text[i + 1] != '\'' || i + 2 == text.size()) return std::nullopt;
      ++i;
    }
  }
  return name;
}

std::string AbsoluteArea(const Area& area) {
  auto cell = [](CellRef r) { return "$" + ColumnLetters(r.col) + "$" + std::to_string(r.row); };
  return cell(area.first) + (area.first == area.last ? "" : ":" + cell(area.last));
}

// "Sheet!Area" in the application's spelling; the text itself when it is not such a reference.
std::string NormalSingleReference(std::string_view ref) {
  size_t bang = FindOutsideQuotes(ref, '!');
  if (bang == std::string_view::npos) return std::string(ref);
  std::string_view sheetPart = ref.substr(0, bang);
  auto name = UnquotedSheetName(sheetPart);
  // An unquoted name the application would quote is a workbook-qualified or odd reference.
  if (!name || name->empty()) return std::string(ref);
  if (sheetPart.front() != '\'' && QuoteSheetName(*name) != *name) return std::string(ref);
  std::string plain;
  for (char c : ref.substr(bang + 1)) {
    if (c != '$') plain += c;
  }
  auto area = ParseArea(plain);
  if (!area) return std::string(ref);
  return QuoteSheetName(*name) + "!" + AbsoluteArea(*area);
}

}  // namespace

std::string NormalSeriesReference(const std::string& ref) {
  std::string_view text = ref;
  if (text.size() < 2 || text.front() != '(' || text.back() != ')')
    return NormalSingleReference(text);
  text = text.substr(1, text.size() - 2);
  std::string out = "(";
  size_t start = 0;
  while (true) {
    size_t comma = FindOutsideQuotes(text, ',', start);
    std::string_view part =
        text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
    out += NormalSingleReference(part);
    if (comma == std::string_view::npos) break;
    out += ",";
    start = comma + 1;
  }
  return out + ")";
}

}  // namespace tabrix::excel
