// Targets and member paths of session scripts, evaluated late-bound like the module's calls.
#include "host/spreadsheet_actions.h"

#include <cstdio>

#include <algorithm>

#include "host/module_paths.h"
#include "host/script.h"
#include "platform/com/active_objects.h"
#include "platform/com/com.h"
#include "platform/com/variant_text.h"
#include "platform/excel/object_model/objects.h"
#include "platform/win/text.h"
#include "tools/member_path.h"

namespace {

// Carries out spreadsheet actions by resolving a target's text to an object and invoking members
// on it by name. The constructor fixes app_, the root from which Resolve starts for each action;
// the active workbook, sheet and selection are asked for at that moment and not kept. Set and Call
// share Owner, which evaluates all but the last step of a path so that the last can be sent as a
// put or a method call. ObjectOf turns a missing object into a ScriptError that names it.
VARIANT Get(IDispatch* object, const char* member, std::vector<VARIANT> args = {}) {
  return object->Invoke(member, DISPATCH_PROPERTYGET, args);
}

// The object that all steps of path but the last give, and that last step.
CComPtr<IDispatch> Owner(IDispatch* target, const std::string& path, MemberStep& last) {
  std::vector<MemberStep> steps = ParseMemberPath(path);
  // Taken off before evaluation: for steps A, B, C the owner is what A, B give, and C is left to
  // the caller with its arguments. A single step leaves the target as owner.
  last = steps.back();
  steps.pop_back();
  if (steps.empty()) return CComPtr<IDispatch>(target);
  VARIANT owner = EvaluateMemberPath(target, steps);
  if (owner.Type() != VT_DISPATCH || owner.GetDispatch() == nullptr) {
    throw ScriptError(path + ": " + steps.back().name + " gives no object");
  }
  return CComPtr<IDispatch>(owner.GetDispatch());
}

CComPtr<IDispatch> ObjectOf(const VARIANT& value, const std::string& what) {
  // Both tests are needed: the value may be of another type, or an object variant holding a null
  // pointer, as Excel's ActiveWorkbook gives with no workbook open.
  if (value.Type() != VT_DISPATCH || value.GetDispatch() == nullptr) {
    throw ScriptError("there is no " + what);
  }
  return CComPtr<IDispatch>(value.GetDispatch());
}

// The chart of the number-th chart object of sheet.
CComPtr<IDispatch> EmbeddedChart(const VARIANT& sheet, const std::string& number) {
  // Checked before std::stoi, which would accept a sign or trailing letters, as in 2x.
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
    throw ScriptError("a chart is SHEET#N, N its number on the sheet");
  }
  CComPtr<IDispatch> owner = ObjectOf(sheet, "such sheet");
  VARIANT objects = Get(owner, "ChartObjects", {VARIANT::I4(std::stoi(number))});
  // Excel's chart object is the frame on the sheet; the chart's own members belong to its Chart,
  // so that is what is returned.
  return ObjectOf(Get(ObjectOf(objects, "chart " + number), "Chart"), "chart " + number);
}

}  // namespace

SpreadsheetActions::SpreadsheetActions() {
  const auto instances = tabrix::excel::om::RunningInstances();
  // An instance listed by the object model library is preferred, the last one if there are
  // several; the active object table is asked only when the list is empty.
  if (!instances.empty()) {
    app_ = tabrix::excel::om::NewApplication(instances.back());
    return;
  }
  // Another server library (the office) serves the spreadsheet.
  app_ = GetActiveObject("Excel.Application");
  if (!app_) throw ScriptError("no spreadsheet is running");
}

