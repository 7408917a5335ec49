// The results table of a batch (--csv): a header row, then one row per submission in batch
// order: the submission, its score, each record's percent of sub-items achieved, the error.
// UTF-8, fields quoted as RFC 4180 has it, lines ending in CRLF.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/grade_outcome.h"

// codes are the question's records, which name the record columns ("1 单元格字体"). A
// submission that was not graded has empty score and record cells and its error.
std::string GradeCsv(const std::vector<uint32_t>& codes, const std::vector<GradeOutcome>& outcomes);

// One field as RFC 4180 writes it: quoted when it holds a quote, comma, CR or LF.
std::string CsvField(const std::string& text);
