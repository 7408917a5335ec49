// Parsing `tabrix author` arguments and its help text.
#include "tools/author_options.h"

#include <charconv>

#include "tools/command_options.h"

// Turns the `tabrix author` arguments into an AuthorOptions and refuses combinations that do not
// fit the chosen mode. ParseAuthorOptions lists the accepted options and lets the shared
// command-line parser call TakeAuthorOption for what it meets; that function stores values and
// settles the mode. Check runs last, because options may come in any order and the mode is certain
// only when all have been read. No file is opened here and OPERATION texts are kept as given, so a
// missing workbook or a malformed operation shows up in later steps.
const char* const kAuthorHelp =
    "usage: tabrix author --start START.xlsx --model MODEL.xlsx --out Q.dat\n"
    "                     [--description FILE.rtf | --description-text TEXT]\n"
    "                     --op OPERATION [--op OPERATION ...] [--json]\n"
    "       tabrix author --edit Q.dat [--model MODEL.xlsx] [--op OPERATION ...] [--drop N ...]\n"
    "                     --out Q2.dat [--description ... | --description-text ...] [--json]\n"
    "       tabrix author --suggest --start START.xlsx --model MODEL.xlsx [--json]\n"
    "Authors a question file without a window, through the same capture and saving as the\n"
    "authoring window. START is the question's starting workbook (kept under its own file\n"
    "name); MODEL is what the teacher's workbook looks like after the operations, made in any\n"
    "spreadsheet application. Each --op runs the real capture: START is the snapshot, MODEL\n"
    "the teacher's active workbook, TARGET the selection. It prints the description it stored\n"
    "and the sub-items it dropped because they did not change; a refused operation or a\n"
    "refused save stops with the module's message.\n"
    "\n"
    "  OPERATION     CATEGORY[:SUBITEM,...]@TARGET[#ANSWER][=WEIGHT]\n"
    "                CATEGORY and SUBITEMs by catalogue name (单元格字体:字形,字号) or number\n"
    "                (7:0x2,0x4); without sub-items, all of them.\n"
    "                TARGET: Sheet1!A1:B2, several areas Sheet1!A1,B1:B5,C3, whole rows\n"
    "                Sheet1!3:5, whole columns Sheet1!B:C, a sheet (Sheet1) for page setup\n"
    "                and hiding, a chart (Sheet1!Chart 1, or a chart sheet); none for the\n"
    "                workbook and worksheet categories. Quote sheet names with blanks: 'My\n"
    "                sheet'!A1.\n"
    "                #ANSWER answers the dialog the capture asks: the row or column number to\n"
    "                hide or show (行隐藏:隐藏@Sheet1#12), the name to save as\n"
    "                (工作薄:另存@#result.xls); a sheet to hide or show is its TARGET.\n"
    "                Opening (工作薄:打开) records opening START and is captured first.\n"
    "                =WEIGHT: the share of the score in percent; weights left out share what\n"
    "                the given ones leave, as the operation list shares them (33, 33, 34).\n"
    "  --description FILE.rtf       the question's description, rich text\n"
    "  --description-text TEXT      the description as plain text\n"
    "  --edit Q.dat  edit an existing question: its operations, weights and description are\n"
    "                kept; --drop N removes operation N (1-based, as 'tabrix show' numbers\n"
    "                them); --model replaces its model answer; new --op are added. Weights are\n"
    "                shared anew when operations are added or dropped, except those given.\n"
    "                Q.dat itself is not changed.\n"
    "  --suggest     runs every category's capture as a dry run over what differs between\n"
    "                START and MODEL and prints the --op arguments that would record it.\n"
    "  --json        one JSON object: {\"out\": PATH, \"operations\": [{\"op\": OPERATION, \"code\":\n"
    "                117440518, \"text\": TEXT, \"weight\": 50, \"unchanged\": TEXT}], \"error\":\n"
    "                null}; for --suggest {\"suggestions\": [OPERATION, ...]}.\n"
    "\n"
    "Exit code: 0 when the question was saved (or suggestions printed), 1 when an input cannot\n"
    "be used or the module refused an operation or the save, 2 for a usage error (unknown\n"
    "option, category or sub-item, a malformed OPERATION).\n";

