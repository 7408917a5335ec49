// The workspace of `tabrix author`: one embedded spreadsheet instance and the module's
// question workspace in a private work folder, driven as the authoring window drives them.
// The teacher's work is played from files: the starting workbook is opened under its own
// name and snapshotted, then its content is replaced by the model answer (what the workbook
// looks like after the teacher's operations), and each operation runs the real capture with
// its target as the selection and its answer given to the dialog the capture asks.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OptTopic/Tabrix/ExcelConnection.h"
#include "OptTopic/Tabrix/Operation.h"
#include "OptTopic/Tabrix/OptCatalog.h"
#include "platform/mfc/rich_edit_ctrl.h"
#include "tools/author_operation.h"

// Raised with a message for the user (UTF-8) when a step cannot be done.
struct AuthorFailure {
  std::string why;
};

// What one capture did.
struct CaptureReport {
  bool stored = false;
  DWORD code = 0;            // the stored code
  std::string text;          // the stored description (UTF-8)
  std::string unchanged;     // the warning about requested sub-items that showed no change
  std::string message;       // the refusal, when nothing was stored
  std::string trace;         // trace lines the module wrote
};

class AuthorSession {
 public:
  // Makes the work folder (under TMPDIR) and points the module's temporary folder and
  // settings into it; connects the spreadsheet.
  AuthorSession();
  ~AuthorSession();
  AuthorSession(const AuthorSession&) = delete;
  AuthorSession& operator=(const AuthorSession&) = delete;

  // A new question from start (opened under its own file name, snapshotted) and model (the
  // teacher's workbook after the operations). With opening, the snapshot waits for the
  // workbook-open operation, which Capture then records first.
  void StartNew(const std::string& start, const std::string& model, bool opening);
  // An existing question file for editing; model, when given, replaces the model answer.
  void StartEdit(const std::string& question, const std::optional<std::string>& model);
  // Removes operation index (0-based) as the list's delete does.
  void Drop(int index);
  CaptureReport Capture(const OpRequest& request);
  // Saves the question with weights (one per operation) to out, with description (the one
  // of the edited question when empty); the module's refusal is raised as a failure.
  void Save(const std::vector<int>& weights, const std::string& description, bool descriptionIsRtf,
            const std::string& out);

  COperation& Workspace() { return op_; }
  const COptCatalog& Catalog() const { return catalog_; }
  // The weights the question file holds, for an edited question.
  std::vector<int> StoredWeights() const;

 private:
  void OpenTeacherBook(const std::string& linuxPath);
  void ReplaceTeacherBook(const std::string& model);
  void Select(const OpRequest& request);
  std::string Drain();  // the module's trace output since the last call

  std::unique_ptr<class WorkFolder> work_;  // made first: the workspace reads TMPDIR
  std::string folder_;        // the work folder
  std::string teacherBook_;   // the teacher's workbook, Linux path
  std::string startCopy_;     // the starting workbook's copy under its own name
  std::string modelPath_;     // what replaces the teacher's workbook after the snapshot
  bool snapshotPending_ = false;
  CRichEditCtrl description_;  // the question's description
  std::vector<std::pair<COLORREF, std::string>> hints_;
  std::unique_ptr<class StdoutCapture> stdout_;
  COptCatalog catalog_;
  CExcelConnection excel_;
  COperation op_;
};
