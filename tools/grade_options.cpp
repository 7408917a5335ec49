// Parsing `tabrix grade` arguments and its help text.
#include "tools/grade_options.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>

const char* const kGradeHelp =
    "usage: tabrix grade QUESTION.dat SUBMISSION... [--out DIR] [--jobs N] [--json]\n"
    "                    [--timeout SECONDS] [--memory MB] [--spreadsheet NAME]\n"
    "Grades each submission (a workbook) against the question unattended, as the end of an\n"
    "answering run does: the answer file (a copy of the question) gets the result bits, the\n"
    "result workbook is saved, and the report and score are printed.\n"
    "\n"
    "  --out DIR   where each submission's operation folder goes (NNN-NAME: the answer file,\n"
    "              grade.json with the outcome, work/ with the candidate's workbook, tmp/ with\n"
    "              the result workbook). DIR must be new or empty. Default: a new temporary\n"
    "              folder, named on standard error.\n"
    "  --jobs N    grade N submissions at once, one worker process each (default: one per\n"
    "              core). The results and their order do not depend on N.\n"
    "  --timeout SECONDS\n"
    "              a submission still being graded after SECONDS (default 60) fails with\n"
    "              \"timed out after SECONDS s\"; its worker is killed.\n"
    "  --memory MB a worker may take MB megabytes (default 2048) of address space beyond\n"
    "              what it starts with; a submission that needs more fails with \"ran out\n"
    "              of memory (limit MB MB)\".\n"
    "  --spreadsheet NAME\n"
    "              the spreadsheet application that grades: embedded (the default) or\n"
    "              libreoffice (LibreOffice Calc, when installed), as TABRIX_SPREADSHEET does.\n"
    "  --json      one JSON object per line and submission, in the order given:\n"
    "              {\"submission\": PATH, \"answer_file\": PATH, \"score\": 75,\n"
    "               \"records\": [{\"code\": 117440515, \"weight\": 50, \"result\": 1, \"score\": "
    "25}],\n"
    "               \"report\": TEXT, \"error\": null}\n"
    "              On failure score and records are null and error says why, and\n"
    "              answer_file is \"\" unless the answer file was graded. Bytes of a path\n"
    "              that are not UTF-8 are written as \\xHH.\n"
    "\n"
    "Without --json each submission is printed as a block: \"=== SUBMISSION\", the answer\n"
    "file, the report and \"score: N\" (or \"error: WHY\"). Reports are UTF-8. A progress bar\n"
    "is shown on standard error when it is a terminal and there are several submissions.\n"
    "A bad submission (missing, not a regular file, unreadable, not a workbook, too slow,\n"
    "too large) or a bad question file fails only its items; the others are graded. Every\n"
    "file is written under a temporary name and renamed when complete, so an interrupted\n"
    "run leaves no answer file or grade.json that looks graded; the workers end with it.\n"
    "\n"
    "Exit code: 0 when every submission was graded, 1 when any failed, 2 for a usage error.\n";

namespace {

// A whole number of at least 1.
template <typename Number>
bool ParseCount(const std::string& text, Number& number) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, number);
  return ec == std::errc() && ptr == end && number >= 1;
}

bool ParseSpreadsheet(const std::string& value, std::string& spreadsheet, std::string& error) {
  if (value != "embedded" && value != "libreoffice") {
    error = "--spreadsheet is embedded or libreoffice, not '" + value + "'";
    return false;
  }
  spreadsheet = value;
  return true;
}

bool ParseValue(const std::string& option, const std::string& value, GradeOptions& options,
                std::string& error) {
  bool ok = true;
  if (option == "--out")
    options.out = value;
  else if (option == "--spreadsheet")
    ok = ParseSpreadsheet(value, options.spreadsheet, error);
  else if (option == "--jobs")
    ok = ParseCount(value, options.jobs);
  else if (option == "--timeout")
    ok = ParseCount(value, options.timeoutSeconds);
  else
    ok = ParseCount(value, options.memoryMegabytes);
  if (!ok && error.empty())
    error = option + " needs a whole number of at least 1, not '" + value + "'";
  return ok;
}

bool TakesValue(const std::string& option) {
  return option == "--out" || option == "--jobs" || option == "--timeout" || option == "--memory" ||
         option == "--spreadsheet";
}

}  // namespace

bool ParseGradeOptions(const std::vector<std::string>& args, GradeOptions& options,
                       std::string& error) {
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--json") {
      options.json = true;
    } else if (TakesValue(a)) {
      if (i + 1 == args.size()) {
        error = a + " needs a value";
        return false;
      }
      if (!ParseValue(a, args[++i], options, error)) return false;
    } else if (a == "--") {
      files.insert(files.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    } else if (a.size() > 1 && a[0] == '-') {
      error = "unknown option " + a;
      return false;
    } else {
      files.push_back(a);
    }
  }
  if (files.empty()) {
    error = "no question file given";
    return false;
  }
  if (files.size() == 1) {
    error = "no submission given";
    return false;
  }
  options.question = files.front();
  options.submissions.assign(files.begin() + 1, files.end());
  if (options.out.empty() && args.end() != std::find(args.begin(), args.end(), "--out")) {
    error = "--out needs a folder";
    return false;
  }
  return true;
}

int EffectiveJobs(const GradeOptions& options) {
  long jobs = options.jobs;
  if (jobs <= 0) jobs = sysconf(_SC_NPROCESSORS_ONLN);
  jobs = std::min<long>(jobs, static_cast<long>(options.submissions.size()));
  return static_cast<int>(std::max<long>(jobs, 1));
}