namespace {

// Succeeds only when the whole text is one decimal number of at least 1. "3" gives 3; "3x" fails
// because ptr stops before end, "" and "+3" because from_chars finds no digits at the start, "0"
// and "-2" at the range test, and a number too large for int through ec.
bool ParseIndex(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && value >= 1;
}

// Judges the options as a set and reports the first problem found, so the order of the tests
// decides which message the user sees. It expects a finished parse: half-read options would look
// like missing ones.
bool Check(const AuthorOptions& o, std::string& error) {
  using Mode = AuthorOptions::Mode;
  // Sets the message and yields false in one expression, so that each test can return it directly.
  auto fail = [&](const std::string& why) {
    error = why;
    return false;
  };
  if (o.mode == Mode::kSuggest) {
    if (o.start.empty() || o.model.empty()) return fail("--suggest needs --start and --model");
    if (!o.ops.empty() || !o.out.empty() || !o.edit.empty()) return fail("--suggest takes only --start, --model and --json");
    return true;
  }
  // Reached for new and edited questions alike; suggesting has returned by now because it writes
  // no question file.
  if (o.out.empty()) return fail("--out is missing: where the question file goes");
  if (o.mode == Mode::kEdit) {
    if (!o.start.empty()) return fail("--edit takes the starting workbook from the question file; leave out --start");
    // Model, operations and drops may all be absent here: the edited question brings its own, and
    // changing just the description is a valid edit.
    return true;
  }
  if (o.start.empty()) return fail("--start is missing: the question's starting workbook");
  if (o.model.empty()) return fail("--model is missing: the workbook after the teacher's operations");
  if (o.ops.empty()) return fail("no --op given: a question needs at least one operation");
  // A new question has no stored operations that a number could refer to.
  if (!o.drops.empty()) return fail("--drop is for --edit");
  return true;
}

// Stores one option and returns the complaint about it, with an empty string meaning it was
// accepted. Names arrive without their dashes. Repeated --op and --drop accumulate in the order
// given, while a repeated --start, --model, --out or --edit replaces the earlier value.
std::string TakeAuthorOption(const std::string& a, const std::string& value, AuthorOptions& options,
                             bool& descriptionGiven) {
  if (a == "json") options.json = true;
  else if (a == "suggest") options.mode = AuthorOptions::Mode::kSuggest;
  else if (a == "start") options.start = value;
  else if (a == "model") options.model = value;
  else if (a == "out") options.out = value;
  else if (a == "op") options.ops.push_back(value);
  else if (a == "edit") {
    options.edit = value;
    // Only the default mode gives way to editing, so --suggest wins whether it stands before or
    // after --edit. The path is stored either way, which lets Check refuse the pair.
    if (options.mode == AuthorOptions::Mode::kNew) options.mode = AuthorOptions::Mode::kEdit;
  } else if (a == "drop") {
    int n = 0;
    if (!ParseIndex(value, n)) return "--drop needs an operation number of at least 1, not '" + value + "'";
    options.drops.push_back(n);
  } else {
    // The last branch takes both description options by elimination, so a new entry in the option
    // table needs its own branch above. A flag records the use instead of a test for an empty
    // description, since --description-text "" also counts as giving one.
    if (descriptionGiven) return "give the description once, with --description or --description-text";
    descriptionGiven = true;
    options.description = value;
    options.descriptionIsRtf = a == "description";
  }
  return "";
}

}  // namespace

bool ParseAuthorOptions(const std::vector<std::string>& args, AuthorOptions& options, std::string& error) {
  bool descriptionGiven = false;
  // Each entry holds the long name, a short letter or 0 for none, and whether a value follows. The
  // names must match those compared in TakeAuthorOption.
  const std::vector<OptionDef> defs = {
      {"json", 0, false},   {"suggest", 0, false}, {"start", 0, true},
      {"model", 0, true},   {"out", 'o', true},    {"op", 0, true},
      {"edit", 0, true},    {"drop", 0, true},     {"description", 0, true},
      {"description-text", 0, true}};
  std::vector<std::string> operands;
  auto take = [&](const std::string& name, const std::string& value) {
    return TakeAuthorOption(name, value, options, descriptionGiven);
  };
  // Messages of the parse itself are written as it meets them.
  if (!ParseCommandLine("tabrix author", args, defs, take, operands)) return false;
  // The command has no positional arguments, so a forgotten option name, as in `tabrix author
  // START.xlsx`, ends here with the first stray word named.
  if (!operands.empty()) {
    error = "unexpected argument '" + operands.front() + "'";
    return false;
  }
  return Check(options, error);
}
