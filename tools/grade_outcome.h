// What grading one submission gives: the per-record results, score and report, or the reason
// it failed. Written by the job, carried from the worker to the parent, printed by the command.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct GradeRecord {
  uint32_t code = 0;    // operation code: category << 24 | sub-item bits
  uint32_t weight = 0;  // percent
  uint32_t result = 0;  // sub-item bits the submission achieved
  uint32_t score = 0;   // what the record earned by the score rule
};

struct GradeOutcome {
  std::string submission;            // as typed
  std::string answerFile;            // Linux path of the answer file; "" when it was never made
  std::optional<int> score;          // set when graded
  std::vector<GradeRecord> records;  // valid when score is set
  std::string report;                // UTF-8; "" on failure
  std::optional<std::string> error;  // set when the submission could not be graded
  std::string trace;                 // UTF-8 trace lines the module wrote while grading

  bool Succeeded() const { return !error.has_value(); }
};
