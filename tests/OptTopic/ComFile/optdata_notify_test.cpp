// The workspace's notifications to its notify window: a stored add or edit, the rows put back by
// the undo kinds, and the result block of an answering run. The notify window is a window of a
// test class that records what it receives; a destroyed one must receive nothing.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/OptTopic/ComFile/optdata_fixture.h"

namespace {

// Runs the workspace against a real window whose procedure copies three kinds of workspace message
// into g_received, where the tests compare them. The fixture creates the window, gives its handle
// to the workspace and then stores three records, so a test starts with three stored-messages
// already in the list and clears it before the step it examines. No test pumps a message queue, so
// an expected message must have arrived by the time the workspace call returns. Closing the window
// leaves the handle in the workspace, which is how the tests for a window that is gone are set up.
struct CReceived {
  UINT message;
  WPARAM wParam;
  std::string text;   // WM_OPTITEM: the row's text
  // Kept as the bare address so that a test can compare it with COptData::ResultBlock(); the bytes
  // behind it may be rewritten by a later result.
  const BYTE* block;  // WM_OPTNOTIFY: the event data
  LONG score;         // WM_OPTNOTIFY: the score at the block's start, as received
};

// Global because the window procedure is a plain callback that cannot reach the fixture; SetUp
// empties it so that nothing carries over between tests.
std::vector<CReceived> g_received;

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_OPTITEM || message == WM_OPTSTORED || message == WM_OPTNOTIFY) {
    CReceived got{message, wParam, std::string(), nullptr, 0};
    // The text is copied here, while the message is being handled, so the record does not depend
    // on how long the sender keeps its buffer.
    if (message == WM_OPTITEM) got.text = reinterpret_cast<const char*>(lParam);
    if (message == WM_OPTNOTIFY) {
      got.block = reinterpret_cast<const BYTE*>(lParam);
      std::memcpy(&got.score, got.block, sizeof got.score);
    }
    if (message == WM_OPTSTORED) {
      // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and this
      // function must return an LRESULT.
      EXPECT_EQ(lParam, 0);
    }
    g_received.push_back(got);
    return 0;
  }
  // Creation messages must reach the default handling: answering WM_NCCREATE with 0 would make
  // CreateWindowExA fail.
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

constexpr const char* kClassName = "OptDataTestNotify";

