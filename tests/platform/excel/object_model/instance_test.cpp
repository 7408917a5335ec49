// The instance as a program: its main window of class "XLMAIN", visibility, workbook windows
// and activation, Quit, closing the main window, terminating "excel.exe", the Escape key on a
// pending edit, a popup that WM_CLOSE dismisses, and saving and closing workbooks.
#include <cstdio>
#include <filesystem>

#include "om_test_support.h"
#include "platform/win/handles.h"
#include "platform/win/keyboard.h"
#include "platform/win/window_pos.h"
#include "platform/win/message.h"
#include "platform/win/processes.h"
#include "platform/win/window.h"
#include "platform/win/window_focus.h"
#include "platform/win/paths.h"
#include "platform/excel/object_model/instance.h"
#include "platform/excel/object_model/object_base.h"

using namespace om_test;

namespace {

// Exercises a running instance from outside through window messages, process calls and late-bound
// automation calls, and checks that the three views agree. The tests take the main window from the
// instance behind app_ and mostly work on workbooks kept in book_, which the fixture's Range reads
// through. Messages passed to SendMessageA are handled before it returns, while simulated key
// presses wait in the queue until Pump delivers them. FindExcelProcess tells whether an instance
// is alive, so the test that uses it must keep a single instance running at a time.
HWND MainWindow(IDispatch* app) { return tabrix::excel::om::InstanceOf(app)->MainWindow(); }

// Drains the thread's queue without waiting, since PeekMessageA returns at once when the queue is
// empty. TranslateMessage may post further character messages, which the same loop then picks up.
void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Returns the first process whose module path ends in "excel.exe", compared by exact case, or 0
// for none. Processes that cannot be opened are skipped, and up to 1024 ids are looked at.
DWORD FindExcelProcess() {
  DWORD ids[1024];
  DWORD bytes = 0;
  EnumProcesses(ids, sizeof ids, &bytes);
  for (DWORD i = 0; i < bytes / sizeof(DWORD); ++i) {
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, ids[i]);
    if (process == nullptr) continue;
    char name[MAX_PATH] = {};
    GetModuleFileNameExA(process, nullptr, name, MAX_PATH);
    CloseHandle(process);
    std::string path = name;
    // The length test must come first: for an empty path, size() - 9 would wrap to a huge offset
    // and substr would throw.
    if (path.size() >= 9 && path.substr(path.size() - 9) == "excel.exe") return ids[i];
  }
  return 0;
}

TEST_F(ExcelTest, MainWindowOfClassXlmainFollowsVisible) {
  HWND hwnd = FindWindowA("XLMAIN", nullptr);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(hwnd, MainWindow(app_));
  EXPECT_FALSE(IsWindowVisible(hwnd));
  Put(app_, "Visible", VARIANT::Bool(true));
  // The handle was found while the window was still hidden, so this requires the same window to be
  // shown, not a new one made.
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_EQ(Describe(Get(app_, "Visible")), "VT_BOOL true");
  AddBook();
  char title[128] = {};
  GetWindowTextA(hwnd, title, sizeof title);
  EXPECT_NE(std::string(title).find("Book"), std::string::npos);
  Put(app_, "WindowState", VARIANT::I4(-4137));
  EXPECT_EQ(Get(app_, "WindowState").GetI4(), -4137);
  Put(app_, "WindowState", VARIANT::I4(-4143));
  Put(app_, "Left", VARIANT::R8(75));
  EXPECT_DOUBLE_EQ(Get(app_, "Left").GetR8(), 75);
}