CComPtr<IDispatch> SpreadsheetActions::Resolve(const std::string& target) {
  if (target == "Application" || target == "app") return app_;
  // Needs just app_, so it comes before the workbook is demanded.
  if (target == "selection") return ObjectOf(Get(app_, "Selection"), "the selection");
  CComPtr<IDispatch> book = ObjectOf(Get(app_, "ActiveWorkbook"), "the active workbook");
  if (target == "Workbook" || target == "book") return book;
  // Keywords are compared with case, so sheet means the active sheet, while Sheet is looked up as
  // a name.
  if (target == "sheet") return ObjectOf(Get(app_, "ActiveSheet"), "the active sheet");
  const size_t bang = target.rfind('!');
  // A '#' counts only without a '!', so A#1!B2 is range B2 on sheet A#1, while Data#2 is the
  // second chart on Data.
  const size_t hash = bang == std::string::npos ? target.rfind('#') : std::string::npos;
  // npos is the largest size_t, so min picks the separator that was found: 4 for Data#2. With
  // neither, it stays npos and the whole target is the sheet name.
  std::string sheet = target.substr(0, std::min(bang, hash));
  if (sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'') {
    sheet = sheet.substr(1, sheet.size() - 2);
  }
  VARIANT sheets = Get(book, "Sheets");
  VARIANT item = Get(sheets.GetDispatch(), "Item", {VARIANT::BstrUtf8(sheet)});
  if (hash != std::string::npos) return EmbeddedChart(item, target.substr(hash + 1));
  if (bang == std::string::npos) return CComPtr<IDispatch>(item.GetDispatch());
  VARIANT range = Get(item.GetDispatch(), "Range", {VARIANT::BstrUtf8(target.substr(bang + 1))});
  return CComPtr<IDispatch>(range.GetDispatch());
}

void SpreadsheetActions::Open(const std::string& quoted) {
  // Accepts the path with or without enclosing double quotes, since words split from a script line
  // keep theirs.
  const bool inQuotes = quoted.size() >= 2 && quoted.front() == '"' && quoted.back() == '"';
  const std::string path = inQuotes ? quoted.substr(1, quoted.size() - 2) : quoted;
  const std::string module_path = ScriptPathToModule(path);
  CComPtr<IDispatch> books = ObjectOf(Get(app_, "Workbooks"), "workbook collection");
  // The converted path is passed on as GBK, unlike the sheet names and ranges in Resolve, which
  // are UTF-8.
  const VARIANT args[] = {VARIANT::BstrGbk(module_path)};
  books->Invoke("Open", DISPATCH_METHOD, args);
}

void SpreadsheetActions::Select(const std::string& target) {
  CComPtr<IDispatch> range = Resolve(target);
  if (target.find('!') != std::string::npos) {
    // A range of another sheet is selected after its sheet is activated, as a person does it.
    VARIANT sheet = Get(range, "Worksheet");
    sheet.GetDispatch()->Invoke("Activate", DISPATCH_METHOD, {});
  }
  // The same '!' test as above: a range is selected, once its sheet is active, because Excel
  // refuses it otherwise. Sheets and SHEET#N charts are activated.
  range->Invoke(target.find('!') != std::string::npos ? "Select" : "Activate", DISPATCH_METHOD, {});
}

void SpreadsheetActions::Set(const std::string& target, const std::string& path,
                             const VARIANT& value) {
  MemberStep last;
  CComPtr<IDispatch> owner = Owner(Resolve(target), path, last);
  // Index arguments go before the value, so a last step with argument 3 and value 7 is put as 3,
  // 7.
  std::vector<VARIANT> args = last.args;
  args.push_back(value);
  owner->Invoke(last.name, DISPATCH_PROPERTYPUT, args);
}

void SpreadsheetActions::Call(const std::string& target, const std::string& path,
                              const std::vector<VARIANT>& args) {
  MemberStep last;
  CComPtr<IDispatch> owner = Owner(Resolve(target), path, last);
  // Arguments written in the path come before those given separately, and both reach the method as
  // one list.
  std::vector<VARIANT> all = last.args;
  all.insert(all.end(), args.begin(), args.end());
  owner->Invoke(last.name, DISPATCH_METHOD, all);
}

void SpreadsheetActions::PrintInspect(const std::string& target, const std::string& props) {
  CComPtr<IDispatch> object = Resolve(target);
  for (const std::string& path : SplitMemberPaths(props)) {
    std::string text;
    // The try lies inside the loop, so one failing member prints error: and its message in place
    // of a value and the rest are still printed. The target was resolved before it, so its failure
    // ends the action.
    try {
      text = VariantToString(EvaluateMemberPath(object, ParseMemberPath(path)));
    } catch (const CDispatchException& e) {
      text = "error: " + e.ToString();
    } catch (const MemberPathError& e) {
      text = std::string("error: ") + e.what();
    }
    std::printf("%s %s %s\n", target.c_str(), path.c_str(), text.c_str());
  }
}