class Notifications : public ::testing::Test {
 protected:
  void SetUp() override {
    g_received.clear();
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = kClassName;
    ASSERT_NE(RegisterClassA(&wc), 0);
    window = CreateWindowExA(0, kClassName, "notify", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // The handle is set before the loop below, so the three stores are themselves reported; the
    // first test counts them.
    workspace.m_hNotifyWnd = window;
    for (const char* name : {"first", "second", "third"})
      ASSERT_TRUE(workspace.StoreOperation(0x14000001, name, name, nullptr, 0));
  }
  void TearDown() override {
    // A test that used CloseWindow has already destroyed the window. The class can be unregistered
    // only once no window of it is left, and it must be, or the next SetUp could not register the
    // same name.
    if (IsWindow(window)) DestroyWindow(window);
    UnregisterClassA(kClassName, nullptr);
  }

  // The window goes away; the workspace keeps its handle.
  void CloseWindow() {
    ASSERT_TRUE(DestroyWindow(window));
    g_received.clear();
  }

  HWND window = nullptr;
  CTestWorkspace workspace;
};

// The row goes into the high word above a fixed low word of 3, so row 1 gives 0x00010003.
WPARAM RowParam(int row) { return (static_cast<WPARAM>(row) << 16) | 3; }

// An add reports 1 in wParam and a stored edit reports 2. BeginEdit returns the code of the record
// being edited and sends nothing; the message comes only when the edit is stored.
TEST_F(Notifications, AddAndStoredEditReportWhatWasStored) {
  ASSERT_EQ(g_received.size(), 3u);
  for (const CReceived& got : g_received) {
    EXPECT_EQ(got.message, WM_OPTSTORED);
    EXPECT_EQ(got.wParam, 1u);
  }
  g_received.clear();
  ASSERT_EQ(workspace.BeginEdit(1), 0x14000001u);
  EXPECT_TRUE(g_received.empty());
  ASSERT_TRUE(workspace.StoreOperation(0x14000001, "second again", "Sheet2", nullptr, 0));
  ASSERT_EQ(g_received.size(), 1u);
  EXPECT_EQ(g_received[0].message, WM_OPTSTORED);
  EXPECT_EQ(g_received[0].wParam, 2u);
}

TEST_F(Notifications, CancelEditShowsTheEarlierTextAtItsRow) {
  ASSERT_NE(workspace.BeginEdit(0), 0u);
  ASSERT_TRUE(workspace.StoreOperation(0x14000001, "first again", "Sheet2", nullptr, 0));
  g_received.clear();
  workspace.Undo(OPTUNDO_EDIT);
  ASSERT_EQ(g_received.size(), 1u);
  EXPECT_EQ(g_received[0].message, WM_OPTITEM);
  EXPECT_EQ(g_received[0].wParam, RowParam(0));
  EXPECT_EQ(g_received[0].text, "first");
}

// Deleting row 1 of three moves "third" up. The undo must name row 1, where "second" stood, and
// not the end of the list.
TEST_F(Notifications, CancelDeleteNamesTheDeletedRow) {
  ASSERT_TRUE(workspace.DeleteOperation(1));
  g_received.clear();
  workspace.Undo(OPTUNDO_DELETE);
  ASSERT_EQ(g_received.size(), 1u);
  EXPECT_EQ(g_received[0].message, WM_OPTITEM);
  EXPECT_EQ(g_received[0].wParam, RowParam(1));
  EXPECT_EQ(g_received[0].text, "second");
}

TEST_F(Notifications, CancelAddAndQuitEditingSendNothing) {
  g_received.clear();
  workspace.Undo(OPTUNDO_ADD);
  ASSERT_NE(workspace.BeginEdit(0), 0u);
  workspace.Undo(OPTUNDO_QUIT);
  EXPECT_TRUE(g_received.empty());
}

TEST_F(Notifications, UndoPutsRecordsBackButTellsNoWindowThatIsGone) {
  ASSERT_NE(workspace.BeginEdit(0), 0u);
  ASSERT_TRUE(workspace.StoreOperation(0x14000001, "first again", "Sheet2", nullptr, 0));
  ASSERT_TRUE(workspace.DeleteOperation(2));
  CloseWindow();
  workspace.Undo(OPTUNDO_DELETE);
  EXPECT_EQ(workspace.GetCount(), 3);
  EXPECT_STREQ(workspace.m_Records[2].szText, "third");
  EXPECT_TRUE(g_received.empty());

  // Second half, still without a window: a stored edit is undone, and the earlier text must return
  // to the record although nobody is told.
  ASSERT_NE(workspace.BeginEdit(1), 0u);
  ASSERT_TRUE(workspace.StoreOperation(0x14000001, "second again", "Sheet2", nullptr, 0));
  g_received.clear();
  workspace.Undo(OPTUNDO_EDIT);
  EXPECT_STREQ(workspace.m_Records[1].szText, "second");
  EXPECT_TRUE(g_received.empty());
}

TEST_F(Notifications, SendResultHandsTheResultBlockOver) {
  CScratchFolder folder;
  folder.Write("q1.dat", BuildQuestionFile({MakeRecord(0x07000003, 0x1, 100)}));
  workspace.m_strFilePath = folder.Module("q1.dat");
  g_received.clear();
  workspace.SendResult(50);
  ASSERT_EQ(g_received.size(), 1u);
  const CReceived& got = g_received[0];
  EXPECT_EQ(got.message, WM_OPTNOTIFY);
  EXPECT_EQ(got.wParam, 0x03000102u);
  // The window gets the address of the shared block itself, not of a copy.
  EXPECT_EQ(got.block, COptData::ResultBlock());
  // The block was complete when the window received it.
  EXPECT_EQ(got.score, 50);
  // The path starts at byte 8, after the four score bytes and four more bytes, and ends at its own
  // terminator.
  std::string path = reinterpret_cast<const char*>(got.block + 8);
  EXPECT_EQ(path, (workspace.m_strTempDir + "q1.dat.xls").str());
}

TEST_F(Notifications, SendResultToAWindowThatIsGoneSendsNothing) {
  CScratchFolder folder;
  folder.Write("q1.dat", BuildQuestionFile({MakeRecord(0x07000003, 0x3, 100)}));
  workspace.m_strFilePath = folder.Module("q1.dat");
  CloseWindow();
  workspace.SendResult(100);
  EXPECT_TRUE(g_received.empty());
  // The block is filled all the same.
  LONG score;
  std::memcpy(&score, COptData::ResultBlock(), sizeof score);
  EXPECT_EQ(score, 100);
}

}  // namespace
