// Ties the grade command together: the operation folders under --out, one worker process per
// submission within its limits, results printed in the order the submissions were given,
// whatever order they finish in.
#include "tools/grade_command.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/com/server_choice.h"
#include "tools/grade_files.h"
#include "tools/grade_job.h"
#include "tools/grade_json.h"
#include "tools/grade_options.h"
#include "tools/grade_progress.h"
#include "tools/grade_workers.h"

namespace fs = std::filesystem;

namespace {

int UsageError(const std::string& error) {
  std::fprintf(stderr, "tabrix grade: %s\nRun 'tabrix grade --help' for usage.\n", error.c_str());
  return 2;
}

// A new folder for the run: DIR itself when given (it must be new or empty), otherwise a new
// temporary folder. "" with the reason in error when it cannot be had.
std::string PrepareOutFolder(const std::string& requested, std::string& error) {
  std::error_code ec;
  if (requested.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tabrix-grade-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      error = "cannot create a temporary folder in " + fs::path(pattern).parent_path().string();
      return "";
    }
    return fs::absolute(pattern, ec).lexically_normal().string();
  }
  fs::path out = fs::absolute(requested, ec);
  if (!ec && fs::exists(out, ec)) {
    if (!fs::is_directory(out, ec) || !fs::is_empty(out, ec)) {
      error = "--out " + requested + " must be a new or empty folder";
      return "";
    }
    return out.lexically_normal().string();
  }
  fs::create_directories(out, ec);
  if (ec) {
    error = "cannot create " + requested + ": " + ec.message();
    return "";
  }
  return out.lexically_normal().string();
}

// "007-full.xlsx": the submission's place in the batch and its file name, cut down to
// characters that cannot leave the folder or confuse a shell.
std::string FolderName(size_t index, size_t count, const std::string& submission) {
  std::string digits = std::to_string(count);
  std::string number = std::to_string(index + 1);
  number.insert(0, digits.size() - number.size(), '0');
  std::string name;
  for (char c : fs::path(submission).filename().string()) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '.' || c == '_' || c == '-';
    name += plain ? c : '_';
  }
  if (name.empty() || name == "." || name == "..") name = "submission";
  return number + "-" + name;
}

GradeOutcome FromWorker(const std::string& submission, const WorkerEnd& end) {
  GradeOutcome outcome;
  if (end.completed && GradeOutcomeFromJson(end.output, outcome)) return outcome;
  outcome = GradeOutcome();
  outcome.submission = submission;
  outcome.error = end.completed ? "the worker process's answer could not be read" : end.failure;
  return outcome;
}

void PrintText(const GradeOutcome& outcome) {
  std::printf("=== %s\n", outcome.submission.c_str());
  if (!outcome.answerFile.empty()) std::printf("answer file: %s\n", outcome.answerFile.c_str());
  if (outcome.error) {
    std::printf("error: %s\n\n", outcome.error->c_str());
    return;
  }
  std::fputs(outcome.report.c_str(), stdout);
  if (!outcome.report.empty() && outcome.report.back() != '\n') std::fputc('\n', stdout);
  std::printf("score: %d\n\n", *outcome.score);
}

void PrintTrace(const GradeOutcome& outcome) {
  std::istringstream lines(outcome.trace);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty())
      std::fprintf(stderr, "tabrix grade: %s: %s\n", outcome.submission.c_str(), line.c_str());
  }
}

// Keeps the outcomes and prints them in submission order as soon as every earlier one is in.
class OrderedPrinter {
 public:
  OrderedPrinter(size_t count, bool json) : outcomes_(count), json_(json) {}

  void Add(size_t index, GradeOutcome outcome) {
    outcomes_[index] = std::move(outcome);
    while (next_ < outcomes_.size() && outcomes_[next_]) {
      const GradeOutcome& o = *outcomes_[next_++];
      PrintTrace(o);
      if (json_)
        std::printf("%s\n", GradeOutcomeToJson(o).c_str());
      else
        PrintText(o);
      if (!o.Succeeded()) ++failures_;
    }
    std::fflush(stdout);
  }
  size_t Failures() const { return failures_; }

 private:
  std::vector<std::optional<GradeOutcome>> outcomes_;
  bool json_;
  size_t next_ = 0;
  size_t failures_ = 0;
};

// Writes grade.json; a submission whose outcome cannot be kept fails with the reason.
void SaveOutcome(const std::string& folder, GradeOutcome& outcome) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::string why =
      WriteFileWhole(fs::path(folder) / "grade.json", GradeOutcomeToJson(outcome, true) + "\n");
  if (why.empty()) return;
  outcome.score.reset();
  outcome.records.clear();
  outcome.report.clear();
  outcome.error = outcome.error ? *outcome.error + "; " + why : why;
}

// False, with a message, when standard output could not take everything printed on it.
bool StdoutWritten() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  std::fprintf(stderr, "tabrix grade: the results could not all be written to standard output\n");
  return false;
}

}  // namespace

int RunGrade(const std::vector<std::string>& args) {
  GradeOptions options;
  std::string error;
  if (!ParseGradeOptions(args, options, error)) return UsageError(error);
  // The workers inherit the choice.
  if (!options.spreadsheet.empty()) setenv(kSpreadsheetChoiceVariable, options.spreadsheet.c_str(), 1);
  const std::string out = PrepareOutFolder(options.out, error);
  if (out.empty()) return UsageError(error);
  if (options.out.empty())
    std::fprintf(stderr, "tabrix grade: operation folders in %s\n", out.c_str());

  const size_t count = options.submissions.size();
  std::vector<GradeJob> jobs;
  for (size_t i = 0; i < count; ++i) {
    jobs.push_back({options.question, options.submissions[i],
                    (fs::path(out) / FolderName(i, count, options.submissions[i])).string()});
  }
  OrderedPrinter printer(count, options.json);
  ProgressBar progress(count, count > 1 && ProgressBar::StderrIsTerminal());
  size_t finished = 0;
  auto finish = [&](size_t i, GradeOutcome outcome) {
    SaveOutcome(jobs[i].folder, outcome);
    progress.Clear();
    printer.Add(i, std::move(outcome));
    progress.Show(++finished);
  };
  progress.Show(0);
  // Even a single submission is graded in a worker: only there can its time and memory be
  // limited and a crash be reported as its error.
  const WorkerLimits limits{options.timeoutSeconds, options.memoryMegabytes};
  RunInWorkerProcesses(
      count, EffectiveJobs(options),
      [&](size_t i) { return GradeOutcomeToJson(GradeSubmission(jobs[i]), true); },
      [&](size_t i, const WorkerEnd& end) { finish(i, FromWorker(jobs[i].submission, end)); },
      limits);
  progress.Clear();
  const bool printed = StdoutWritten();
  if (printer.Failures() != 0) {
    std::fprintf(stderr, "tabrix grade: %zu of %zu submissions could not be graded\n",
                 printer.Failures(), count);
    return 1;
  }
  return printed ? 0 : 1;
}
