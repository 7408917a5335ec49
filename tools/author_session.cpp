// The steps of an authoring session without a window.
#include "tools/author_session.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "OptTopic/Tabrix/ExcelApp.h"
#include "platform/com/dispatch_exception.h"
#include "platform/excel/object_model/registration.h"
#include "platform/mfc/list_ctrl.h"
#include "platform/mfc/rich_edit_ctrl.h"
#include "platform/win/paths.h"
#include "platform/win/text.h"
#include "platform/win/user.h"
#include "tools/grade_stdout_capture.h"
#include "tools/work_folder.h"

namespace fs = std::filesystem;

namespace {

// Plays a teacher's session from files: workbooks and question files are copied into a private
// work folder, opened through the module's own workspace, and operations are captured against
// them. A session is started once with StartNew or StartEdit, then takes Drop and Capture calls,
// and Save writes the result out. Paths and texts are Linux paths and UTF-8 on the caller's side
// but module paths and GBK on the module's, so they are converted at each crossing. The module
// answers through coloured hints and trace output, which are gathered and turned into a
// CaptureReport or an AuthorFailure.
std::string Module(const fs::path& path) { return LinuxToModulePath(fs::absolute(path).string()); }
std::string Utf8(const CString& gbk) { return GbkToUtf8(gbk.str()); }
CString Gbk(const std::string& utf8) { return CString(Utf8ToGbk(utf8)); }

// Tests a user's file up front, so that the message names the path as typed and not a copy in the
// work folder. The error_code overload makes a missing path return false instead of throwing,
// directories are refused as not regular, and the trial opening catches missing read permission.
void CheckReadable(const std::string& what, const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) throw AuthorFailure{what + " " + path + " is not a file that can be read"};
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AuthorFailure{what + " " + path + " cannot be read"};
}

// Overwriting is required: ReplaceTeacherBook copies the model answer onto a path where the
// starting workbook already lies.
void CopyFile(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) throw AuthorFailure{"cannot copy " + from + " to " + to + ": " + ec.message()};
}

// Answers the dialogs of one capture with the operation's answer; anything else it is asked
// is a question nobody expected.
class AnsweringUser : public IUser {
 public:
  explicit AnsweringUser(std::optional<std::string> answer) : answer_(std::move(answer)) {}
  int AskMessageBox(HWND, const std::string& text, const std::string&, UINT) override {
    throw CUnexpectedPrompt("message box: " + GbkToUtf8(text));
  }
  std::optional<std::string> AskFileName(const FILEDIALOGREQUEST&) override { return Take("a file name"); }
  std::optional<std::string> AskText(const INPUTREQUEST& request) override {
    return Take("an answer to '" + GbkToUtf8(request.strPrompt) + "'");
  }
  std::optional<FONTCHOICE> AskFont(const FONTREQUEST&) override { throw CUnexpectedPrompt("font dialog"); }
  std::optional<OBJECTCHOICE> AskObject(const OBJECTREQUEST&) override { throw CUnexpectedPrompt("object dialog"); }
  UINT AskMenuChoice(const POPUPMENUREQUEST&) override { throw CUnexpectedPrompt("popup menu"); }

 private:
  // Hands out the answer once. With no answer, or when the same capture asks a second time, it
  // throws, so one value cannot serve two different questions.
  std::optional<std::string> Take(const std::string& what) {
    if (!answer_) throw AuthorFailure{"this operation asks for " + what + ": give it after the target as #ANSWER"};
    std::optional<std::string> answer = answer_;
    answer_.reset();
    return answer;
  }
  std::optional<std::string> answer_;
};

// Stream callback for StreamIn; the cookie must be the address of an open ifstream. At the end of
// the file gcount is 0, and reporting zero bytes with a return of 0 is how a stream ends normally.
DWORD ReadStream(DWORD_PTR cookie, BYTE* buffer, LONG size, LONG* done) {
  auto* in = reinterpret_cast<std::ifstream*>(cookie);
  in->read(reinterpret_cast<char*>(buffer), size);
  *done = static_cast<LONG>(in->gcount());
  return 0;
}

