// Parsing `tabrix grade` arguments and its help text.
#include "tools/grade_options.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "tools/command_options.h"

const char* const kGradeHelp =
    "usage: tabrix grade QUESTION.dat SUBMISSION... [--out DIR] [--jobs N] [--json]\n"
    "                    [--timeout SECONDS] [--memory MB]\n"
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

std::string TakeOption(const std::string& name, const std::string& value, GradeOptions& o) {
  bool ok = true;
  if (name == "json") o.json = true;
  else if (name == "resume") o.resume = true;
  else if (name == "out") o.out = value;
  else if (name == "csv") o.csv = value;
  else if (name == "report") o.report = value;
  else if (name == "files-from") o.filesFrom = value;
  else if (name == "jobs") ok = ParseCount(value, o.jobs);
  else if (name == "timeout") ok = ParseCount(value, o.timeoutSeconds);
  else ok = ParseCount(value, o.memoryMegabytes);
  if (!ok) return "--" + name + " needs a whole number of at least 1, not '" + value + "'";
  if (value.empty() && (name == "out" || name == "csv" || name == "report" || name == "files-from"))
    return "--" + name + " needs a file or folder name";
  return "";
}

void Usage(const std::string& why) {
  if (!why.empty()) std::fprintf(stderr, "tabrix grade: %s\n", why.c_str());
  std::fputs("Run 'tabrix grade --help' for usage.\n", stderr);
}

}  // namespace

bool ParseGradeOptions(const std::vector<std::string>& args, GradeOptions& options) {
  static const std::vector<OptionSpec> specs = {
      {"out", 'o', true},      {"jobs", 'j', true},   {"json", 0, false},
      {"timeout", 't', true},  {"memory", 'm', true}, {"csv", 0, true},
      {"report", 0, true},     {"files-from", 'f', true}, {"resume", 0, false},
  };
  std::vector<std::string> operands;
  auto take = [&](const std::string& name, const std::string& value) {
    return TakeOption(name, value, options);
  };
  if (!ParseCommandLine("tabrix grade", args, specs, take, operands)) {
    Usage("");
    return false;
  }
  if (operands.empty()) {
    Usage("no question file given");
    return false;
  }
  if (operands.size() == 1 && options.filesFrom.empty()) {
    Usage("no submission given");
    return false;
  }
  if (options.resume && options.out.empty()) {
    Usage("--resume needs --out: the folder of the interrupted batch");
    return false;
  }
  options.question = operands.front();
  options.submissions.assign(operands.begin() + 1, operands.end());
  return true;
}

int EffectiveJobs(const GradeOptions& options, size_t submissions) {
  long jobs = options.jobs;
  if (jobs <= 0) jobs = sysconf(_SC_NPROCESSORS_ONLN);
  jobs = std::min<long>(jobs, static_cast<long>(submissions));
  return static_cast<int>(std::max<long>(jobs, 1));
}
