// What a session script does in the spreadsheet: the candidate's selections, property puts and
// method calls on the object model, and inspections printed as `tabrix inspect --props` prints
// them. Targets: SHEET!RANGE, a sheet name, Workbook (the active workbook) or Application.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/com/unknown.h"

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Splits arguments at spaces; "double-quoted words" keep their spaces (and their quotes).
std::vector<std::string> SplitWords(const std::string& text);
// A script value: a number, true/false, "text" or null; throws ScriptError.
VARIANT ParseValue(const std::string& word);

class SpreadsheetActions {
 public:
  // The running spreadsheet's Application object; throws ScriptError when none runs.
  SpreadsheetActions();

  void Select(const std::string& target);
  void Set(const std::string& target, const std::string& path, const VARIANT& value);
  void Call(const std::string& target, const std::string& path, const std::vector<VARIANT>& args);
  // One line per member: TARGET PATH VALUE.
  void PrintInspect(const std::string& target, const std::string& props);

 private:
  CComPtr<IDispatch> Resolve(const std::string& target);

  CComPtr<IDispatch> app_;
};
