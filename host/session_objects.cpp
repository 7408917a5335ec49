// Targets and member paths of session scripts, evaluated late-bound like the module's calls.
#include "host/session_objects.h"

#include <cstdio>
#include <cstdlib>

#include "platform/com/com.h"
#include "platform/com/variant_text.h"
#include "platform/excel/object_model/objects.h"
#include "tools/member_path.h"

namespace {

// Turns the text of a target into a live object, then gets, puts or calls its members by name
// through Invoke. An action starts at Resolve, which begins at app_ and asks for the active
// workbook anew, so the same target can mean another object once a different workbook is active.
// Set and Call then let Owner walk the path up to its last step, because that step needs its own
// dispatch flag. SplitWords and ParseValue prepare the arguments: the first keeps the quotes so
// that the second can tell the text "12" from the number 12.
VARIANT Get(IDispatch* object, const char* member, std::vector<VARIANT> args = {}) {
  return object->Invoke(member, DISPATCH_PROPERTYGET, args);
}

// The object that all steps of path but the last give, and that last step.
CComPtr<IDispatch> Owner(IDispatch* target, const std::string& path, MemberStep& last) {
  std::vector<MemberStep> steps = ParseMemberPath(path);
  last = steps.back();
  steps.pop_back();
  // A path of one step belongs to the target itself, so nothing is evaluated.
  if (steps.empty()) return CComPtr<IDispatch>(target);
  VARIANT owner = EvaluateMemberPath(target, steps);
  // The last step is already popped, so steps.back() in the message names the step that failed to
  // give an object. For steps A, B, C, that is B, while last holds C.
  if (owner.Type() != VT_DISPATCH || owner.GetDispatch() == nullptr) {
    throw ScriptError(path + ": " + steps.back().name + " gives no object");
  }
  return CComPtr<IDispatch>(owner.GetDispatch());
}

// Splits at commas outside parentheses, so Cells(1,2),Name gives Cells(1,2) and Name. Empty items
// are dropped.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  std::string item;
  int depth = 0;
  for (char c : text) {
    depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    if (c == ',' && depth == 0) {
      if (!item.empty()) items.push_back(item);
      item.clear();
    } else {
      item += c;
    }
  }
  if (!item.empty()) items.push_back(item);
  return items;
}

}  // namespace

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  for (char c : text) {
    // The quote flips the state and is then added to the word like any other character. That also
    // keeps an empty text "" as a word of two characters, where a run of spaces yields no word.
    if (c == '"') quoted = !quoted;
    if (c == ' ' && !quoted) {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (quoted) throw ScriptError("unterminated string");
  if (!word.empty()) words.push_back(word);
  return words;
}

VARIANT ParseValue(const std::string& word) {
  if (word == "true" || word == "false") return VARIANT::Bool(word == "true");
  if (word == "null") return VARIANT::Null();
  // The size test stops a lone quote from counting as both opening and closing one, which would
  // make size() - 2 wrap around.
  if (word.size() >= 2 && word.front() == '"' && word.back() == '"') {
    return VARIANT::BstrUtf8(word.substr(1, word.size() - 2));
  }
  char* end = nullptr;
  // The spelling decides the type: 12 becomes an I4, while 12.0 and 1e3 become R8.
  if (word.find_first_of(".eE") == std::string::npos) {
    const long number = std::strtol(word.c_str(), &end, 10);
    // For an empty word strtol stops at the terminator at once, so without the empty test it would
    // pass as 0. The *end test refuses trailing characters, as in 12abc.
    if (!word.empty() && *end == '\0') return VARIANT::I4(static_cast<LONG>(number));
  } else {
    const double number = std::strtod(word.c_str(), &end);
    if (*end == '\0') return VARIANT::R8(number);
  }
  throw ScriptError("bad value " + word + " (a number, true, false, \"text\" or null)");
}

SpreadsheetActions::SpreadsheetActions() {
  const auto instances = tabrix::excel::om::RunningInstances();
  if (instances.empty()) throw ScriptError("no spreadsheet is running");
  app_ = tabrix::excel::om::NewApplication(instances.back());
}

CComPtr<IDispatch> SpreadsheetActions::Resolve(const std::string& target) {
  // Tested before the workbook is fetched, so Application works with no workbook active.
  if (target == "Application") return app_;
  VARIANT book = Get(app_, "ActiveWorkbook");
  if (book.Type() != VT_DISPATCH || book.GetDispatch() == nullptr) {
    throw ScriptError("no workbook is active");
  }
  if (target == "Workbook") return CComPtr<IDispatch>(book.GetDispatch());
  // The last '!' separates sheet and range: 'Data'!B2 gives sheet Data, after its quotes are cut,
  // and range B2.
  const size_t bang = target.rfind('!');
  std::string sheet = bang == std::string::npos ? target : target.substr(0, bang);
  if (sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'') {
    sheet = sheet.substr(1, sheet.size() - 2);
  }
  VARIANT sheets = Get(book.GetDispatch(), "Sheets");
  VARIANT item = Get(sheets.GetDispatch(), "Item", {VARIANT::BstrUtf8(sheet)});
  if (bang == std::string::npos) return CComPtr<IDispatch>(item.GetDispatch());
  VARIANT range = Get(item.GetDispatch(), "Range", {VARIANT::BstrUtf8(target.substr(bang + 1))});
  return CComPtr<IDispatch>(range.GetDispatch());
}

void SpreadsheetActions::Select(const std::string& target) {
  CComPtr<IDispatch> range = Resolve(target);
  if (target.find('!') != std::string::npos) {
    // A range of another sheet is selected after its sheet is activated, as a person does it.
    VARIANT sheet = Get(range, "Worksheet");
    sheet.GetDispatch()->Invoke("Activate", DISPATCH_METHOD, {});
  }
  // Excel refuses to select a range on a sheet that is not active, so this must follow the
  // activation above. A target without '!' is activated itself.
  range->Invoke(target.find('!') != std::string::npos ? "Select" : "Activate", DISPATCH_METHOD, {});
}

void SpreadsheetActions::Set(const std::string& target, const std::string& path,
                             const VARIANT& value) {
  MemberStep last;
  CComPtr<IDispatch> owner = Owner(Resolve(target), path, last);
  // Arguments of the last step come first and the new value last: step arguments 1, 2 and value 5
  // are sent as 1, 2, 5.
  std::vector<VARIANT> args = last.args;
  args.push_back(value);
  owner->Invoke(last.name, DISPATCH_PROPERTYPUT, args);
}

void SpreadsheetActions::Call(const std::string& target, const std::string& path,
                              const std::vector<VARIANT>& args) {
  MemberStep last;
  CComPtr<IDispatch> owner = Owner(Resolve(target), path, last);
  std::vector<VARIANT> all = last.args;
  all.insert(all.end(), args.begin(), args.end());
  owner->Invoke(last.name, DISPATCH_METHOD, all);
}

void SpreadsheetActions::PrintInspect(const std::string& target, const std::string& props) {
  // Resolved outside the try, so a bad target ends the action, while a failing member prints its
  // error and the next one still gets its line.
  CComPtr<IDispatch> object = Resolve(target);
  for (const std::string& path : SplitList(props)) {
    std::string text;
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
