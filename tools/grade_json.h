// The JSON form of a grading outcome: one line per submission for --json, and (with the trace)
// the message a worker process hands its parent.
#pragma once

#include <string>

#include "tools/grade_outcome.h"

// The object {"submission", "answer_file", "score", "records", "report", "error"} on one line,
// keys in that order; with withTrace a "trace" key follows. Bytes that are not UTF-8 are
// written as \xHH (utf8_escape.h).
std::string GradeOutcomeToJson(const GradeOutcome& outcome, bool withTrace = false);

// Reads what GradeOutcomeToJson wrote; false when text is not such an object.
bool GradeOutcomeFromJson(const std::string& text, GradeOutcome& outcome);
