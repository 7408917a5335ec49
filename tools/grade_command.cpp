// Ties the grade command together: the question checked once, the batch collected, one worker
// process per submission within its limits in a work folder of the run's own (a submission
// graded alone is graded here, within the same limits), the results kept under --out, printed
// in the order of the batch whatever order they finish in, and the CSV table and HTML pages
// written at the end.
#include "tools/grade_command.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "platform/com/server_choice.h"
#include "tools/grade_csv.h"
#include "tools/grade_files.h"
#include "tools/grade_html.h"
#include "tools/grade_in_process.h"
#include "tools/grade_input_check.h"
#include "tools/grade_job.h"
#include "tools/grade_json.h"
#include "tools/grade_options.h"
#include "tools/grade_progress.h"
#include "tools/grade_submissions.h"
#include "tools/grade_workers.h"
#include "tools/utf8_escape.h"

namespace fs = std::filesystem;

namespace {

int UsageError(const std::string& error) {
  std::fprintf(stderr, "tabrix grade: %s\nRun 'tabrix grade --help' for usage.\n", error.c_str());
  return 2;
}

// The folder the results are kept in: DIR must be new or empty, or (resuming) a folder.
// "" with the reason in error when it cannot be had.
std::string PrepareOutFolder(const std::string& requested, bool resume, std::string& error) {
  std::error_code ec;
  fs::path out = fs::absolute(requested, ec);
  if (!ec && fs::exists(out, ec)) {
    const bool usable = fs::is_directory(out, ec) && (resume || fs::is_empty(out, ec));
    if (!usable) {
      error = resume ? "--out " + requested + " is not a folder"
                     : "--out " + requested +
                           " must be a new or empty folder (--resume goes on with a batch in it)";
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

// The run's own work folder under TMPDIR (the module's working files of every submission),
// removed with everything in it when the run ends.
class RunFolder {
 public:
  RunFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tabrix-grade-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = fs::absolute(pattern).lexically_normal();
  }
  ~RunFolder() { Remove(); }
  void Remove() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
    path_.clear();
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// The signal that asked the run to end; 0 while none did.
volatile sig_atomic_t gStopSignal = 0;

void OnStopSignal(int signo) { gStopSignal = signo; }

// SIGINT, SIGTERM and SIGHUP stop the run instead of ending it on the spot, so that the
// workers are killed and the work folder removed first. No SA_RESTART: a wait returns.
void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (int signo : {SIGINT, SIGTERM, SIGHUP}) sigaction(signo, &action, nullptr);
}

// Ends the process by the signal that stopped the run, as it would have without the handler.
[[noreturn]] void EndBySignal(int signo, bool resumable) {
  std::fprintf(stderr, "tabrix grade: stopped by signal %d%s\n", signo,
               resumable ? "; --resume goes on with the batch" : "");
  signal(signo, SIG_DFL);
  raise(signo);
  _exit(128 + signo);
}

// "007-full.xlsx": the submission's place in the batch and its file name. Characters that
// could leave the folder or confuse a shell become '_'; letters beyond ASCII (a valid UTF-8
// name) are kept as they are.
std::string FolderName(size_t index, size_t count, const std::string& submission) {
  std::string digits = std::to_string(count);
  std::string number = std::to_string(index + 1);
  number.insert(0, digits.size() - number.size(), '0');
  const std::string file = fs::path(submission).filename().string();
  const bool utf8 = EscapeInvalidUtf8(file) == file;
  std::string name;
  for (char c : file) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '.' || c == '_' || c == '-' || (utf8 && static_cast<unsigned char>(c) >= 0x80);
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

// The outcome as printed on standard output: a JSON line or a block of text.
std::string OutcomeText(const GradeOutcome& outcome, bool json) {
  if (json) return GradeOutcomeToJson(outcome) + "\n";
  std::string text = "=== " + outcome.submission + "\n";
  if (!outcome.answerFile.empty()) text += "answer file: " + outcome.answerFile + "\n";
  if (outcome.error) return text + "error: " + *outcome.error + "\n\n";
  text += outcome.report;
  if (!outcome.report.empty() && outcome.report.back() != '\n') text += '\n';
  return text + "score: " + std::to_string(*outcome.score) + "\n\n";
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
      std::fputs(OutcomeText(o, json_).c_str(), stdout);
      if (!o.Succeeded()) ++failures_;
    }
    std::fflush(stdout);
  }
  size_t Failures() const { return failures_; }
  // Every outcome, in batch order; valid once all are in.
  std::vector<GradeOutcome> All() const {
    std::vector<GradeOutcome> all;
    for (const auto& o : outcomes_) all.push_back(o ? *o : GradeOutcome());
    return all;
  }

 private:
  std::vector<std::optional<GradeOutcome>> outcomes_;
  bool json_;
  size_t next_ = 0;
  size_t failures_ = 0;
};

// Writes grade.json, last of the kept files; a submission whose outcome cannot be kept fails
// with the reason.
void SaveOutcome(const std::string& folder, GradeOutcome& outcome) {
  if (folder.empty()) return;
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::string why =
      WriteFileWhole(fs::path(folder) / "grade.json", GradeOutcomeToJson(outcome) + "\n");
  if (why.empty()) return;
  outcome.score.reset();
  outcome.records.clear();
  outcome.report.clear();
  outcome.error = outcome.error ? *outcome.error + "; " + why : why;
}

std::string FailureSummary(size_t failures, size_t count) {
  return "tabrix grade: " + std::to_string(failures) + " of " + std::to_string(count) +
         " submissions could not be graded\n";
}

// What a single submission graded in this process leaves should the grading end the process:
// its error line and, under --out, its grade.json, as a failed worker's would be; its folder,
// the run's work folder, is removed.
LastWords EndedAlone(const GradeJob& job, bool json, const std::string& failure) {
  const GradeOutcome outcome = FromWorker(job.submission, WorkerEnd{false, "", failure});
  std::string file;
  if (!job.keep.empty()) {
    std::error_code ec;
    fs::create_directories(job.keep, ec);
    file = (fs::path(job.keep) / "grade.json").string();
  }
  return LastWords{file, GradeOutcomeToJson(outcome) + "\n", OutcomeText(outcome, json),
                   FailureSummary(1, 1), job.folder};
}

// False, with a message, when standard output could not take everything printed on it.
bool StdoutWritten() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  std::fprintf(stderr, "tabrix grade: the results could not all be written to standard output\n");
  return false;
}

// The outcome an earlier run kept in folder for submission, when it is complete: grade.json
// there was written last, and a submission that failed is graded again.
std::optional<GradeOutcome> KeptOutcome(const std::string& folder, const std::string& submission) {
  std::ifstream in(fs::path(folder) / "grade.json", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  GradeOutcome kept;
  if (!GradeOutcomeFromJson(text, kept) || !kept.Succeeded() ||
      kept.submission != EscapeInvalidUtf8(submission)) {
    return std::nullopt;
  }
  kept.submission = submission;
  return kept;
}

// Writes the CSV table and the HTML pages; false (with a message) for any that failed.
bool WriteTables(const GradeOptions& options, const std::vector<uint32_t>& codes,
                 const std::vector<GradeOutcome>& outcomes, const std::vector<std::string>& names) {
  bool ok = true;
  auto write = [&](const fs::path& path, const std::string& text) {
    const std::string why = WriteFileWhole(path, text);
    if (why.empty()) return;
    std::fprintf(stderr, "tabrix grade: %s\n", why.c_str());
    ok = false;
  };
  if (!options.csv.empty()) write(options.csv, GradeCsv(codes, outcomes));
  if (options.report.empty()) return ok;
  std::error_code ec;
  fs::create_directories(options.report, ec);
  if (ec) {
    std::fprintf(stderr, "tabrix grade: cannot create %s: %s\n", options.report.c_str(),
                 ec.message().c_str());
    return false;
  }
  std::vector<std::string> pages;
  for (size_t i = 0; i < outcomes.size(); ++i) {
    pages.push_back(names[i] + ".html");
    write(fs::path(options.report) / pages.back(), SubmissionPage(options.question, outcomes[i]));
  }
  write(fs::path(options.report) / "index.html", IndexPage(options.question, outcomes, pages));
  return ok;
}

}  // namespace

int RunGrade(const std::vector<std::string>& args) {
  GradeOptions options;
  if (!ParseGradeOptions(args, options)) return 2;
  // The workers inherit the choice.
  if (!options.spreadsheet.empty()) setenv(kSpreadsheetChoiceVariable, options.spreadsheet.c_str(), 1);
  std::vector<uint32_t> codes;
  const std::string unusable = UnusableQuestion(options.question, codes);
  if (!unusable.empty()) {
    std::fprintf(stderr, "tabrix grade: %s\n", unusable.c_str());
    return 2;
  }
  // A table or report that could not be written is refused now, not after the whole batch.
  if (!options.csv.empty()) {
    const std::string why = UnwritableFile(options.csv);
    if (!why.empty()) return UsageError("--csv " + options.csv + ": " + why);
  }
  if (!options.report.empty()) {
    std::error_code ec;
    fs::create_directories(options.report, ec);
    if (ec || !fs::is_directory(options.report, ec))
      return UsageError("--report " + options.report + ": the folder cannot be created");
  }
  std::vector<std::string> submissions;
  std::string error;
  if (!CollectSubmissions(options.submissions, options.filesFrom, submissions, error))
    return UsageError(error);
  if (submissions.empty()) return UsageError("no workbook found among the submissions");
  std::string out;
  if (!options.out.empty()) {
    out = PrepareOutFolder(options.out, options.resume, error);
    if (out.empty()) return UsageError(error);
  }
  CatchStopSignals();
  RunFolder work;
  if (work.Path().empty()) {
    std::fprintf(stderr, "tabrix grade: cannot create a work folder in $TMPDIR\n");
    return 1;
  }

  const size_t count = submissions.size();
  std::vector<GradeJob> jobs;
  std::vector<std::string> names;
  for (size_t i = 0; i < count; ++i) {
    names.push_back(FolderName(i, count, submissions[i]));
    // A lone submission has the run's folder to itself.
    const fs::path folder = count == 1 ? work.Path() : work.Path() / names[i];
    jobs.push_back({options.question, submissions[i], folder.string(),
                    out.empty() ? "" : (fs::path(out) / names[i]).string()});
  }
  OrderedPrinter printer(count, options.json);
  std::vector<size_t> pending;
  for (size_t i = 0; i < count; ++i) {
    std::optional<GradeOutcome> kept;
    if (options.resume) kept = KeptOutcome(jobs[i].keep, submissions[i]);
    if (kept) {
      printer.Add(i, std::move(*kept));
      continue;
    }
    // What an interrupted run left of this submission is not a result.
    std::error_code ec;
    if (!jobs[i].keep.empty()) fs::remove_all(jobs[i].keep, ec);
    pending.push_back(i);
  }
  ProgressBar progress(pending.size(), pending.size() > 1 && ProgressBar::StderrIsTerminal());
  size_t finished = 0;
  auto finish = [&](size_t i, GradeOutcome outcome) {
    std::error_code ec;
    fs::remove_all(jobs[i].folder, ec);
    SaveOutcome(jobs[i].keep, outcome);
    progress.Clear();
    printer.Add(i, std::move(outcome));
    progress.Show(++finished);
  };
  progress.Show(0);
  const WorkerLimits limits{options.timeoutSeconds, options.memoryMegabytes};
  auto grade = [&](size_t k) { return GradeOutcomeToJson(GradeSubmission(jobs[pending[k]]), true); };
  if (count == 1 && pending.size() == 1) {
    // Alone, a submission is graded here: a worker would only add its start to the time. Its
    // outcome stays in this process, so it does not go through the text a worker hands over.
    std::optional<GradeOutcome> alone;
    const WorkerEnd end = RunInThisProcess(
        [&] {
          alone = GradeOutcomeAsRead(GradeSubmission(jobs[0]));
          return std::string();
        },
        limits,
        [&](const std::string& failure) { return EndedAlone(jobs[0], options.json, failure); });
    finish(0, end.completed && alone ? std::move(*alone) : FromWorker(jobs[0].submission, end));
  } else {
    RunInWorkerProcesses(
        pending.size(), EffectiveJobs(options, pending.size()), grade,
        [&](size_t k, const WorkerEnd& end) {
          finish(pending[k], FromWorker(jobs[pending[k]].submission, end));
        },
        limits, [] { return gStopSignal != 0; });
  }
  progress.Clear();
  if (gStopSignal != 0) {
    work.Remove();
    EndBySignal(gStopSignal, !out.empty());
  }
  const bool printed = StdoutWritten();
  const bool tables = WriteTables(options, codes, printer.All(), names);
  if (printer.Failures() != 0) {
    std::fputs(FailureSummary(printer.Failures(), count).c_str(), stderr);
    return 1;
  }
  return printed && tables ? 0 : 1;
}