// Replaces what the control holds. For rich text, description is a path to read; otherwise it is
// the text itself, converted to GBK for the control.
void LoadDescription(CRichEditCtrl& control, const std::string& description, bool isRtf) {
  if (!isRtf) {
    control.SetWindowText(Utf8ToGbk(description).c_str());
    return;
  }
  CheckReadable("description", description);
  std::ifstream in(description, std::ios::binary);
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&in), 0, ReadStream};
  control.StreamIn(SF_RTF, stream);
  if (stream.dwError != 0) throw AuthorFailure{"description " + description + " cannot be read"};
}

// The work folder with the author's own sub-folders.
std::string MakeWorkFolder(const WorkFolder& work) {
  for (const char* sub : {"book", "question"}) fs::create_directories(fs::path(work.Path()) / sub);
  return work.Path();
}

// The spreadsheet is registered first: a chosen one is found in the caller's registry store,
// which the work folder's own replaces.
std::unique_ptr<WorkFolder> RegisterThenMakeWorkFolder() {
  tabrix::excel::om::RegisterExcelApplication();
  return std::make_unique<WorkFolder>("author");
}

}  // namespace

// Members are built in the order the class declares them, whatever this list says: the work folder
// and the output capture exist before the catalogue, connection and workspace are constructed.
// Moving the declarations would change that. The callbacks set below hold this, so the session
// must stay where it was made.
AuthorSession::AuthorSession()
    : work_(RegisterThenMakeWorkFolder()),
      folder_(MakeWorkFolder(*work_)),
      stdout_(std::make_unique<StdoutCapture>()) {
  op_.SetCatalog(&catalog_);
  op_.SetExcel(&excel_);
  excel_.SetCloseAll([this] { op_.CloseAll(); });
  op_.SetHintSink([this](COLORREF colour, const CString& text) { hints_.push_back({colour, Utf8(text)}); });
  // The trailing backslash matters: Save forms the file's path by appending the question name and
  // ".dat" directly to this folder.
  op_.m_strQuestionDir = Gbk(Module(fs::path(folder_) / "question") + "\\");
  op_.m_strDescDir = op_.m_strQuestionDir;
  if (!excel_.ConnectExcel()) throw AuthorFailure{"the spreadsheet application could not be started"};
}

// The target workbook is let go before the connection that serves it. Dispatch errors are
// swallowed because an exception leaving a destructor would end the program. The output capture is
// dropped here explicitly, before the remaining members are destroyed.
AuthorSession::~AuthorSession() {
  try {
    op_.m_Target.ReleaseDispatch();
    if (excel_.m_bConnected) excel_.ReleaseExcel(excel_.m_hMainWnd, FALSE);
  } catch (const CDispatchException&) {
    // The instance ends with the process anyway.
  }
  stdout_.reset();
}

std::string AuthorSession::Drain() { return stdout_->Take(); }

void AuthorSession::OpenTeacherBook(const std::string& linuxPath) {
  COleDispatchDriver book;
  if (!op_.OpenObject(book, Gbk(Module(linuxPath)), TRUE, 0)) {
    throw AuthorFailure{"the spreadsheet cannot open " + linuxPath + ": " + Drain()};
  }
  // Captures and the sheet search work on whatever GetActiveObject returns, so the opened workbook
  // is made the active one.
  Workbook(book).Activate();
}

// The teacher's workbook takes the model answer's content under its own name.
void AuthorSession::ReplaceTeacherBook(const std::string& model) {
  COleDispatchDriver active;
  if (op_.GetActiveObject(active)) Workbook(active).Close(VARIANT::Bool(false));
  // The reference is dropped after closing without saving and before the file is overwritten, so
  // the copy does not go under a workbook still held open.
  active.ReleaseDispatch();
  CopyFile(model, teacherBook_);
  try {
    OpenTeacherBook(teacherBook_);
  } catch (const AuthorFailure&) {
    // OpenTeacherBook would name the copy in the work folder; the failure is raised again with the
    // path the user gave.
    throw AuthorFailure{"the spreadsheet cannot open the model answer " + model};
  }
}

