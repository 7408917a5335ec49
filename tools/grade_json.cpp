// Writing and reading grading outcomes as JSON, keys in the documented order.
#include "tools/grade_json.h"

#include <nlohmann/json.hpp>

#include "OptTopic/ComFile/OptScore.h"
#include "tools/grade_names.h"
#include "tools/utf8_escape.h"

using Json = nlohmann::ordered_json;

namespace {

// One line with a space after every ':' and ',', as the documented examples are written.
std::string DumpSpaced(const Json& value) {
  if (!value.is_object() && !value.is_array()) {
    // The replace handler puts U+FFFD in place of invalid UTF-8, where the default handler would
    // throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  // Containers are joined by hand and recurse into their values, since the library's one-line dump
  // puts no spaces between items. An object holding a list comes out as {"a": [1, 2]}, an empty
  // list as [].
  std::string text(1, value.is_object() ? '{' : '[');
  const char* separator = "";
  for (auto it = value.begin(); it != value.end(); ++it) {
    text += separator;
    if (value.is_object())
      text += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace) + ": ";
    text += DumpSpaced(it.value());
    separator = ", ";
  }
  text += value.is_object() ? '}' : ']';
  return text;
}

// The code's sub-item bits say what was asked and the result's bits what was achieved. With
// sub-item bits 3 in the code and 2 in the result, right gets 3 & 2 = 2 and wrong gets 3 & ~2 = 1.
// The category bits still present in these values are masked off in SubItemNames.
Json RecordJson(size_t index, const GradeRecord& r) {
  const std::string name = CategoryName(r.code);
  return {{"code", r.code},
          {"weight", r.weight},
          {"result", r.result},
          {"score", r.score},
          {"index", index + 1},
          {"code_hex", CodeHex(r.code)},
          {"result_hex", CodeHex(r.result)},
          {"category", name.empty() ? Json(nullptr) : Json(name)},
          {"sub_items", SubItemNames(r.code, r.code)},
          {"right", SubItemNames(r.code, r.code & r.result)},
          {"wrong", SubItemNames(r.code, r.code & ~r.result)},
          {"percent", OptRecordPercent(r.code, r.result)}};
}

// GradeOutcomeFromJson leaves a null text empty, so an empty text survives the round trip.
Json TextOrNull(const std::string& text) {
  return text.empty() ? Json(nullptr) : Json(EscapeInvalidUtf8(text));
}

}  // namespace

std::string GradeOutcomeToJson(const GradeOutcome& outcome, bool withTrace) {
  Json line;
  line["submission"] = EscapeInvalidUtf8(outcome.submission);
  line["answer_file"] = TextOrNull(outcome.answerFile);
  // The score decides the shape: without one, records and report are null even if the outcome
  // still holds some.
  if (outcome.score) {
    line["score"] = *outcome.score;
    Json records = Json::array();
    for (size_t i = 0; i < outcome.records.size(); ++i)
      records.push_back(RecordJson(i, outcome.records[i]));
    line["records"] = records;
  } else {
    line["score"] = nullptr;
    line["records"] = nullptr;
  }
  line["report"] = outcome.score ? Json(EscapeInvalidUtf8(outcome.report)) : Json(nullptr);
  line["error"] = outcome.error ? Json(EscapeInvalidUtf8(*outcome.error)) : Json(nullptr);
  line["version"] = kGradeResultsVersion;
  if (withTrace) line["trace"] = EscapeInvalidUtf8(outcome.trace);
  return DumpSpaced(line);
}

bool GradeOutcomeFromJson(const std::string& text, GradeOutcome& outcome) {
  // With exceptions turned off, malformed text yields a discarded value, which is no object and so
  // fails the next test.
  Json line = Json::parse(text, nullptr, false);
  if (!line.is_object()) return false;
  try {
    // The outcome is reset before reading, so a false return from here on can leave it partly
    // filled.
    outcome = GradeOutcome();
    outcome.submission = line.at("submission").get<std::string>();
    if (!line.at("answer_file").is_null())
      outcome.answerFile = line.at("answer_file").get<std::string>();
    if (!line.at("score").is_null()) {
      outcome.score = line.at("score").get<int>();
      // Only the four stored numbers are read; index, hex forms, names and percent are derived
      // from them again when writing.
      for (const Json& r : line.at("records")) {
        outcome.records.push_back({r.at("code").get<uint32_t>(), r.at("weight").get<uint32_t>(),
                                   r.at("result").get<uint32_t>(), r.at("score").get<uint32_t>()});
      }
    }
    if (!line.at("report").is_null()) outcome.report = line.at("report").get<std::string>();
    if (!line.at("error").is_null()) outcome.error = line.at("error").get<std::string>();
    if (line.contains("trace")) outcome.trace = line.at("trace").get<std::string>();
  } catch (const Json::exception&) {
    // A missing key and a value of the wrong type both end here, as at() and get() throw.
    return false;
  }
  return true;
}

// This has to mirror the writer and the reader: a change to how either treats a field needs the
// same change here.
GradeOutcome GradeOutcomeAsRead(GradeOutcome outcome) {
  outcome.submission = EscapeInvalidUtf8(outcome.submission);
  outcome.answerFile = EscapeInvalidUtf8(outcome.answerFile);
  if (outcome.score) {
    outcome.report = EscapeInvalidUtf8(outcome.report);
  } else {
    // The writer emits null for both without a score, so they would be read back empty.
    outcome.records.clear();
    outcome.report.clear();
  }
  if (outcome.error) outcome.error = EscapeInvalidUtf8(*outcome.error);
  outcome.trace = EscapeInvalidUtf8(outcome.trace);
  return outcome;
}
