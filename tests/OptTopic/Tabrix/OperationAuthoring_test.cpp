// Authoring question files in a live instance of the embedded spreadsheet application, on
// workbooks saved by a real spreadsheet application: the starting snapshot, the refusals of a
// save in their order, a saved question read back whole, and a question file opened again for
// editing and saved back under its own name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "LiveGrading_test.h"
#include "platform/mfc/list_ctrl.h"
#include "platform/mfc/rich_edit_ctrl.h"
#include "platform/win/message.h"
#include "platform/win/message_beep.h"
#include "platform/win/window.h"
#include "platform/win/window_styles.h"

namespace {

constexpr DWORD kFontStyle = 0x07000002;  // cell font: style (bold in font_bold.xlsx)
constexpr DWORD kFontSize = 0x07000004;   // cell font: size (the same in base and font_bold)
constexpr const char* kDescription = "把A1:B2设为粗体。";

// Binary mode keeps the bytes as they are for exact comparison. A file that cannot be opened reads
// as an empty string.
std::string FileBytes(const std::string& linuxPath) {
  std::ifstream in(linuxPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Fixture(const std::string& name) {
  return FileBytes(TestDataPath("workbooks/" + name + ".xlsx"));
}

// What the notify window received with WM_OPTNOTIFY: wParam and the name lParam points at.
struct Notified {
  WPARAM wParam;
  std::string name;
};
// Global because a window procedure has no test object to write to. The Authoring constructor
// empties it, so it holds the messages of the latest run only.
std::vector<Notified> g_notified;

LRESULT NotifyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_OPTNOTIFY) {
    // The name is copied while the message is handled, because lParam is a bare pointer into the
    // sender's memory.
    g_notified.push_back({wParam, reinterpret_cast<const char*>(lParam)});
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

constexpr const char* kNotifyClass = "AuthoringTestNotify";

// The control hands over the RTF in pieces. The cookie carries the address of the string, each
// call appends its piece and reports the whole count as taken, and a return of 0 asks for the next
// one. The lambda captures nothing, as it must to become a plain function pointer.
std::string StreamOutRtf(CRichEditCtrl& control) {
  std::string rtf;
  EDITSTREAM stream{};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&rtf);
  stream.pfnCallback = [](DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) -> DWORD {
    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<char*>(buffer), count);
    *done = count;
    return 0;
  };
  control.StreamOut(SF_RTF, stream);
  return rtf;
}

// One authoring run: a live instance, a workspace with its folders in scratch folders, the
// authoring window's list and description, its message line and its notify window.
class Authoring {
 public:
  // Work files, questions and descriptions go to three separate scratch folders, so a test can
  // tell by the folder what a save has written. The message line is replaced by a sink that
  // collects colour and text in hints_.
  Authoring() {
    op().m_strTempDir = temp_.Module();
    op().m_strQuestionDir = questions_.Module();
    op().m_strDescDir = descs_.Module();
    op().SetHintSink([this](COLORREF color, const CString& text) {
      hints_.emplace_back(color, std::string(text));
    });
    // The column order matters: weights are in column 0 and operation texts in column 1, both here
    // and when a question is loaded for editing.
    list_.InsertColumn(0, "分数");
    list_.InsertColumn(1, "操作");
    description_.SetWindowText(kDescription);
    WNDCLASSA wc{};
    wc.lpfnWndProc = NotifyProc;
    wc.lpszClassName = kNotifyClass;
    RegisterClassA(&wc);
    window_ = CreateWindowExA(0, kNotifyClass, "notify", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr);
    op().m_hNotifyWnd = window_;
    // Messages and beeps are recorded globally, so what an earlier run left must go before this
    // one starts.
    g_notified.clear();
    ClearRecordedBeeps();
  }
  ~Authoring() {
    // The snapshot is released while the live instance still exists. teacher_ is declared after
    // excel_ and so is destroyed before it as well. The window goes before its class, since a
    // class with an open window cannot be unregistered.
    op().m_Target.ReleaseDispatch();
    DestroyWindow(window_);
    UnregisterClassA(kNotifyClass, nullptr);
  }