void AuthorSession::StartNew(const std::string& start, const std::string& model, bool opening) {
  CheckReadable("starting workbook", start);
  CheckReadable("model answer", model);
  // Keeps the file name and changes the folder: /data/Q1.xlsx becomes book/Q1.xlsx in the work
  // folder, so operations see the workbook under its real name.
  teacherBook_ = (fs::path(folder_) / "book" / fs::path(start).filename()).string();
  CopyFile(start, teacherBook_);
  startCopy_ = teacherBook_;
  modelPath_ = model;
  if (opening) {
    snapshotPending_ = true;  // the open operation opens the workbook and takes the snapshot
    return;
  }
  OpenTeacherBook(teacherBook_);
  // The snapshot must come before the replacement; taken afterwards, it would hold the model
  // answer and no operation would show a change.
  if (!op_.PrepareOpt()) throw AuthorFailure{"the starting snapshot could not be taken: " + Drain()};
  ReplaceTeacherBook(model);
}

// Works on a copy in the question folder, so the given file stays as it was. The teacher's
// workbook path is read back from the workbook that editing opened, which lets a new model answer
// take its place under the same name.
void AuthorSession::StartEdit(const std::string& question, const std::optional<std::string>& model) {
  CheckReadable("question file", question);
  if (model) CheckReadable("model answer", *model);
  const std::string copy = (fs::path(folder_) / "question" / fs::path(question).filename()).string();
  CopyFile(question, copy);
  CListCtrl list;
  list.InsertColumn(0, "分数");
  list.InsertColumn(1, "操作");
  if (!op_.EditQuestion(Gbk(Module(copy)), list, description_)) {
    throw AuthorFailure{"question file " + question + " cannot be opened for editing " + Drain()};
  }
  COleDispatchDriver active;
  if (!op_.GetActiveObject(active)) throw AuthorFailure{"the question's model answer did not open"};
  std::string path;
  ModuleToLinuxPath(static_cast<const char*>(Workbook(active).GetFullName()), &path);
  teacherBook_ = path;
  if (model) ReplaceTeacherBook(*model);
}

// One weight per operation in record order, the same order in which Save expects them.
std::vector<int> AuthorSession::StoredWeights() const {
  std::vector<int> weights;
  for (int i = 0; i < op_.GetCount(); ++i) weights.push_back(static_cast<int>(op_.m_Records[i].dwWeight));
  return weights;
}

// The index is checked against the current count, so after an earlier drop it refers to the list
// as it then stands. The message adds 1 to match the numbers typed on the command line.
void AuthorSession::Drop(int index) {
  if (index < 0 || index >= op_.GetCount() || !op_.DeleteOperation(index)) {
    throw AuthorFailure{"--drop " + std::to_string(index + 1) + ": the question has no such operation"};
  }
}

// Makes the target the live selection, as a capture reads it. Targets without a sheet, or with the
// name "Workbook", leave the selection alone.
void AuthorSession::Select(const OpRequest& request) {
  if (request.sheet.empty() || request.sheet == "Workbook") return;
  COleDispatchDriver active;
  if (!op_.GetActiveObject(active)) throw AuthorFailure{"no workbook is open"};
  Worksheet sheet;
  if (!op_.SearchSheet(active, Gbk(request.sheet), sheet)) {
    throw AuthorFailure{"'" + request.text + "': the model answer has no sheet '" + request.sheet + "'"};
  }
  // A sheet to hide or show is named to the dialog; hidden sheets cannot be activated.
  if ((request.code >> 24) == 20) return;
  try {
    sheet.InvokeMethod("Activate");
    // Category 3 and targets without an address need the active sheet and no cell range.
    if (request.address.empty() || (request.code >> 24) == 3) return;
    Range range = sheet.GetRange(XlText(Gbk(request.address)));
    range.InvokeMethod("Select");
  } catch (const CDispatchException&) {
    throw AuthorFailure{"'" + request.text + "': '" + request.address + "' is not a cell address on " + request.sheet};
  }
}

