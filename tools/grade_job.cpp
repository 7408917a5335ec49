// The steps of one grading job: checks of the inputs, the answering run's layout, the
// submission in the candidate's place, the final grading and the readings of the answer file.
// The answer file is graded in the operation folder, beside the candidate's folder work/ and
// the module's temporary folder; what a person wants of it is copied into the keep folder once
// it is graded.
#include "tools/grade_job.h"


#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "OptTopic/ComFile/OptNames.h"
#include "OptTopic/ComFile/OptScore.h"
#include "OptTopic/Tabrix/ExcelApp.h"
#include "OptTopic/Tabrix/ExcelConnection.h"
#include "OptTopic/Tabrix/Operation.h"
#include "OptTopic/Tabrix/OptCatalog.h"
#include "platform/com/dispatch_exception.h"
#include "platform/excel/object_model/registration.h"
#include "platform/excel/object_model/unread_copies.h"
#include "platform/win/paths.h"
#include "platform/win/text.h"
#include "tools/grade_files.h"
#include "tools/grade_input_check.h"
#include "tools/grade_stdout_capture.h"
#include "tools/memory_folder.h"

namespace fs = std::filesystem;

namespace {

// Thrown by the steps below with the text of the outcome's error.
struct JobFailure {
  std::string why;
};

std::string Module(const fs::path& path) { return LinuxToModulePath(path.string()); }

void CheckInput(const std::string& what, const std::string& path) {
  std::string why = UnreadableFile(path);
  if (!why.empty()) throw JobFailure{what + " " + path + ": " + why};
}

constexpr char kCandidateFolder[] = "work";
constexpr char kModuleTemporaryFolder[] = "@#$%&";  // what the module makes in its TMPDIR

// Where the answer file is graded: in the job's folder, or under unfinished/ when its name is
// that of one of the folders beside it. It keeps the question's file name, from which the
// module names the result workbook.
fs::path AnswerFile(const fs::path& folder, const fs::path& name) {
  const bool taken = name == kCandidateFolder || name == kModuleTemporaryFolder;
  return taken ? folder / "unfinished" / name : folder / name;
}

void MakeFolders(const fs::path& folder, const fs::path& answer) {
  std::error_code ec;
  for (const fs::path& sub : {folder / kCandidateFolder, answer.parent_path()}) {
    fs::create_directories(sub, ec);
    if (ec) throw JobFailure{"cannot create " + sub.string() + ": " + ec.message()};
  }
}

// The first trace line of the final grading itself: it says that grading could not get its
// workbooks or write its results. Lines of single comparisons are part of normal grading.
std::string EndTestFailure(const std::string& trace) {
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("EndTest", 0) == 0) return line;
  }
  return "";
}

