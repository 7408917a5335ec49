// Spreadsheet actions through the object model of the running instance.
#include "host/author_sheet.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "platform/com/dispatch_exception.h"
#include "platform/excel/object_model/instance.h"
#include "platform/excel/object_model/objects.h"
#include "tools/member_path.h"

namespace {

namespace om = tabrix::excel::om;

// Looks the application up afresh on each call and takes the first running instance. The empty
// check must come first, because front() on an empty list is undefined.
CComPtr<IDispatch> RunningApplication() {
  const auto instances = om::RunningInstances();
  if (instances.empty()) throw std::runtime_error("no spreadsheet is running");
  return om::NewApplication(instances.front());
}

CComPtr<IDispatch> ObjectOf(const VARIANT& value, const std::string& what) {
  // An object variant can hold a null pointer, as Excel's ActiveWorkbook does with no workbook
  // open, so the type alone is not enough before the pointer is used.
  if (value.Type() != VT_DISPATCH || value.GetDispatch() == nullptr) {
    throw std::runtime_error(what + " is not an object");
  }
  return CComPtr<IDispatch>(value.GetDispatch());
}

VARIANT Get(IDispatch* object, const char* member, std::vector<VARIANT> args = {}) {
  return object->Invoke(member, DISPATCH_PROPERTYGET, args);
}

// The object a target names.
CComPtr<IDispatch> TargetObject(const std::string& target) {
  CComPtr<IDispatch> app = RunningApplication();
  if (target == "app") return app;
  if (target == "book") return ObjectOf(Get(app, "ActiveWorkbook"), target);
  if (target == "sheet") return ObjectOf(Get(app, "ActiveSheet"), target);
  if (target == "selection") return ObjectOf(Get(app, "Selection"), target);
  // The fixed names have been tried by now. The first "!" divides the rest: "Sheet1!A1:B2" asks
  // Worksheets for "Sheet1" and that sheet for the range "A1:B2". Apostrophes around a sheet name
  // are not removed.
  const size_t bang = target.find('!');
  if (bang == std::string::npos) throw std::runtime_error("unknown target " + target);
  CComPtr<IDispatch> book = ObjectOf(Get(app, "ActiveWorkbook"), "book");
  CComPtr<IDispatch> sheets = ObjectOf(Get(book, "Worksheets"), "Worksheets");
  CComPtr<IDispatch> sheet =
      ObjectOf(Get(sheets, "Item", {VARIANT::BstrUtf8(target.substr(0, bang))}), target);
  return ObjectOf(Get(sheet, "Range", {VARIANT::BstrUtf8(target.substr(bang + 1))}), target);
}

// Tries the narrowest reading first: 12 becomes an integer, 1.5 a decimal, "12" in quotes the text
// 12, and whatever fits none of these stays text. The match on true and false is case-sensitive,
// so True is passed as text.
VARIANT ParseValue(const std::string& text) {
  if (text == "true" || text == "false") return VARIANT::Bool(text == "true");
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    return VARIANT::BstrUtf8(text.substr(1, text.size() - 2));
  }
  char* end = nullptr;
  const long number = std::strtol(text.c_str(), &end, 10);
  // A number counts when the parser stopped at the terminator: strtol halts at the point in 1.5,
  // which leaves it to strtod. The empty text needs its own test, since there the parser also
  // stops at a terminator and would yield 0.
  if (!text.empty() && *end == '\0') return VARIANT::I4(static_cast<LONG>(number));
  const double decimal = std::strtod(text.c_str(), &end);
  if (!text.empty() && *end == '\0') return VARIANT::R8(decimal);
  return VARIANT::BstrUtf8(text);
}

// The object that owns the path's last member, and that member's name.
std::pair<CComPtr<IDispatch>, std::string> Owner(const std::string& target,
                                                 const std::string& path) {
  // The last step is split off unevaluated because the caller puts or calls it. For "Font.Bold"
  // the steps before it lead to the Font object and the name is "Bold"; for "Value" the target
  // itself is the owner.
  std::vector<MemberStep> steps = ParseMemberPath(path);
  const std::string last = steps.back().name;
  steps.pop_back();
  CComPtr<IDispatch> object = TargetObject(target);
  if (steps.empty()) return {object, last};
  return {ObjectOf(EvaluateMemberPath(object, steps), path), last};
}

// Handles the kinds with a fixed wording before the general conversion. A value that cannot be
// converted prints as [error], so one such property does not stop the rest of an inspect line-up.
std::string Text(const VARIANT& value) {
  if (value.IsEmpty()) return "Empty";
  if (value.IsNull()) return "Null";
  if (value.IsArray()) return "[array]";
  if (value.Type() == VT_DISPATCH) return "[object]";
  if (value.Type() == VT_BOOL) return value.GetBool() ? "True" : "False";
  try {
    return value.ChangeType(VT_BSTR).GetBstrUtf8();
  } catch (const CDispatchException&) {
    return "[error]";
  }
}

}  // namespace

void SelectRange(const std::string& address) {
  const size_t bang = address.find('!');
  // Checked here because TargetObject would also accept names such as app or sheet, which are not
  // ranges.
  if (bang == std::string::npos) throw std::runtime_error("select needs SHEET!RANGE");
  CComPtr<IDispatch> range = TargetObject(address);
  CComPtr<IDispatch> sheet = ObjectOf(Get(range, "Worksheet"), "the range's sheet");
  // The sheet has to be activated first: Excel refuses to select a range on a sheet that is not
  // active.
  sheet->Invoke("Activate", DISPATCH_METHOD, {});
  range->Invoke("Select", DISPATCH_METHOD, {});
}

void SetMember(const std::string& target, const std::string& path, const std::string& value) {
  auto [owner, member] = Owner(target, path);
  const VARIANT args[] = {ParseValue(value)};
  owner->Invoke(member, DISPATCH_PROPERTYPUT, args);
}

void CallMember(const std::string& target, const std::string& path,
                const std::vector<std::string>& args) {
  auto [owner, member] = Owner(target, path);
  std::vector<VARIANT> values;
  // The values keep the script's order, which is the order of the member's parameters. With no
  // arguments the list stays empty and the member is called without any.
  for (const std::string& arg : args) values.push_back(ParseValue(arg));
  owner->Invoke(member, DISPATCH_METHOD, values);
}

std::string InspectMembers(const std::string& target, const std::string& props) {
  // The target is resolved once, so the properties are read from the same object even when the
  // target is the selection. An exception while reading one of them discards the lines gathered so
  // far.
  CComPtr<IDispatch> object = TargetObject(target);
  std::ostringstream out;
  std::istringstream in(props);
  for (std::string prop; std::getline(in, prop, ',');) {
    out << target << " " << prop << " = " << Text(EvaluateMemberPath(object, ParseMemberPath(prop)))
        << "\n";
  }
  return out.str();
}