  COperation& op() { return excel_.op(); }

  // The teacher's workbook: a copy of a fixture under name, open and active.
  Workbook OpenTeacherBook(const std::string& fixture, const std::string& name) {
    // Tests change and save the workbook, so they work on a copy and the fixture stays as it is.
    std::filesystem::copy_file(TestDataPath("workbooks/" + fixture + ".xlsx"), books_.Linux(name),
                               std::filesystem::copy_options::overwrite_existing);
    COleDispatchDriver book;
    EXPECT_TRUE(op().OpenObject(book, books_.Module(name), TRUE, 0)) << name;
    return Workbook(book);
  }
  // A new question on base.xlsx whose A1:B2 the teacher then makes bold.
  void StartBoldQuestion() {
    // The order makes the question: PrepareOpt takes the snapshot while A1:B2 is still plain, and
    // the bold comes afterwards. With the two swapped the snapshot would be bold already, and a
    // save would refuse the operation as done beforehand.
    teacher_ = OpenTeacherBook("base", "teacher.xlsx");
    ASSERT_TRUE(op().PrepareOpt());
    SetBold(true);
  }
  void SetBold(bool bold) {
    RangeOf(teacher_, "Sheet1", "A1:B2").GetFont().SetProperty("Bold", VARIANT::Bool(bold));
  }
  // Records an operation on Sheet1 A1:B2 of the teacher's workbook and shows its row.
  void AddOperation(DWORD code, const std::string& text, const char* weight) {
    const AreaListHeader header = MakeAreaListHeader(1, "teacher.xlsx", "Sheet1");
    // A1:B2 as bounds counted from 1, running from 1 to 2 both ways.
    const CellArea area{1, 2, 1, 2};
    ASSERT_TRUE(op().AddOperation(code, text.c_str(), &header, &area));
    // The weight is put only in the list row, not in the record; the save reads it from there.
    // Rows must therefore stand in the same order as the records, which appending both together
    // ensures.
    const int row = list_.InsertItem(list_.GetItemCount(), weight);
    list_.SetItemText(row, 1, text.c_str());
  }
  // Saves with notification, keeping the trace lines.
  BOOL Save() {
    // Google Test allows one capture of stdout at a time, so Save must not be called inside
    // another one. The text is kept in trace_ for the failure messages.
    testing::internal::CaptureStdout();
    const BOOL saved = op().SaveTQ(description_, list_, TRUE);
    trace_ = testing::internal::GetCapturedStdout();
    return saved;
  }
  // The files of a folder, by name.
  static std::vector<std::string> Files(const ScratchFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Linux()))
      names.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no set order, so they are sorted to be comparable.
    std::sort(names.begin(), names.end());
    return names;
  }

  LiveSpreadsheet excel_;
  ScratchFolder temp_;
  ScratchFolder questions_;
  ScratchFolder descs_;
  ScratchFolder books_;
  Workbook teacher_;
  CListCtrl list_;
  CRichEditCtrl description_;
  std::vector<std::pair<COLORREF, std::string>> hints_;
  std::string trace_;
  HWND window_ = nullptr;
};

CString FullNameOf(const COleDispatchDriver& book) { return Workbook(book).GetFullName(); }

bool WindowsVisible(const COleDispatchDriver& book) {
  return Workbook(book).GetWindows().GetItem(1).GetProperty("Visible").GetBool();
}