// The spreadsheet session of the job: the connection and the workspace that drives it.
class Run {
 public:
  Run() {
    op_.SetExcel(&excel_);
    op_.SetCatalog(&catalog_);
    excel_.SetCloseAll([this] { op_.CloseAll(); });
    // As with OptOpened clear: StartTest only lays the workbook out, and the "candidate" (the
    // grader) opens it in the spreadsheet, so the starting workbook is never loaded in vain.
    op_.m_bOptOpened = false;
  }
  ~Run() {
    try {
      if (excel_.m_bConnected) excel_.ReleaseExcel(excel_.m_hMainWnd, FALSE);
    } catch (const CDispatchException&) {
      // The instance ends with the process anyway.
    }
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  void Grade(const fs::path& answer, const fs::path& work, const std::string& submission) {
    if (!excel_.ConnectExcel())
      throw JobFailure{"the spreadsheet application could not be started"};
    if (!op_.StartTest(Module(answer).c_str(), Module(work).c_str(), nullptr)) {
      throw JobFailure{"the question's starting workbook could not be laid out"};
    }
    std::string book;
    if (!ModuleToLinuxPath(static_cast<const char*>(op_.m_strAnswerBook), &book)) {
      throw JobFailure{"the candidate's workbook path cannot be mapped"};
    }
    std::error_code ec;
    fs::copy_file(submission, book, fs::copy_options::overwrite_existing, ec);
    if (ec) throw JobFailure{"cannot copy submission " + submission + ": " + ec.message()};
    // The candidate finishes with the workbook open; EndTest grades the active workbook.
    OpenSubmission(submission);
    op_.EndTest();
  }

  COperation& Workspace() { return op_; }

 private:
  // Opens the candidate's copy as OpenObject would, but keeps the object model's reason.
  void OpenSubmission(const std::string& submission) {
    try {
      Workbooks books = Application(excel_.m_App).GetWorkbooks();
      Workbook book = books.Open(op_.m_strAnswerBook, VARIANT::I4(0));
      if (book.IsEmpty()) throw CDispatchException(E_FAIL, "no workbook was opened");
    } catch (const CDispatchException& e) {
      throw JobFailure{"submission " + submission +
                       " is not a workbook the spreadsheet can open: " + e.ToString()};
    }
  }

  COptCatalog catalog_;
  CExcelConnection excel_;
  COperation op_;
};

void ReadResults(COperation& op, const fs::path& answer, GradeOutcome& outcome) {
  const std::string path = Module(answer);
  OptHeader header;
  std::vector<OptRecord> records;
  if (!COptData::ReadRecordTable(path.c_str(), header, records)) {
    throw JobFailure{"the answer file " + answer.string() + " cannot be read back"};
  }
  // The module does not report a failed write of the result bits; the file must hold them.
  bool written = records.size() == static_cast<size_t>(op.m_nCount);
  for (size_t i = 0; written && i < records.size(); ++i)
    written = records[i].dwResult == op.m_Records[i].dwResult;
  if (!written) {
    throw JobFailure{"the result bits could not be written to the answer file " + answer.string()};
  }
  for (const OptRecord& r : records) {
    outcome.records.push_back({r.dwCode, r.dwWeight, r.dwResult, OptRecordScore(r)});
  }
  outcome.score = op.GetScore(path.c_str());
  outcome.report = GbkToUtf8(static_cast<const char*>(op.GetStuInfo(path.c_str())));
}

// Copies from to a file of the same name in folder, through a temporary name there, so that
// it appears only once complete (folder may be on another file system than from).
fs::path KeepCopy(const fs::path& from, const fs::path& folder, const std::string& name) {
  const fs::path final = folder / name;
  const fs::path partial = folder / (name + ".part");
  std::error_code ec;
  fs::copy_file(from, partial, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::rename(partial, final, ec);
  if (ec) {
    fs::remove(partial);
    throw JobFailure{"cannot keep " + final.string() + ": " + ec.message()};
  }
  return final;
}

// The graded answer file, the result workbook (named as the module names it) and the report
// text go into the keep folder; only then is the answer file named in the outcome.
void KeepResults(const GradeJob& job, const fs::path& answer, GradeOutcome& outcome) {
  if (job.keep.empty()) return;
  const fs::path keep(job.keep);
  std::error_code ec;
  fs::create_directories(keep, ec);
  if (ec) throw JobFailure{"cannot create " + keep.string() + ": " + ec.message()};
  const std::string name = answer.filename().string();
  const fs::path result = fs::path(job.folder) / kModuleTemporaryFolder / (name + ".xls");
  if (fs::exists(result, ec)) KeepCopy(result, keep, name + ".xls");
  const std::string why = WriteFileWhole(keep / "report.txt", outcome.report);
  if (!why.empty()) throw JobFailure{why};
  outcome.answerFile = KeepCopy(answer, keep, name).string();
}

void GradeInProcess(const GradeJob& job, GradeOutcome& outcome, std::string& trace) {
  CheckInput("question file", job.question);
  CheckInput("submission", job.submission);
  const fs::path folder(job.folder);
  const fs::path answer = AnswerFile(folder, fs::path(job.question).filename());
  MakeFolders(folder, answer);
  std::error_code ec;
  fs::copy_file(job.question, answer, fs::copy_options::overwrite_existing, ec);
  if (ec) throw JobFailure{"cannot copy question file " + job.question + ": " + ec.message()};
  {
    OptHeader header;
    std::vector<OptRecord> records;
    if (!COptData::ReadRecordTable(Module(answer).c_str(), header, records)) {
      throw JobFailure{"question file " + job.question + " is not a valid question file"};
    }
    if (header.dwAnswerSize == 0) {
      throw JobFailure{"question file " + job.question +
                       " carries no model answer to grade against"};
    }
  }
  // Before the store in force moves to the job's own: a chosen spreadsheet is found in the
  // caller's.
  tabrix::excel::om::RegisterExcelApplication();
  // The module's temporary folder goes straight into the job's folder, and the job's registry
  // store, which nothing reads after the job, is kept in memory.
  setenv("TMPDIR", folder.c_str(), 1);
  const fs::path registry = folder / "registry";
  setenv("TABRIX_REGISTRY_ROOT", registry.c_str(), 1);
  ScopedMemoryFolder registryInMemory(registry.string());

  StdoutCapture capture;
  // The result workbook is read only to be kept: without a keep folder it is not written.
  tabrix::excel::om::UnreadCopiesScope unreadResult(job.keep.empty());
  Run run;
  try {
    run.Grade(answer, folder / kCandidateFolder, job.submission);
  } catch (...) {
    trace = GbkToUtf8(capture.Take());
    throw;
  }
  trace = GbkToUtf8(capture.Take());
  if (!capture.Failure().empty()) {
    throw JobFailure{"the module's trace lines could not be collected (" + capture.Failure() +
                     "), so a failed grading cannot be told from a good one"};
  }
  std::string failure = EndTestFailure(trace);
  if (!failure.empty()) {
    throw JobFailure{
        "grading failed (the submission, the model answer or the answer file could not "
        "be used): " +
        failure};
  }
  ReadResults(run.Workspace(), answer, outcome);
  KeepResults(job, answer, outcome);
}

}  // namespace

GradeOutcome GradeSubmission(const GradeJob& job) {
  GradeOutcome outcome;
  outcome.submission = job.submission;
  try {
    GradeInProcess(job, outcome, outcome.trace);
  } catch (const JobFailure& failure) {
    outcome.error = failure.why;
  } catch (const CDispatchException& e) {
    outcome.error = "spreadsheet error: " + e.ToString();
  } catch (const std::exception& e) {
    outcome.error = std::string("unexpected failure: ") + e.what();
  }
  if (outcome.error) {
    outcome.score.reset();
    outcome.records.clear();
    outcome.report.clear();
  }
  return outcome;
}