// Activation order decides the successor, not position. After Book1 is activated the order from
// latest is Book1, Book3, Book2, so hiding them one by one gives Book3, then Book2, then no active
// workbook.
TEST_F(ExcelTest, HidingTheActiveWorkbookActivatesTheLastVisibleOne) {
  CComPtr<IDispatch> books = Obj(app_, "Workbooks");
  CComPtr<IDispatch> first = CallObj(books, "Add");
  CComPtr<IDispatch> second = CallObj(books, "Add");
  CComPtr<IDispatch> third = CallObj(books, "Add");
  auto activeName = [&] {
    VARIANT active = Get(app_, "ActiveWorkbook");
    // Get throws on a null object, so the case without an active workbook has to be answered
    // before the name is read.
    return active.GetDispatch() == nullptr ? std::string("Nothing") : Get(active.GetDispatch(), "Name").GetBstrUtf8();
  };
  EXPECT_EQ(activeName(), "Book3");
  Call(first, "Activate");
  EXPECT_EQ(activeName(), "Book1");
  auto window = [](IDispatch* book) { return CallObj(Obj(book, "Windows"), "Item", {VARIANT::I4(1)}); };
  Put(window(first), "Visible", VARIANT::Bool(false));
  EXPECT_EQ(activeName(), "Book3");  // activated most recently of the visible ones
  Put(window(third), "Visible", VARIANT::Bool(false));
  EXPECT_EQ(activeName(), "Book2");
  Put(window(second), "Visible", VARIANT::Bool(false));
  EXPECT_EQ(activeName(), "Nothing");
  Put(window(first), "Visible", VARIANT::Bool(true));
  EXPECT_EQ(activeName(), "Book1");
  // Hiding a workbook's window does not close the workbook: all three are still counted, and one
  // is still found by name, in another case.
  EXPECT_EQ(Get(books, "Count").GetI4(), 3);
  EXPECT_EQ(Get(CallObj(books, "Item", {S("BOOK2")}), "Name").GetBstrUtf8(), "Book2");
}

// The count adds up the areas: 1 cell for A1, 5 for B1:B5 and 1 for C3 make 7. Areas are numbered
// from 1, so item 2 is B1:B5.
TEST_F(ExcelTest, SelectionIsAMultiAreaRangeOrAChart) {
  AddBook();
  CComPtr<IDispatch> sheet = Sheet1();
  Call(Obj(sheet, "Range", {S("A1,B1:B5,C3")}), "Select");
  CComPtr<IDispatch> selection = Obj(app_, "Selection");
  EXPECT_EQ(Get(selection, "Count").GetI4(), 7);
  CComPtr<IDispatch> areas = Obj(selection, "Areas");
  ASSERT_EQ(Get(areas, "Count").GetI4(), 3);
  EXPECT_EQ(Get(CallObj(areas, "Item", {VARIANT::I4(2)}), "Address").GetBstrUtf8(), "$B$1:$B$5");
  CComPtr<IDispatch> chart = CallObj(Obj(book_, "Charts"), "Add");
  CComPtr<IDispatch> notRange = Obj(app_, "Selection");
  // The expected exception type also proves that Selection is an object here, because a null one
  // would raise std::runtime_error from the call helper.
  EXPECT_THROW(Get(notRange, "Areas"), CDispatchException);
  EXPECT_THROW(Get(notRange, "Count"), CDispatchException);
}

// One way to end an instance. The plain function pointer takes lambdas without captures, so what
// they need comes through app.
struct EndCase {
  const char* name;
  void (*end)(IDispatch* app);
};

