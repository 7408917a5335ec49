// Parsing `tabrix grade` arguments and its help text.
#include "tools/grade_options.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "tools/command_options.h"

// This text is written by hand, not built from the option table in ParseGradeOptions. A new or
// changed option has to be edited here, in that table and in TakeOption.
const char* const kGradeHelp =
    "usage: tabrix grade QUESTION.dat SUBMISSION|FOLDER... [-o DIR] [-j N] [--json]\n"
    "                    [--csv FILE] [--report DIR] [-f LIST] [--resume]\n"
    "                    [-t SECONDS] [-m MB] [--spreadsheet NAME]\n"
    "Grades each submission (a workbook) against the question unattended, as the end of an\n"
    "answering run does: the answer file (a copy of the question) gets the result bits, the\n"
    "result workbook is saved, and the report and score are printed. A FOLDER stands for the\n"
    "workbook files (.xlsx .xlsm .xltx .xltm .xls .ods .fods) in it and its sub-folders, in\n"
    "sorted order. The question file is checked first: one that cannot be used is reported\n"
    "once and nothing is graded (exit code 2).\n"
    "\n"
    "  -o, --out DIR      keep each submission's results in DIR/NNN-NAME: the answer file,\n"
    "                     the result workbook (Q.dat.xls), report.txt and grade.json (the\n"
    "                     JSON line). DIR must be new or empty. Without it nothing is kept:\n"
    "                     the module's working files go to a folder under $TMPDIR that is\n"
    "                     removed at the end.\n"
    "      --resume       go on with an interrupted batch in --out DIR: a submission whose\n"
    "                     grade.json is complete and graded is taken as it is; the others\n"
    "                     are graded (again).\n"
    "  -f, --files-from LIST\n"
    "                     more submissions, one path a line (\"-\": standard input).\n"
    "      --csv FILE     a results table: submission, score, each record's percent (one\n"
    "                     column per record, named by index and category), error. UTF-8,\n"
    "                     RFC 4180 quoting.\n"
    "      --report DIR   one HTML page per submission (score, records with the sub-items\n"
    "                     right and wrong, report text) and index.html linking them.\n"
    "  -j, --jobs N       grade N submissions at once, one worker process each (default: one\n"
    "                     per core). The results and their order do not depend on N.\n"
    "  -t, --timeout SECONDS\n"
    "                     a submission still being graded after SECONDS (default 60) fails\n"
    "                     with \"timed out after SECONDS s\"; its worker is killed (a lone\n"
    "                     submission, graded in this process, ends the run with that error).\n"
    "  -m, --memory MB    a worker may take MB megabytes (default 2048) of address space\n"
    "                     beyond what it starts with; a submission that needs more fails\n"
    "                     with \"ran out of memory (limit MB MB)\".\n"
    "      --spreadsheet NAME\n"
    "                     the spreadsheet application that grades: embedded (the default) or\n"
    "                     libreoffice (LibreOffice Calc, when installed), as\n"
    "                     TABRIX_SPREADSHEET does.\n"
    "      --json         one JSON object per line and submission, in batch order:\n"
    "                     {\"submission\": PATH, \"answer_file\": PATH, \"score\": 75,\n"
    "                      \"records\": [{\"code\": 117440514, \"weight\": 50, \"result\": 2,\n"
    "                      \"score\": 50, \"index\": 1, \"code_hex\": \"0x07000002\", ...}],\n"
    "                      \"report\": TEXT, \"error\": null, \"version\": 1}\n"
    "                     On failure score, records and report are null and error says why;\n"
    "                     answer_file is null unless an answer file was kept. Bytes of a path\n"
    "                     that are not UTF-8 are written as \\xHH. docs/grade-results.md has\n"
    "                     every key.\n"
    "  -h, --help         this text;  --version  the version.\n"
    "\n"
    "Options may come anywhere, as --opt VALUE or --opt=VALUE; \"--\" ends them.\n"
    "Without --json each submission is printed as a block: \"=== SUBMISSION\", the answer\n"
    "file, the report and \"score: N\" (or \"error: WHY\"). Reports are UTF-8. A progress bar\n"
    "is shown on standard error when it is a terminal and there are several submissions.\n"
    "A bad submission (missing, not a regular file, unreadable, not a workbook, too slow,\n"
    "too large) fails only itself; the others are graded. Every kept file is written under\n"
    "a temporary name and renamed when complete, grade.json last, so an interrupted run\n"
    "leaves nothing that looks graded; the workers end with it.\n"
    "\n"
    "Exit code: 0 when every submission was graded, 1 when any failed or a result could not\n"
    "be written, 2 for a usage error or a question file that cannot be used.\n";

