// What a session script does in the spreadsheet: a person's selections, property puts and
// method calls on the object model of the running spreadsheet application, and inspections
// printed as `tabrix inspect --props` prints them. Targets: SHEET!RANGE, a sheet name (a
// chart sheet's too), SHEET#N (the N-th embedded chart of a sheet), Workbook or book (the
// active workbook), Application or app, sheet (the active sheet) and selection. Failures throw ScriptError, CDispatchException or MemberPathError.
#pragma once

#include <string>
#include <vector>

#include "platform/com/unknown.h"

class SpreadsheetActions {
 public:
  // The running spreadsheet's Application object; throws ScriptError when none runs.
  SpreadsheetActions();

  // Opens the workbook at path: a Linux path, or one as the module writes it (Z:\...).
  void Open(const std::string& path);
  void Select(const std::string& target);
  void Set(const std::string& target, const std::string& path, const VARIANT& value);
  void Call(const std::string& target, const std::string& path, const std::vector<VARIANT>& args);
  // One line per member: TARGET PATH VALUE.
  void PrintInspect(const std::string& target, const std::string& props);

 private:
  CComPtr<IDispatch> Resolve(const std::string& target);

  CComPtr<IDispatch> app_;
};
