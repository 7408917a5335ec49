// Reading the CSV table of `tabrix grade` back in the tests, and checking it against the JSON
// lines of the same run.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The rows of an RFC 4180 text (CRLF line ends, quoted fields with doubled quotes).
std::vector<std::vector<std::string>> ParseCsv(const std::string& text);

// rows[0] is the header; every further row says what the JSON line of the same place says:
// the submission, the score, each record's percent and the error (empty cells for null).
void ExpectTableMatchesLines(const std::vector<std::vector<std::string>>& rows,
                             const std::vector<nlohmann::json>& lines);