TEST_F(ExcelTest, QuitClosingTheWindowOrTerminatingTheProcessEndsTheInstance) {
  // FindExcelProcess cannot tell instances apart, so the fixture's own one has to go first, or the
  // terminating case could hit the wrong process. TearDown tolerates the failed second Quit.
  Call(app_, "Quit");  // each case starts the only instance
  EXPECT_EQ(FindExcelProcess(), 0u);
  EndCase cases[] = {
      {"Quit", [](IDispatch* app) { Call(app, "Quit"); }},
      {"WM_CLOSE", [](IDispatch* app) { SendMessageA(MainWindow(app), WM_CLOSE, 0, 0); }},
      {"TerminateProcess", [](IDispatch*) {
         HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, FindExcelProcess());
         // A failed assertion leaves just this lambda; the loop goes on and the checks after the
         // end then fail as well.
         ASSERT_NE(process, nullptr);
         TerminateProcess(process, 293);
         CloseHandle(process);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CComPtr<IDispatch> app;
    ASSERT_EQ(CreateObject("Excel.Application", &app), S_OK);
    CComPtr<IDispatch> books = Obj(app, "Workbooks");
    // The window handle and the Workbooks object are taken while the instance runs, so that both
    // can be tested for being dead afterwards.
    HWND hwnd = MainWindow(app);
    EXPECT_NE(FindExcelProcess(), 0u);
    c.end(app);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_THROW(Get(books, "Count"), CDispatchException);
    // EXPECT_THROW would check only the exception's type, and the error code matters too.
    // ADD_FAILURE is reached only when the call returns.
    try {
      Get(app, "Visible");
      ADD_FAILURE() << "a call to an ended instance succeeded";
    } catch (const CDispatchException& e) {
      EXPECT_EQ(e.GetHResult(), RPC_E_DISCONNECTED);
    }
  }
  EXPECT_EQ(FindExcelProcess(), 0u);
}

TEST_F(ExcelTest, EscapeCancelsAPendingEditAndEnterCommitsIt) {
  AddBook();
  HWND hwnd = MainWindow(app_);
  Put(app_, "Visible", VARIANT::Bool(true));
  // Simulated keys go to the foreground window, so the main window must be in front before
  // keybd_event is called.
  SetForegroundWindow(hwnd);
  for (char c : std::string("42")) SendMessageA(hwnd, WM_CHAR, WPARAM(c), 0);
  keybd_event(VK_ESCAPE, 0, 0, 0);
  keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
  Pump();
  EXPECT_TRUE(Get(Range("A1"), "Value").IsEmpty());
  for (char c : std::string("42")) SendMessageA(hwnd, WM_CHAR, WPARAM(c), 0);
  // The typed text is sent a second time after the cancel. Had Escape left the first "42" pending,
  // the commit could give 4242 instead of 42.
  SendMessageA(hwnd, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(Describe(Get(Range("A1"), "Value")), "VT_R8 42");
}

// The popup acts as a modal one: its owner is disabled while it is open and must be enabled again
// once it is destroyed.
TEST_F(ExcelTest, PopupOwnedByTheMainWindowClosesOnWmClose) {
  auto instance = tabrix::excel::om::InstanceOf(app_);
  HWND hwnd = instance->MainWindow();
  Put(app_, "Visible", VARIANT::Bool(true));
  HWND popup = instance->ShowPopup("Popup");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(GetLastActivePopup(hwnd), popup);
  EXPECT_FALSE(IsWindowEnabled(hwnd));
  SendMessageA(popup, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_TRUE(IsWindowEnabled(hwnd));
  // GetLastActivePopup returns the window itself when it owns no open popup.
  EXPECT_EQ(GetLastActivePopup(hwnd), hwnd);
}

TEST_F(ExcelTest, SaveAsCloseAndOpenKeepTheWorkbookInModulePathForm) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // files.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("om_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string folder = LinuxToModulePath(dir.string());
  std::string file = folder + "\\q.xls";
  AddBook();
  Put(Range("A1"), "Value", S("kept"));
  EXPECT_EQ(Get(book_, "Path").GetBstrUtf8(), "");
  Call(book_, "SaveAs", {S(file.c_str())});
  EXPECT_EQ(Get(book_, "FullName").GetBstrUtf8(), file);
  EXPECT_EQ(Get(book_, "Path").GetBstrUtf8(), folder);
  EXPECT_EQ(Get(book_, "Name").GetBstrUtf8(), "q.xls");
  EXPECT_EQ(Describe(Get(book_, "Saved")), "VT_BOOL true");
  Put(Range("A1"), "Value", S("discarded"));
  EXPECT_EQ(Describe(Get(book_, "Saved")), "VT_BOOL false");
  // The copy takes the unsaved content, "discarded", while q.xls on disk still holds "kept".
  // Closing with a first argument of 0 then drops the change, which the two reopened files prove.
  Call(book_, "SaveCopyAs", {S((folder + "\\copy.xls").c_str())});
  Call(book_, "Close", {VARIANT::I2(0), VARIANT::Missing(), VARIANT::Missing()});
  EXPECT_THROW(Get(book_, "Name"), CDispatchException);
  CComPtr<IDispatch> books = Obj(app_, "Workbooks");
  EXPECT_EQ(Get(books, "Count").GetI4(), 0);
  // book_ must be replaced here: it still points to the closed workbook, and Range would go
  // through it.
  book_ = CallObj(books, "Open", {S(file.c_str()), VARIANT::Missing(), VARIANT::I4(1)});
  EXPECT_EQ(Get(Range("A1"), "Value").GetBstrUtf8(), "kept");
  // Opening the same file again, in another case, reuses the open workbook.
  std::string upper = file;
  // The cast is needed because std::toupper is undefined for negative values, which a plain char
  // can hold for bytes of 0x80 and above.
  for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  CallObj(books, "Open", {S(upper.c_str())});
  EXPECT_EQ(Get(books, "Count").GetI4(), 1);
  CComPtr<IDispatch> copy = CallObj(books, "Open", {S((folder + "\\copy.xls").c_str())});
  // Range reads from book_, so the copy's cell has to be reached through its own sheets.
  EXPECT_EQ(Get(Obj(CallObj(Obj(copy, "Sheets"), "Item", {VARIANT::I4(1)}), "Range", {S("A1")}), "Value").GetBstrUtf8(), "discarded");
  EXPECT_THROW(CallObj(books, "Open", {S((folder + "\\missing.xls").c_str())}), CDispatchException);
  std::filesystem::remove_all(dir);
}

TEST_F(ExcelTest, CommentsAndHyperlinks) {
  AddBook();
  EXPECT_EQ(Get(Range("B2"), "Comment").GetDispatch(), nullptr);
  CComPtr<IDispatch> comment = CallObj(Range("B2"), "AddComment", {S("first line")});
  EXPECT_EQ(Call(comment, "Text").GetBstrUtf8(), "first line");
  // Start position 1 with False as the last argument inserts before the first character and
  // overwrites nothing.
  Call(comment, "Text", {S("new "), VARIANT::I4(1), VARIANT::Bool(false)});
  EXPECT_EQ(Call(Obj(Range("B2"), "Comment"), "Text").GetBstrUtf8(), "new first line");
  // A cell holds one comment at most, so adding another is an error until ClearComments has
  // removed the first.
  EXPECT_THROW(CallObj(Range("B2"), "AddComment", {S("again")}), CDispatchException);
  Call(Range("A1:C3"), "ClearComments");
  EXPECT_EQ(Get(Range("B2"), "Comment").GetDispatch(), nullptr);
  CComPtr<IDispatch> links = Obj(Sheet1(), "Range", {S("A1:D4")});
  // The anchor argument decides which cell gets the link, not the range whose collection is used:
  // C3 gets it, and A1 in the same block has none.
  CallObj(Obj(links, "Hyperlinks"), "Add",
          {VARIANT::Dispatch(Range("C3")), S("http://example.com/"), VARIANT::Missing(), S("tip"), S("site")});
  CComPtr<IDispatch> collection = Obj(links, "Hyperlinks");
  ASSERT_EQ(Get(collection, "Count").GetI4(), 1);
  CComPtr<IDispatch> link = CallObj(collection, "Item", {VARIANT::I4(1)});
  EXPECT_EQ(Get(link, "Address").GetBstrUtf8(), "http://example.com/");
  EXPECT_EQ(Get(link, "ScreenTip").GetBstrUtf8(), "tip");
  EXPECT_EQ(Get(Range("C3"), "Text").GetBstrUtf8(), "site");
  EXPECT_EQ(Get(Obj(Range("A1"), "Hyperlinks"), "Count").GetI4(), 0);
}

}  // namespace
