// The JSON form of a grading outcome: one line per submission for --json and in grade.json,
// and (with the trace) the message a worker process hands its parent. docs/grade-results.md
// describes it.
#pragma once

#include <string>

#include "tools/grade_outcome.h"

// The version of the object's layout, its "version" key.
constexpr int kGradeResultsVersion = 1;

// The object {"submission", "answer_file", "score", "records", "report", "error", "version"}
// on one line, keys in that order; with withTrace a "trace" key follows. Each record is
// {"code", "weight", "result", "score", "index", "code_hex", "result_hex", "category",
// "sub_items", "right", "wrong", "percent"}. Bytes that are not UTF-8 are written as \xHH
// (utf8_escape.h).
std::string GradeOutcomeToJson(const GradeOutcome& outcome, bool withTrace = false);

// Reads what GradeOutcomeToJson wrote; false when text is not such an object.
bool GradeOutcomeFromJson(const std::string& text, GradeOutcome& outcome);

// The outcome as GradeOutcomeFromJson reads back GradeOutcomeToJson(outcome, true), without the
// text in between: its texts with the bytes that are not UTF-8 written as \xHH.
GradeOutcome GradeOutcomeAsRead(GradeOutcome outcome);
