// Parsing `tabrix grade` arguments and its help text.
#include "tools/grade_options.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>

// Turns the argument list into GradeOptions and settles how many workers to run. One pass handles
// the options and gathers everything else as file names, so options may stand before, between or
// after the files; only afterwards is the list split into question and submissions. When parsing
// fails, the options may already be partly filled and only the error text counts. The worker count
// is capped by the number of submissions, so it has to be asked for after parsing.
const char* const kGradeHelp =
    "usage: tabrix grade QUESTION.dat SUBMISSION... [--out DIR] [--jobs N] [--json]\n"
    "Grades each submission (a workbook) against the question unattended, as the end of an\n"
    "answering run does: the answer file (a copy of the question) gets the result bits, the\n"
    "result workbook is saved, and the report and score are printed.\n"
    "\n"
    "  --out DIR   where each submission's operation folder goes (NNN-NAME: the answer file,\n"
    "              grade.json with the outcome, work/ with the candidate's workbook, tmp/ with\n"
    "              the result workbook). DIR must be new or empty. Default: a new temporary\n"
    "              folder, named on standard error.\n"
    "  --jobs N    grade N submissions at once, one worker process each (default: one per\n"
    "              core; a single submission is graded in this process). The results and\n"
    "              their order do not depend on N.\n"
    "  --json      one JSON object per line and submission, in the order given:\n"
    "              {\"submission\": PATH, \"answer_file\": PATH, \"score\": 75,\n"
    "               \"records\": [{\"code\": 117440515, \"weight\": 50, \"result\": 1, \"score\": "
    "25}],\n"
    "               \"report\": TEXT, \"error\": null}\n"
    "              On failure score and records are null and error says why.\n"
    "\n"
    "Without --json each submission is printed as a block: \"=== SUBMISSION\", the answer\n"
    "file, the report and \"score: N\" (or \"error: WHY\"). Reports are UTF-8. A progress bar\n"
    "is shown on standard error when it is a terminal and there are several submissions.\n"
    "A bad submission (missing, unreadable, not a workbook) or a bad question file fails\n"
    "only its items; the others are graded.\n"
    "\n"
    "Exit code: 0 when every submission was graded, 1 when any failed, 2 for a usage error.\n";

namespace {

// from_chars skips no leading space and accepts no plus sign, and a number too large for int comes
// back as an error. The end check refuses "4x"; the range check refuses "0" and "-2".
bool ParseJobs(const std::string& text, int& jobs) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, jobs);
  return ec == std::errc() && ptr == end && jobs >= 1;
}

}  // namespace

bool ParseGradeOptions(const std::vector<std::string>& args, GradeOptions& options,
                       std::string& error) {
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--json") {
      options.json = true;
    } else if (a == "--out" || a == "--jobs") {
      if (i + 1 == args.size()) {
        error = a + " needs a value";
        return false;
      }
      // The next argument is taken as the value whatever it looks like, so "--out --json" names a
      // folder "--json".
      const std::string& value = args[++i];
      if (a == "--out") {
        options.out = value;
      } else if (!ParseJobs(value, options.jobs)) {
        error = "--jobs needs a whole number of at least 1, not '" + value + "'";
        return false;
      }
    } else if (a == "--") {
      // Everything after "--" is a file name, even with a leading dash.
      files.insert(files.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    } else if (a.size() > 1 && a[0] == '-') {
      error = "unknown option " + a;
      return false;
    } else {
      // A lone "-" also lands here.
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
  // "q.dat a.xlsx --jobs 2 b.xlsx" gives question q.dat and submissions a.xlsx and b.xlsx.
  options.question = files.front();
  options.submissions.assign(files.begin() + 1, files.end());
  // An empty out stands for a temporary folder, so an explicit empty value is refused here instead
  // of passing as the default.
  if (options.out.empty() && args.end() != std::find(args.begin(), args.end(), "--out")) {
    error = "--out needs a folder";
    return false;
  }
  return true;
}

int EffectiveJobs(const GradeOptions& options) {
  long jobs = options.jobs;
  if (jobs <= 0) jobs = sysconf(_SC_NPROCESSORS_ONLN);
  // Three submissions on eight cores get three workers. The lower bound below also covers sysconf
  // returning -1.
  jobs = std::min<long>(jobs, static_cast<long>(options.submissions.size()));
  return static_cast<int>(std::max<long>(jobs, 1));
}
