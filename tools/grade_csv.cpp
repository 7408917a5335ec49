// Writing the results table.
#include "tools/grade_csv.h"

#include "OptTopic/ComFile/OptScore.h"
#include "tools/grade_names.h"
#include "tools/utf8_escape.h"

namespace {

// Builds the whole table as one string: the header sets the columns, then each outcome adds a row
// with a cell for every code, filled or empty. Quoting happens only here, as fields are joined, so
// callers pass plain text.
std::string Row(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? "" : ",") + CsvField(fields[i]);
  return line + "\r\n";
}

}  // namespace

std::string CsvField(const std::string& text) {
  if (text.find_first_of("\",\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  // A quote inside is doubled: a"b becomes "a""b".
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string GradeCsv(const std::vector<uint32_t>& codes, const std::vector<GradeOutcome>& outcomes) {
  std::vector<std::string> header{"submission", "score"};
  for (size_t i = 0; i < codes.size(); ++i) header.push_back(RecordTitle(i, codes[i]));
  header.push_back("error");
  std::string table = Row(header);
  for (const GradeOutcome& o : outcomes) {
    std::vector<std::string> row{EscapeInvalidUtf8(o.submission),
                                 o.score ? std::to_string(*o.score) : ""};
    for (size_t i = 0; i < codes.size(); ++i) {
      // Records match columns by position; missing ones leave empty cells, which keeps the error
      // in the last column.
      const bool graded = o.score && i < o.records.size();
      row.push_back(graded ? std::to_string(OptRecordPercent(o.records[i].code, o.records[i].result))
                           : "");
    }
    row.push_back(o.error ? EscapeInvalidUtf8(*o.error) : "");
    table += Row(row);
  }
  return table;
}