namespace {

// A whole number of at least 1.
template <typename Number>
bool ParseCount(const std::string& text, Number& number) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, number);
  // The whole text must be the number: "8x" stops before the end, "" and " 8" do not parse, and a
  // value too large for Number gives an error code. "0" parses but fails the last test, by which
  // time it is already stored in number, so a caller must not use number after false.
  return ec == std::errc() && ptr == end && number >= 1;
}

// The match is exact and case-sensitive. The field is set only after the check, so a refused name
// never reaches the options.
std::string TakeSpreadsheet(const std::string& value, GradeOptions& o) {
  if (value != "embedded" && value != "libreoffice")
    return "--spreadsheet is embedded or libreoffice, not '" + value + "'";
  o.spreadsheet = value;
  return "";
}

// Stores one option and returns "" or the text of the complaint. The names compared are the long
// names of the table in ParseGradeOptions.
std::string TakeOption(const std::string& name, const std::string& value, GradeOptions& o) {
  bool ok = true;
  if (name == "json") o.json = true;
  else if (name == "resume") o.resume = true;
  else if (name == "out") o.out = value;
  else if (name == "csv") o.csv = value;
  else if (name == "report") o.report = value;
  else if (name == "files-from") o.filesFrom = value;
  else if (name == "spreadsheet") return TakeSpreadsheet(value, o);
  else if (name == "jobs") ok = ParseCount(value, o.jobs);
  else if (name == "timeout") ok = ParseCount(value, o.timeoutSeconds);
  else ok = ParseCount(value, o.memoryMegabytes);
  // Only the counted options can clear ok, so the wording fits them all: --jobs=0 gives "--jobs
  // needs a whole number of at least 1, not '0'".
  if (!ok) return "--" + name + " needs a whole number of at least 1, not '" + value + "'";
  // An empty value, as from --out=, is refused because the later checks take an empty out or
  // filesFrom to mean that the option was not given.
  if (value.empty() && (name == "out" || name == "csv" || name == "report" || name == "files-from"))
    return "--" + name + " needs a file or folder name";
  return "";
}

// An empty why prints just the pointer to the help text.
void Usage(const std::string& why) {
  if (!why.empty()) std::fprintf(stderr, "tabrix grade: %s\n", why.c_str());
  std::fputs("Run 'tabrix grade --help' for usage.\n", stderr);
}

}  // namespace

// Options are stored while the command line is read, and the checks that involve several of them
// follow. After a false return options may be partly filled and is not meant for use.
bool ParseGradeOptions(const std::vector<std::string>& args, GradeOptions& options) {
  // Each entry gives the long name, the short letter (0 for none) and whether a value follows.
  static const std::vector<OptionDef> defs = {
      {"out", 'o', true},      {"jobs", 'j', true},   {"json", 0, false},
      {"timeout", 't', true},  {"memory", 'm', true}, {"csv", 0, true},
      {"report", 0, true},     {"files-from", 'f', true}, {"resume", 0, false},
      {"spreadsheet", 0, true},
  };
  std::vector<std::string> operands;
  // The lambda binds options, so that ParseCommandLine can hand over each name and value without
  // knowing GradeOptions.
  auto take = [&](const std::string& name, const std::string& value) {
    return TakeOption(name, value, options);
  };
  if (!ParseCommandLine("tabrix grade", args, defs, take, operands)) {
    Usage("");
    return false;
  }
  if (operands.empty()) {
    Usage("no question file given");
    return false;
  }
  // A single operand is the question file. That is enough when --files-from supplies the
  // submissions: "Q.dat -f list.txt" passes, "Q.dat" alone does not.
  if (operands.size() == 1 && options.filesFrom.empty()) {
    Usage("no submission given");
    return false;
  }
  // This has to wait until everything is parsed, since --resume may stand before --out on the
  // command line.
  if (options.resume && options.out.empty()) {
    Usage("--resume needs --out: the folder of the interrupted batch");
    return false;
  }
  options.question = operands.front();
  // With the question as the only operand this range is empty and submissions is left empty.
  options.submissions.assign(operands.begin() + 1, operands.end());
  return true;
}

// Turns the requested number of jobs into the number to run. Without a request, 8 cores and 3
// submissions give 3; a request for 2 stays 2.
int EffectiveJobs(const GradeOptions& options, size_t submissions) {
  long jobs = options.jobs;
  // A count below 1 stands for "not chosen", since ParseCount accepts nothing under 1 from the
  // command line.
  if (jobs <= 0) jobs = sysconf(_SC_NPROCESSORS_ONLN);
  // Each worker grades one submission at a time, so more workers than submissions would have
  // nothing to do.
  jobs = std::min<long>(jobs, static_cast<long>(submissions));
  // The floor of 1 covers an empty batch and a sysconf that returns -1 because the count is not
  // available.
  return static_cast<int>(std::max<long>(jobs, 1));
}
