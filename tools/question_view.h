// What a question or answer file holds, read through the module's own reader and described for
// people and programs: the records with their names and decoded payloads, the attachments, the
// description as plain text, the model answer's size. Used by `tabrix show` and `tabrix extract`.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "OptTopic/ComFile/OptData.h"

// A loaded question file. Throws std::runtime_error with a message when path is not one.
class QuestionFile {
 public:
  explicit QuestionFile(const std::string& path);

  const COptData& Data() const { return data_; }
  const std::string& Path() const { return path_; }
  // The description as plain text (UTF-8), "" when there is none.
  std::string DescriptionText();
  // The starting workbook's file name (UTF-8) and bytes; false when the file has none.
  bool StartingWorkbook(std::string& name, std::string& bytes) const;
  // The description's RTF and the model answer's bytes, as stored.
  std::string DescriptionBytes() const;
  std::string ModelAnswerBytes() const;

 private:
  std::string Bytes(DWORD offset, DWORD size) const;

  std::string path_;
  COptData data_;
};

// The file as JSON: {"file", "module_kind", "records": [...], "attachments": [...],
// "description", "model_answer_bytes"}.
nlohmann::json DescribeQuestion(QuestionFile& file);
// The same as text for a terminal.
std::string QuestionText(const nlohmann::json& described);