// Runs one operation and reports the outcome; an ordinary refusal comes back in the message with
// stored false, while an unusable target or a missing answer is thrown. Hints and trace output are
// emptied first so that the report holds nothing from an earlier operation.
CaptureReport AuthorSession::Capture(const OpRequest& request) {
  hints_.clear();
  Drain();
  std::optional<std::string> answer = request.answer;
  const DWORD category = request.code >> 24;
  if (category == 20 && !answer) answer = request.sheet;
  // Opening must refer to the starting workbook's copy inside the work folder, so this path
  // replaces any answer given.
  if (category == 1 && (request.code & 0x1) != 0) answer = Module(startCopy_);
  // Must follow the default for category 20: the sheet name set there is still UTF-8 and is
  // converted here together with typed answers.
  if (answer && category >= 18) answer = Utf8ToGbk(*answer);
  if (answer && category == 1 && (request.code & 0x2) != 0) answer = Utf8ToGbk(*answer);
  // While the snapshot is pending no workbook has been opened yet, so there is nothing to select
  // in.
  if (!snapshotPending_) Select(request);
  CaptureReport report;
  if (!op_.CheckAddOpt(request.code)) {
    report.message = hints_.empty() ? "refused" : hints_.back().second;
    return report;
  }
  const int before = op_.GetCount();
  DWORD code = request.code;
  {
    // The inner block limits the answering user to this one capture; its scope ends before the
    // hints are read.
    AnsweringUser user(answer);
    CScopedUser scoped(user);
    op_.CaptureOperation(code);
  }
  report.trace = Drain();
  for (const auto& [colour, text] : hints_) {
    if (colour == OPT_HINT_DARK_RED) report.unchanged = text;
    if (colour == OPT_HINT_RED) report.message = text;
  }
  // Success is judged by the record count growing. Code and text are then read from the new last
  // record, since the stored code can hold fewer sub-items than were requested.
  report.stored = op_.GetCount() > before;
  if (report.stored) {
    const OptRecord& record = op_.m_Records[op_.GetCount() - 1];
    report.code = record.dwCode;
    report.text = GbkToUtf8(record.szText);
  } else if (report.message.empty()) {
    report.message = report.trace.empty() ? "nothing was stored" : report.trace;
  }
  // Completes what StartNew postponed. If the opening operation was not stored, the flag stays set
  // and the model answer is not brought in.
  if (snapshotPending_ && report.stored) {
    snapshotPending_ = false;
    ReplaceTeacherBook(modelPath_);
  }
  return report;
}

// Needs at least one weight per operation, in record order; at() throws when the list is too
// short. An empty description leaves the loaded one of an edited question in place.
void AuthorSession::Save(const std::vector<int>& weights, const std::string& description, bool isRtf,
                         const std::string& out) {
  if (!description.empty()) LoadDescription(description_, description, isRtf);
  CListCtrl list;
  list.InsertColumn(0, "分数");
  list.InsertColumn(1, "操作");
  for (int i = 0; i < op_.GetCount(); ++i) {
    const int row = list.InsertItem(i, std::to_string(weights.at(static_cast<size_t>(i))).c_str());
    // Row i carries the weight in column 0 and the record's own GBK text in column 1, the layout
    // StartEdit sets up as well.
    list.SetItemText(row, 1, op_.m_Records[i].szText);
  }
  hints_.clear();
  Drain();
  if (!op_.SaveTQ(description_, list, FALSE)) {
    const std::string trace = Drain();
    throw AuthorFailure{hints_.empty() ? "the question could not be saved " + trace : hints_.back().second};
  }
  std::string saved;
  ModuleToLinuxPath(static_cast<const char*>(op_.m_strQuestionDir + op_.m_strQuestionName + ".dat"), &saved);
  std::error_code ec;
  // The module saves into the work folder, and the result is copied to the requested path only
  // after that succeeded, so a refused save leaves an existing output file untouched.
  fs::copy_file(saved, out, fs::copy_options::overwrite_existing, ec);
  if (ec) throw AuthorFailure{"cannot write " + out + ": " + ec.message()};
}