// The form expected is 32 upper-case hexadecimal digits, without braces or hyphens.
bool IsGuidName(const std::string& name) {
  return name.size() == 32 && name.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

// A question file loaded into a workspace of its own, as the next run would load it.
struct Loaded {
  // Import needs no spreadsheet instance: the workspace here is a bare COperation that shares
  // nothing with the one that saved the file.
  explicit Loaded(const CString& path) { ok = question.ImportFile(path); }
  std::string Attachment(int i) const {
    // The size is passed because an attachment has a zero byte after its name, where a plain C
    // string would end.
    return std::string(reinterpret_cast<const char*>(question.m_pAttachData[i]),
                       question.m_Attach[i].dwSize);
  }
  COperation question;
  BOOL ok = FALSE;
};

TEST(AuthoringTest, PrepareOptTakesTheStartingSnapshotOnlyForANewQuestion) {
  struct Case {
    const char* name;
    const char* book;  // the teacher's workbook
    int records;
    BOOL editing;
    int mode;
    const char* snapshot;  // the snapshot taken, or null when none is
  } cases[] = {
      {"the first operation of a question", "teacher.xlsx", 0, FALSE, 0, "OrvTarget20030221.xlsx"},
      {"a template keeps its extension", "plan.xlt", 0, FALSE, 1, "OrvTarget20030221.xlt"},
      {"operations recorded", "teacher.xlsx", 1, FALSE, 1, nullptr},
      {"an operation being edited", "teacher.xlsx", 0, TRUE, 1, nullptr},
      {"records left by an answering run", "teacher.xlsx", 1, FALSE, 2, "OrvTarget20030221.xlsx"},
  };
  // With mode 0 or 1, no records and no edit, a new question starts. A record or an edit under
  // mode 1 means that one is under way, and the snapshot must not be replaced. Mode 2 starts
  // afresh even with a record: in the last case m_nCount falls from 1 to 0 and m_nMode becomes 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Authoring run;
    COperation& op = run.op();
    const Workbook teacher = run.OpenTeacherBook("base", c.book);
    op.m_nCount = c.records;
    op.m_bEditing = c.editing;
    op.m_nMode = c.mode;

    EXPECT_TRUE(op.PrepareOpt());
    // Having nothing to do counts as success, so PrepareOpt returns true here too and leaves
    // count, mode and work folder alone.
    if (c.snapshot == nullptr) {
      EXPECT_EQ(op.m_Target.m_lpDispatch, nullptr);
      EXPECT_EQ(op.m_nCount, c.records);
      EXPECT_EQ(op.m_nMode, c.mode);
      EXPECT_TRUE(Authoring::Files(run.temp_).empty());
      continue;
    }
    EXPECT_EQ(op.m_nMode, 1);
    EXPECT_EQ(op.m_nCount, 0);
    // The snapshot has a fixed name and takes only its extension from the teacher's workbook, so
    // plan.xlt is copied to OrvTarget20030221.xlt. The copy is the same byte for byte.
    EXPECT_EQ(run.temp_.Read(c.snapshot), run.books_.Read(c.book));
    ASSERT_NE(op.m_Target.m_lpDispatch, nullptr);
    EXPECT_EQ(std::string(FullNameOf(op.m_Target)), std::string(run.temp_.Module(c.snapshot)));
    EXPECT_FALSE(WindowsVisible(op.m_Target)) << "the snapshot is held hidden";
    // Opening the snapshot must not take the focus: the teacher goes on working in the active
    // workbook, so that has to be the original again.
    COleDispatchDriver active;
    ASSERT_TRUE(op.GetActiveObject(active));
    EXPECT_EQ(std::string(FullNameOf(active)), std::string(teacher.GetFullName()));
  }
}

// The next question's snapshot replaces the last one, also when the last one was closed behind
// the workspace's back: the spreadsheet refuses to close it again, which is reported once, and
// the workbook is let go so that the next try succeeds.
TEST(AuthoringTest, ANewSnapshotReplacesTheLastOne) {
  Authoring run;
  COperation& op = run.op();
  run.StartBoldQuestion();
  // Closed without saving and without telling the workspace, which still holds its pointer.
  Workbook(op.m_Target).Close(VARIANT::Bool(false));
  testing::internal::CaptureStdout();
  EXPECT_FALSE(op.PrepareOpt());
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "PrepareOpt (00000219 : OptTopic/Tabrix/Operation)\n");
  EXPECT_EQ(op.m_Target.m_lpDispatch, nullptr);
  ASSERT_TRUE(op.PrepareOpt());
  ASSERT_NE(op.m_Target.m_lpDispatch, nullptr);
  // The bold was set after the first snapshot, so finding it here proves that a second one was
  // taken from the workbook's present state.
  const VARIANT bold = RangeOf(Workbook(op.m_Target), "Sheet1", "A1").GetFont().GetBold();
  EXPECT_TRUE(bold.GetBool()) << "the snapshot shows the workbook as it is now";
  Workbooks books = Application(op.GetExcel()->m_App).GetWorkbooks();
  EXPECT_EQ(books.GetCount(), 2) << "the teacher's workbook and one snapshot";
}

