// The tests' reading of the results table (grade_table.h).
#include "tests/tools/grade_table.h"

#include <gtest/gtest.h>

// Reads the table one character at a time, with quoted deciding whether commas and line ends
// separate cells or belong to them. A row is stored only at its CRLF, and the rows are then
// compared with the JSON lines by position.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Must be tested before the closing quote: "a""b" reads as a"b.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(field);
      field.clear();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      row.push_back(field);
      field.clear();
      rows.push_back(row);
      row.clear();
      ++i;
    } else {
      field += c;
    }
  }
  // Anything left over means an unfinished last row, which is not returned.
  EXPECT_TRUE(field.empty() && row.empty() && !quoted) << "the table ends with CRLF";
  return rows;
}

void ExpectTableMatchesLines(const std::vector<std::vector<std::string>>& rows,
                             const std::vector<nlohmann::json>& lines) {
  // Also ensures that rows[0] exists.
  ASSERT_EQ(rows.size(), lines.size() + 1);
  const size_t width = rows[0].size();
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    const std::vector<std::string>& row = rows[i + 1];
    const nlohmann::json& line = lines[i];
    ASSERT_EQ(row.size(), width);
    EXPECT_EQ(row[0], line["submission"].get<std::string>());
    EXPECT_EQ(row[1], line["score"].is_null() ? "" : std::to_string(line["score"].get<int>()));
    // Three cells are not records: with width 5, r takes 0 and 1 for cells 2 and 3, and cell 4 is
    // the error.
    for (size_t r = 0; r + 3 < width; ++r) {
      const bool graded = line["records"].is_array();
      EXPECT_EQ(row[2 + r], graded ? std::to_string(line["records"][r]["percent"].get<int>()) : "");
    }
    EXPECT_EQ(row[width - 1], line["error"].is_null() ? "" : line["error"].get<std::string>());
  }
}
