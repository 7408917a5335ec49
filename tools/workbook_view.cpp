// Opening the workbook, resolving each target ("Sheet1!A1:B2" or a sheet name) and reading
// member paths from it, as text lines or one JSON object.
#include "tools/workbook_view.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/com/com.h"
#include "platform/com/variant_text.h"
#include "platform/win/paths.h"
#include "tools/command_options.h"
#include "tools/member_path.h"
#include "tools/spreadsheet_session.h"
#include "tools/variant_json.h"

// Turns a command line into a report on one workbook. RunInspect parses the arguments, opens a
// session and hands it to ListWorkbook when no target was given, otherwise to InspectTargets. Both
// read members through Read, which turns a failed call into data, so one bad member does not end
// the report; ToJson and ToText then render the result. Text lines are printed as they are read,
// while JSON is collected and printed once at the end. The exit code is 2 for a bad command line,
// 1 for a workbook that cannot be opened or a target that cannot be resolved, and 0 otherwise.
const char* const kInspectHelp =
    "usage: tabrix inspect FILE [TARGET ...] [--props PATH,PATH,...] [--json]\n"
    "Opens FILE in the embedded spreadsheet application and prints what its object model\n"
    "reports, as the grader reads it.\n"
    "\n"
    "  TARGET       SHEET!RANGE (e.g. Sheet1!A1:B2, 'My sheet'!C3) or a sheet name alone.\n"
    "               Without a target: the sheets (name, visibility, chart sheet or not) and\n"
    "               the workbook's own facts.\n"
    "  --props P,.. member paths as the module calls them, e.g. Value, Text,\n"
    "               NumberFormatLocal, Font.Bold, Interior.Color, Borders.Item(1).LineStyle,\n"
    "               EntireRow.Hidden, Comment.Text, Hyperlinks.Item(1).Address,\n"
    "               PageSetup.Zoom (on a sheet), ChartObjects.Item(1).Chart.ChartType.\n"
    "  --json       one JSON object {\"TARGET\": {\"PATH\": {\"vt\": ..., \"value\": ...}}};\n"
    "               a failing call gives {\"error\": \"message\"}.\n"
    "\n"
    "Text output is one line per target and member: TARGET PATH VALUE, the value in variant\n"
    "notation (VT_BOOL true, VT_NULL, VT_R8 3.5, VT_BSTR \"abc\").\n";