TEST(AuthoringTest, SaveTQRefusesInOrderAndWritesNothing) {
  const std::string longText(100, 'x');
  // One single-byte letter puts the double-byte characters at odd offsets. The limit of 96 bytes
  // would then fall inside the 48th of them, so the cut comes after 1 + 47 * 2 = 95 bytes. The
  // plain text of 100 letters above is cut at exactly 96.
  const std::string longGbk = "A" + [] {
    std::string s;
    for (int i = 0; i < 50; ++i) s += "粗";
    return s;
  }();
  // The early cases break later rules too: the one being edited also has an empty description, a
  // second operation that already passes and weights of 90, yet shows the editing message alone.
  // The table thus fixes the order of the checks and not just their wording.
  struct Case {
    const char* name;
    BOOL editing;
    bool operations;
    bool description;
    std::string second;  // text of a second operation that already passes, or "" for none
    // A case without operations leaves both pointers null; they are read only when rows are added.
    const char* weights[2];
    int attachments;
    std::string message;
  } cases[] = {
      {"editing comes first",
       TRUE,
       true,
       false,
       "字号",
       {"40", "50"},
       0,
       "保存试题之前请先退出试题编辑!"},
      {"no operations", FALSE, false, false, "", {}, 0, "试题为空不能保存，请先向试题中添加操作!"},
      {"an empty description",
       FALSE,
       true,
       false,
       "字号",
       {"40", "50"},
       0,
       "试题描述不能为空，请输入试题描述!"},
      {"an operation already done on the starting workbook",
       FALSE,
       true,
       true,
       "字号",
       {"40", "50"},
       0,
       "第2项操作{字号}已被改动过,即使学生不答题也可得分，请修改!"},
      {"a long text is shown cut at 96 bytes",
       FALSE,
       true,
       true,
       longText,
       {"40", "60"},
       0,
       "第2项操作{" + longText.substr(0, 96) + "...}已被改动过,即使学生不答题也可得分，请修改!"},
      {"a cut never splits a double-byte character",
       FALSE,
       true,
       true,
       longGbk,
       {"40", "60"},
       0,
       "第2项操作{" + longGbk.substr(0, 95) + "...}已被改动过,即使学生不答题也可得分，请修改!"},
      {"weights of 90", FALSE, true, true, "", {"40", "50"}, 0, "总权重不等于100"},
      {"an empty weight counts as 0", FALSE, true, true, "", {"", "90"}, 0, "总权重不等于100"},
      {"the attachment table is full",
       FALSE,
       true,
       true,
       "",
       {"40", "60"},
       OPT_MAX_ATTACHMENTS,
       "试题的附件已满，不能保存试题!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Authoring run;
    COperation& op = run.op();
    run.StartBoldQuestion();
    if (c.operations) {
      run.AddOperation(kFontStyle, "粗体", c.weights[0]);
      if (c.second.empty()) {
        run.AddOperation(kFontStyle, "粗体", c.weights[1]);
      } else {
        // The size is the same in the starting workbook as in the teacher's, so this operation is
        // fulfilled before a student does anything. The bold operations are not, which is why the
        // message names the second item.
        run.AddOperation(kFontSize, c.second, c.weights[1]);
      }
    }
    if (!c.description) run.description_.SetWindowText("");
    // Set only after StartBoldQuestion, because PrepareOpt takes no snapshot while an operation is
    // being edited.
    op.m_bEditing = c.editing;
    op.m_nAttachCount = c.attachments;
    const int count = op.m_nCount;
    // Beeps made while setting up are dropped, so that the one counted below belongs to the
    // refusal.
    ClearRecordedBeeps();

    EXPECT_FALSE(run.Save());
    ASSERT_EQ(run.hints_.size(), 1u);
    EXPECT_EQ(run.hints_[0].first, OPT_HINT_RED);
    EXPECT_EQ(run.hints_[0].second, c.message);
    EXPECT_EQ(GetRecordedBeeps().size(), 1u);
    EXPECT_EQ(op.m_nCount, count);
    EXPECT_EQ(op.m_nAttachCount, c.attachments);
    EXPECT_TRUE(Authoring::Files(run.questions_).empty());
    EXPECT_TRUE(Authoring::Files(run.descs_).empty());
    EXPECT_TRUE(g_notified.empty());
    // The count was raised with no data blocks behind it, so it is put back before the workspace
    // is destroyed.
    op.m_nAttachCount = 0;
  }
}

TEST(AuthoringTest, ASavedQuestionReadsBackWhole) {
  struct Case {
    const char* name;
    const char* weights[2];
    // The weights expected in the file: the text of the row as a number, with an empty one stored
    // as 0. The sum must still be 100, hence 0 and 100.
    DWORD stored[2];
    int mode;                // the run mode at the save
    const char* descFolder;  // a description folder that is yet to be made, or null
  } cases[] = {
      {"weights 40 and 60", {"40", "60"}, {40, 60}, 1, nullptr},
      {"an empty weight and 100, a new description folder", {"", "100"}, {0, 100}, 1, "new"},
      {"a question outside any run still gets a name of its own",
       {"50", "50"},
       {50, 50},
       0,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Authoring run;
    COperation& op = run.op();
    run.StartBoldQuestion();
    run.AddOperation(kFontStyle, "粗体", c.weights[0]);
    run.AddOperation(kFontStyle, "再次粗体", c.weights[1]);
    // PrepareOpt has set the mode to 1, so another mode can be put in only now. The save must
    // still make a new name and leave the mode at 1.
    op.m_nMode = c.mode;
    const std::string descPrefix = c.descFolder ? std::string(c.descFolder) + "/" : "";
    if (c.descFolder) op.m_strDescDir = run.descs_.Module(c.descFolder) + "\\";
    // Copied before the save, because a successful save empties the workspace and the payload
    // could not be compared afterwards.
    const std::vector<BYTE> payload(op.m_pPayload[0],
                                    op.m_pPayload[0] + op.m_Records[0].dwPayloadSize);

    ASSERT_TRUE(run.Save()) << run.trace_;
    EXPECT_EQ(op.m_nCount, 0);
    EXPECT_EQ(op.m_nMode, 1);
    ASSERT_EQ(g_notified.size(), 1u);
    // The top byte is 1 for a question saved under a new name and 2 for one opened for editing and
    // saved back, as a later test shows. The lower part is 258 in both.
    EXPECT_EQ(g_notified[0].wParam, (WPARAM{1} << 24) | 258);
    const std::string name = g_notified[0].name;
    EXPECT_TRUE(IsGuidName(name)) << name;
    EXPECT_EQ(std::string(COperation::SavedQuestionName()), name);

    // rfind with position 0 tests only the start of the text, so this asks whether the file begins
    // as RTF.
    EXPECT_EQ(run.descs_.Read(descPrefix + name + ".rtf").rfind("{\\rtf", 0), 0u);
    Loaded loaded(run.questions_.Module(name + ".dat"));
    ASSERT_TRUE(loaded.ok);
    const COperation& q = loaded.question;
    ASSERT_EQ(q.m_nCount, 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(q.m_Records[i].dwCode, kFontStyle);
      EXPECT_EQ(q.m_Records[i].dwWeight, c.stored[i]);
      EXPECT_EQ(q.m_Records[i].dwResult, 0u);
    }
    EXPECT_STREQ(q.m_Records[1].szText, "再次粗体");
    ASSERT_EQ(q.m_Records[0].dwPayloadSize, payload.size());
    EXPECT_EQ(std::memcmp(q.m_pPayload[0], payload.data(), payload.size()), 0);
    ASSERT_EQ(q.m_nAttachCount, 1);
    EXPECT_EQ(q.m_Attach[0].dwType, OPT_ATTACH_WORKBOOK);
    // An attached workbook is its name, a zero byte and then the file. The length 13 takes in the
    // 12 characters of the name and the literal's own terminator. The name is the teacher's, but
    // the bytes are those of the snapshot.
    EXPECT_EQ(loaded.Attachment(0),
              std::string("teacher.xlsx", 13) + run.temp_.Read("OrvTarget20030221.xlsx"));

    CRichEditCtrl shown;
    // The description comes out of the question file itself, not from the .rtf saved separately.
    loaded.question.LoadDescription(shown, TRUE);
    EXPECT_EQ(shown.GetWindowText(), kDescription);
    ASSERT_TRUE(loaded.question.MakeAnswerFile(run.books_.Module("model.xlsx")));
    // The save leaves its copy of the teacher's finished workbook in the work folder, and the
    // model answer in the question must equal it. Unlike the attached starting workbook it has the
    // bold, which is checked below at the far corner of the area.
    EXPECT_EQ(run.books_.Read("model.xlsx"), run.temp_.Read("OrvAns20030304.xlsx"));
    COleDispatchDriver model;
    ASSERT_TRUE(op.OpenObject(model, run.books_.Module("model.xlsx"), FALSE, 0));
    EXPECT_TRUE(RangeOf(Workbook(model), "Sheet1", "B2").GetFont().GetBold().GetBool());
  }
}

TEST(AuthoringTest, EachNewQuestionGetsANameOfItsOwn) {
  Authoring run;
  COperation& op = run.op();
  run.StartBoldQuestion();
  run.AddOperation(kFontStyle, "粗体", "100");
  ASSERT_TRUE(run.Save()) << run.trace_;
  // Rows pair with records by position, so the row of the saved question has to go before the next
  // one adds its own.
  run.list_.DeleteAllItems();

  // The save left no records, so this takes a new snapshot, and that one is bold. Taking the bold
  // away afterwards is then a real change, and the operation does not count as done beforehand.
  ASSERT_TRUE(op.PrepareOpt());
  run.SetBold(false);
  run.AddOperation(kFontStyle, "取消粗体", "100");
  ASSERT_TRUE(run.Save()) << run.trace_;

  ASSERT_EQ(g_notified.size(), 2u);
  EXPECT_EQ(g_notified[1].wParam, (WPARAM{1} << 24) | 258);
  EXPECT_NE(g_notified[0].name, g_notified[1].name);
  // The names are generated and may sort either way, while Files sorts; min and max put the
  // expected pair in the same order.
  EXPECT_EQ(Authoring::Files(run.questions_),
            (std::vector<std::string>{std::min(g_notified[0].name, g_notified[1].name) + ".dat",
                                      std::max(g_notified[0].name, g_notified[1].name) + ".dat"}));
  Loaded second(run.questions_.Module(g_notified[1].name + ".dat"));
  ASSERT_TRUE(second.ok);
  EXPECT_EQ(second.question.m_nCount, 1);
  EXPECT_EQ(second.question.m_nAttachCount, 1);
}

// A save that fails after the checks writes no question file and keeps the workspace as it was,
// so that the save can be tried again and then carries the starting workbook once.
TEST(AuthoringTest, AFailedSaveCanBeTriedAgain) {
  struct Case {
    const char* name;
    bool questionFolder;  // which folder cannot be made: the question or the description folder
    const char* trace;
  } cases[] = {
      {"question folder", true,
       "保存文件失败，无法建立新文件 (00000526 : OptTopic/ComFile/OptData)\n"},
      {"description folder", false, "SaveTQ (00000150 : OptTopic/Tabrix/Operation)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Authoring run;
    COperation& op = run.op();
    run.StartBoldQuestion();
    run.AddOperation(kFontStyle, "粗体", "100");
    run.books_.Write("file", "a file where a folder should be");
    // A reference, so the assignments below change the workspace's own folder. The good value is
    // copied first.
    CString& folder = c.questionFolder ? op.m_strQuestionDir : op.m_strDescDir;
    const CString good = folder;
    // A folder cannot be made below an ordinary file, so the failure does not depend on access
    // rights.
    folder = run.books_.Module("file") + "\\sub\\";

    EXPECT_FALSE(run.Save());
    EXPECT_NE(run.trace_.find(c.trace), std::string::npos) << run.trace_;
    EXPECT_TRUE(Authoring::Files(run.questions_).empty());
    // A failure of this kind goes to the trace only; the message line is for refusals the teacher
    // can act on.
    EXPECT_TRUE(run.hints_.empty());
    EXPECT_TRUE(g_notified.empty());
    EXPECT_EQ(op.m_nCount, 1);
    // The starting workbook must not stay attached after the failure, or the second try would
    // carry it twice.
    EXPECT_EQ(op.m_nAttachCount, 0);

    folder = good;
    ASSERT_TRUE(run.Save()) << run.trace_;
    ASSERT_EQ(g_notified.size(), 1u);
    Loaded loaded(run.questions_.Module(g_notified[0].name + ".dat"));
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.question.m_nAttachCount, 1);
  }
}

// A question file as a teacher saved it: one operation making Sheet1 A1:B2 bold, the starting
// workbook base.xlsx attached under startName, the model answer font_bold.xlsx (none when
// withModel is false) and a description.
void WriteQuestionFile(const ScratchFolder& folder, const std::string& startName, bool withModel) {
  // Builds the file from a bare workspace, without a spreadsheet instance. The weight is written
  // straight into the record because there is no list to read it from.
  COperation author;
  const AreaListHeader header = MakeAreaListHeader(1, startName.c_str(), "Sheet1");
  const CellArea area{1, 2, 1, 2};
  ASSERT_TRUE(author.AddOperation(kFontStyle, "粗体", &header, &area));
  author.m_Records[0].dwWeight = 100;
  // The same layout a save produces: name, zero byte, file contents.
  const std::string block = startName + std::string(1, '\0') + Fixture("base");
  author.m_Attach[0] = OptAttachment{OPT_ATTACH_WORKBOOK, 0, static_cast<DWORD>(block.size())};
  author.m_pAttachData[0] = new BYTE[block.size()];
  std::memcpy(author.m_pAttachData[0], block.data(), block.size());
  author.m_nAttachCount = 1;
  CRichEditCtrl description;
  description.SetWindowText(kDescription);
  folder.Write("q.rtf", StreamOutRtf(description));
  folder.Write("model.xlsx", withModel ? Fixture("font_bold") : "");
  author.m_strQuestionDir = folder.Module();
  ASSERT_TRUE(author.SaveDatFile(folder.Module("q.dat"),
                                 withModel ? folder.Module("model.xlsx") : "",
                                 folder.Module("q.rtf")));
}

TEST(AuthoringTest, AQuestionFileOpensForEditingAndSavesBackUnderItsOwnName) {
  Authoring run;
  COperation& op = run.op();
  ScratchFolder folder;
  WriteQuestionFile(folder, "plan.xlt", true);
  // With the separate description gone, the text shown must come from the question file, and
  // finding q.rtf again later proves that the save wrote it.
  std::filesystem::remove(folder.Linux("q.rtf"));
  op.m_strDescDir = ".\\";

  op.m_bEditing = TRUE;  // left by an edit in an earlier run: no part of this question
  ASSERT_TRUE(op.EditQuestion(folder.Module("q.dat"), run.list_, run.description_));
  EXPECT_FALSE(op.m_bEditing);
  // Mode 3 lasts until the save, which then keeps the name q and sets the mode back to 1.
  EXPECT_EQ(op.m_nMode, 3);
  EXPECT_EQ(std::string(op.m_strQuestionDir), std::string(folder.Module()));
  EXPECT_EQ(std::string(op.m_strDescDir), std::string(folder.Module()));
  ASSERT_EQ(run.list_.GetItemCount(), 1);
  EXPECT_EQ(std::string(run.list_.GetItemText(0, 0)), "100");
  EXPECT_EQ(std::string(run.list_.GetItemText(0, 1)), "粗体");
  EXPECT_EQ(run.list_.GetItemData(0), kFontStyle);
  EXPECT_EQ(run.description_.GetWindowText(), kDescription);
  EXPECT_EQ(std::string(op.m_strTargetName), "OrvTarget20030221.xlt");
  // Two workbooks come out of one question file: the attached starting one becomes the hidden
  // snapshot under the fixed name, and the model answer takes the attachment's own name and is
  // opened for the teacher. Both keep the .xlt extension.
  EXPECT_EQ(run.temp_.Read("OrvTarget20030221.xlt"), Fixture("base"));
  EXPECT_EQ(run.temp_.Read("plan.xlt"), Fixture("font_bold"))
      << "the model answer, by its own name";
  EXPECT_EQ(std::string(op.m_strSourceBook), std::string(run.temp_.Module("plan.xlt")));
  EXPECT_EQ(op.m_nAttachCount, 0) << "attached afresh at the save";
  COleDispatchDriver active;
  ASSERT_TRUE(op.GetActiveObject(active));
  EXPECT_EQ(std::string(FullNameOf(active)), std::string(run.temp_.Module("plan.xlt")));
  EXPECT_TRUE(WindowsVisible(active));
  ASSERT_NE(op.m_Target.m_lpDispatch, nullptr);
  EXPECT_EQ(std::string(FullNameOf(op.m_Target)),
            std::string(run.temp_.Module("OrvTarget20030221.xlt")));
  EXPECT_FALSE(WindowsVisible(op.m_Target));

  // Saved back under its own name, with the description beside it.
  ASSERT_TRUE(run.Save()) << run.trace_;
  ASSERT_EQ(g_notified.size(), 1u);
  EXPECT_EQ(g_notified[0].wParam, (WPARAM{2} << 24) | 258);
  EXPECT_EQ(g_notified[0].name, "q");
  EXPECT_EQ(op.m_nMode, 1);
  EXPECT_TRUE(folder.Exists("q.rtf"));
  Loaded loaded(folder.Module("q.dat"));
  ASSERT_TRUE(loaded.ok);
  EXPECT_EQ(loaded.question.m_nCount, 1);
  ASSERT_EQ(loaded.question.m_nAttachCount, 1);
  // Nine is the 8 characters of plan.xlt and the zero byte. The starting workbook comes through
  // the edit unchanged.
  EXPECT_EQ(loaded.Attachment(0), std::string("plan.xlt", 9) + Fixture("base"));

  // The next question of the run gets a new name.
  run.list_.DeleteAllItems();
  ASSERT_TRUE(op.PrepareOpt());
  // active still refers to the opened model answer, now the teacher's workbook. The snapshot just
  // taken from it is bold, so removing the bold gives the operation something to record.
  RangeOf(Workbook(active), "Sheet1", "A1:B2").GetFont().SetProperty("Bold", VARIANT::Bool(false));
  run.AddOperation(kFontStyle, "取消粗体", "100");
  ASSERT_TRUE(run.Save()) << run.trace_;
  ASSERT_EQ(g_notified.size(), 2u);
  EXPECT_EQ(g_notified[1].wParam, (WPARAM{1} << 24) | 258);
  EXPECT_TRUE(IsGuidName(g_notified[1].name));
  // The question folder set by the edit stays in force, so the new question lands beside the old
  // one.
  EXPECT_TRUE(folder.Exists(g_notified[1].name + ".dat"));
}

TEST(AuthoringTest, AQuestionFileThatCannotBeEditedIsRefused) {
  struct Case {
    const char* name;
    bool exists;
    bool withModel;
  } cases[] = {
      {"no such file", false, true},
      {"no model answer, a stale workbook of that name in the work folder", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Authoring run;
    ScratchFolder folder;
    if (c.exists) WriteQuestionFile(folder, "plan.xlsx", c.withModel);
    // This workbook has the name the model answer would be unpacked to. Opening it would look like
    // success with the wrong contents, so the refusal must come before anything is opened.
    run.temp_.Write("plan.xlsx", Fixture("font_bold"));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(run.op().EditQuestion(folder.Module("q.dat"), run.list_, run.description_));
    testing::internal::GetCapturedStdout();
    COleDispatchDriver active;
    // The instance is new and has no workbook, so an active one could only come from EditQuestion.
    EXPECT_FALSE(run.op().GetActiveObject(active)) << "nothing is opened";
  }
}

}  // namespace