namespace {

// Used for targets containing '!' when --props is absent. The entries go through ParseMemberPath
// just like user input, so dotted paths work here too.
const char* const kDefaultRangeProps[] = {
    "Value", "Text", "FormulaR1C1", "NumberFormatLocal", "Font.Name", "Font.Size", "Font.Bold",
    "Font.Italic", "Font.Color", "Interior.Color", "HorizontalAlignment", "ColumnWidth",
    "RowHeight"};
const char* const kDefaultSheetProps[] = {"Name", "Visible", "PageSetup.Orientation",
                                          "PageSetup.Zoom", "PageSetup.PrintArea"};

// Empty vectors carry meaning: no targets selects the workbook listing, no props selects the
// defaults for the kind of target.
struct Options {
  std::string file;
  std::vector<std::string> targets;
  std::vector<std::string> props;
  bool json = false;
};

bool ParseOptions(const std::vector<std::string>& args, Options& options) {
  auto take = [&](const std::string& name, const std::string& value) {
    if (name == "json") options.json = true;
    // Appends, so paths from a further --props add to the earlier ones.
    for (const std::string& p : SplitMemberPaths(value)) options.props.push_back(p);
    return std::string();
  };
  std::vector<std::string> operands;
  const std::vector<OptionDef> defs = {{"json", 0, false}, {"props", 'p', true}};
  if (!ParseCommandLine("tabrix inspect", args, defs, take, operands)) return false;
  // The first operand is the file, the rest are targets: "a.xlsx Sheet1 Sheet1!A1" gives file
  // a.xlsx and two targets.
  if (!operands.empty()) {
    options.file = operands.front();
    options.targets.assign(operands.begin() + 1, operands.end());
  }
  // Catches an empty string passed as the file as well as a missing operand.
  if (options.file.empty()) {
    std::fputs("tabrix inspect: no workbook given\n", stderr);
    return false;
  }
  return true;
}

// Splits "SHEET!RANGE" at its last '!' and removes the quotes of 'quoted sheet names'.
void SplitTarget(const std::string& target, std::string& sheet, std::string& range) {
  // The last '!' is the separator because a quoted sheet name may contain one: "'a!b'!C3" gives
  // sheet a!b and range C3.
  size_t bang = target.rfind('!');
  sheet = bang == std::string::npos ? target : target.substr(0, bang);
  range = bang == std::string::npos ? "" : target.substr(bang + 1);
  // The size test keeps a single quote character from counting as both the opening and the closing
  // quote.
  if (sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'') {
    sheet = sheet.substr(1, sheet.size() - 2);
  }
}

// The object a target names: a range of a sheet, or the sheet itself.
CComPtr<IDispatch> ResolveTarget(SpreadsheetSession& session, const std::string& target) {
  std::string sheet, range;
  SplitTarget(target, sheet, range);
  VARIANT sheets = session.Workbook()->Invoke("Sheets", DISPATCH_PROPERTYGET, {});
  VARIANT name = VARIANT::BstrUtf8(sheet);
  VARIANT item = sheets.GetDispatch()->Invoke("Item", DISPATCH_PROPERTYGET, std::span(&name, 1));
  // The CComPtr holds its own reference, so the object outlives the local VARIANT it came from.
  CComPtr<IDispatch> object(item.GetDispatch());
  if (range.empty()) return object;
  VARIANT address = VARIANT::BstrUtf8(range);
  VARIANT cells = object->Invoke("Range", DISPATCH_PROPERTYGET, std::span(&address, 1));
  return CComPtr<IDispatch>(cells.GetDispatch());
}

// One member's value, or the error that reading it raised, as text or JSON.
struct Reading {
  // Tells which field counts: value when true, error when false.
  bool ok = false;
  VARIANT value;
  std::string error;
};

Reading Read(IDispatch* object, const std::string& path) {
  Reading reading;
  try {
    reading.value = EvaluateMemberPath(object, ParseMemberPath(path));
    // Set only after the evaluation has returned, so an exception leaves it false. Exceptions
    // other than the two types below pass through to the caller.
    reading.ok = true;
  } catch (const CDispatchException& e) {
    reading.error = e.ToString();
  } catch (const MemberPathError& e) {
    reading.error = e.what();
  }
  return reading;
}

nlohmann::json ToJson(const Reading& r) {
  return r.ok ? VariantToJson(r.value) : nlohmann::json{{"error", r.error}};
}

std::string ToText(const Reading& r) { return r.ok ? VariantToString(r.value) : "error: " + r.error; }

// The sheets and the workbook-level facts.
int ListWorkbook(SpreadsheetSession& session, bool json) {
  IDispatch* book = session.Workbook();
  nlohmann::json facts = nlohmann::json::object();
  for (const char* path : {"Name", "FullName", "Sheets.Count"}) {
    Reading reading = Read(book, path);
    if (json) facts[path] = ToJson(reading);
    else std::printf("workbook %s %s\n", path, ToText(reading).c_str());
  }
  // These calls bypass Read: without the collection there is nothing to list, so a
  // CDispatchException goes up to RunInspect, which returns 1.
  VARIANT sheets = book->Invoke("Sheets", DISPATCH_PROPERTYGET, {});
  LONG count = sheets.GetDispatch()->Invoke("Count", DISPATCH_PROPERTYGET, {}).ChangeType(VT_I4).GetI4();
  nlohmann::json list = nlohmann::json::array();
  // Item counts from 1, so a count of 3 reads items 1, 2 and 3.
  for (LONG i = 1; i <= count; ++i) {
    VARIANT index = VARIANT::I4(i);
    VARIANT sheet = sheets.GetDispatch()->Invoke("Item", DISPATCH_PROPERTYGET, std::span(&index, 1));
    // Borrowed from the sheet VARIANT, so use it only within this iteration.
    IDispatch* s = sheet.GetDispatch();
    Reading name = Read(s, "Name");
    Reading visible = Read(s, "Visible");
    // Sheets holds worksheets and chart sheets alike; the object's type name tells them apart.
    bool chart = std::string(s->GetTypeName()) == "Chart";
    if (json) {
      list.push_back({{"Name", ToJson(name)}, {"Visible", ToJson(visible)}, {"chart_sheet", chart}});
    } else {
      std::printf("sheet %ld Name %s Visible %s %s\n", static_cast<long>(i), ToText(name).c_str(),
                  ToText(visible).c_str(), chart ? "chart sheet" : "worksheet");
    }
  }
  if (json) std::printf("%s\n", nlohmann::json{{"workbook", facts}, {"sheets", list}}.dump().c_str());
  return 0;
}

// Counts only targets that fail to resolve; a member that cannot be read shows up as an error in
// the output and leaves the exit code alone. With one good and one unknown sheet, the good one is
// still reported and the result is 1.
int InspectTargets(SpreadsheetSession& session, const Options& options) {
  nlohmann::json out = nlohmann::json::object();
  int failures = 0;
  for (const std::string& target : options.targets) {
    CComPtr<IDispatch> object;
    try {
      object = ResolveTarget(session, target);
    } catch (const CDispatchException& e) {
      ++failures;
      if (options.json) {
        out[target] = {{"error", e.ToString()}};
      } else {
        std::printf("%s error: %s\n", target.c_str(), e.ToString().c_str());
      }
      continue;
    }
    // Copied for each target because the defaults depend on its kind, and a range and a sheet may
    // be mixed in one call.
    std::vector<std::string> props = options.props;
    if (props.empty()) {
      bool isRange = target.find('!') != std::string::npos;
      if (isRange) props.assign(std::begin(kDefaultRangeProps), std::end(kDefaultRangeProps));
      else props.assign(std::begin(kDefaultSheetProps), std::end(kDefaultSheetProps));
    }
    for (const std::string& path : props) {
      Reading reading = Read(object, path);
      if (options.json) {
        // Indexing creates the nested objects on first use. A target given twice shares one key
        // here, while text mode prints its lines twice.
        out[target][path] = ToJson(reading);
      } else {
        std::printf("%s %s %s\n", target.c_str(), path.c_str(), ToText(reading).c_str());
      }
    }
  }
  if (options.json) std::printf("%s\n", out.dump().c_str());
  return failures == 0 ? 0 : 1;
}

}  // namespace

int RunInspect(const std::vector<std::string>& args) {
  Options options;
  if (!ParseOptions(args, options)) {
    std::fputs(kInspectHelp, stderr);
    return 2;
  }
  try {
    // Declared inside the try so that a CDispatchException from starting the application is
    // reported like one from opening the file.
    SpreadsheetSession session;
    session.Open(options.file);
    return options.targets.empty() ? ListWorkbook(session, options.json)
                                   : InspectTargets(session, options);
  } catch (const CDispatchException& e) {
    std::fprintf(stderr, "tabrix inspect: %s: %s\n", options.file.c_str(), e.ToString().c_str());
    return 1;
  } catch (const CUnrepresentablePath& e) {
    std::fprintf(stderr, "tabrix inspect: %s\n", e.what());
    return 1;
  }
}
