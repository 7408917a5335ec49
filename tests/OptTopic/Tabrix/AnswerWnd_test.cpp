// The answering window on the headless window manager: its numbers (window, children, info
// bar, countdowns, the reachable rule), the countdowns ticking on the virtual clock against the
// module-wide reference time, the three buttons, the host notification and opening a question.
#include "OptTopic/Tabrix/AnswerWnd.h"

#include <gtest/gtest.h>

#include "OperationFake_test.h"
#include "OptTopic/Tabrix/AnswerLayout.h"
#include "platform/win/clock.h"
#include "platform/win/metrics.h"
#include "platform/win/user_scripted.h"
#include "platform/win/window_focus.h"

namespace {

// Checks the answering window in two stages. The layout, countdown and reach functions are called
// directly with tables of numbers; then a fixture builds real windows around a workspace and
// drives them with messages. Create makes the host window and the answering window, Tick handles
// one timer message, and the tests compare texts, rectangles, styles and files afterwards. The
// countdowns' reference time outlives a window, so the fixture resets it before a test starts.
// Time comes from a virtual clock, and message boxes are answered by a scripted user that is told
// beforehand what to expect.
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(AnswerLayoutNumbers, PlaceTheWindowAndItsChildren) {
  // The window is 398 x 160 and sits in the lower right corner: 1280 - 1278 leaves 2 pixels on the
  // right and 1024 - 998 leaves 26 at the bottom.
  const RECT window = AnswerWindowRect(1280, 1024);
  EXPECT_TRUE(SameRect(window, RECT{880, 838, 1278, 998}));

  struct Case {
    const char* what;
    int w, h;
    BOOL grading;
    RECT infoBar;
  };
  // With grading the bar ends at 390 - 228 = 162, 4 pixels before the grade button at 166. Without
  // it the bar ends at 390 - 122 = 268, 2 pixels before the redo button at 270.
  const Case cases[] = {
      {"grading allowed: the info bar is 228 narrower", 390, 126, TRUE, {0, 102, 162, 124}},
      {"no grading: the info bar is 122 narrower", 390, 126, FALSE, {0, 102, 268, 124}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CAnswerLayout layout = AnswerLayout(c.w, c.h, c.grading);
    EXPECT_TRUE(SameRect(layout.rcView, RECT{0, 0, 390, 100}));
    EXPECT_TRUE(SameRect(layout.rcFinish, RECT{334, 103, 390, 125}));
    EXPECT_TRUE(SameRect(layout.rcRedo, RECT{270, 103, 326, 125}));
    EXPECT_TRUE(SameRect(layout.rcInfoBar, c.infoBar));
    // Without grading the grade rectangle has no expected value, so it is left unchecked.
    if (c.grading) {
      EXPECT_TRUE(SameRect(layout.rcGrade, RECT{166, 103, 222, 125}));
    }
  }
}

TEST(AnswerLayoutNumbers, GiveTheFolderStaticWhatIsLeftOfTheInfoBar) {
  struct Case {
    int w;
    LONG folderWidth;
  };
  // The folder static runs from 270 to 2 pixels before the right edge, so its width is w - 272:
  // 400 gives 128 and 273 gives 1. At 272 and below the width stays 0 instead of going negative.
  const Case cases[] = {{400, 128}, {273, 1}, {272, 0}, {100, 0}};
  for (const Case& c : cases) {
    const CInfoBarLayout layout = InfoBarLayout(c.w);
    EXPECT_TRUE(SameRect(layout.rcQuestion, RECT{2, 3, 132, 21}));
    EXPECT_TRUE(SameRect(layout.rcExam, RECT{136, 3, 266, 21}));
    EXPECT_EQ(layout.rcFolder.left, 270);
    EXPECT_EQ(layout.rcFolder.right - layout.rcFolder.left, c.folderWidth) << c.w;
  }
}

TEST(AnswerLayoutNumbers, FormatCountdownsAsMinutesAndSecondsLeft) {
  struct Case {
    const char* what;
    int limit;
    DWORD elapsed;
    BOOL grading;
    const char* text;
  };
  // 3725 seconds are 1:02:05, and only 02:05 is shown. The elapsed time is unsigned while the
  // limit is signed, so the cases with 5000 elapsed and with a limit of -5 make sure that no
  // wrapped difference is shown as time left.
  const Case cases[] = {
      {"the hour is dropped", 3725, 0, FALSE, "02:05"},
      {"grading freezes it", 3725, 0, TRUE, "00:00"},
      {"one second left", 120, 119, FALSE, "00:01"},
      {"the limit reached", 120, 120, FALSE, "00:00"},
      {"long past", 120, 5000, FALSE, "00:00"},
      {"no limit at all", 0, 0, FALSE, "00:00"},
      {"a negative limit has run out", -5, 0, FALSE, "00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(CountdownText(c.limit, c.elapsed, c.grading)), c.text) << c.what;
  }
}

TEST(AnswerLayoutNumbers, KeepThirtyTwoByTwentyFourPixelsOnTheScreen) {
  struct Case {
    const char* what;
    int x, y;
    int wantX, wantY;
  };
  // A 398 x 160 window on a 1280 x 994 full-screen client area.
  const Case cases[] = {
      {"inside stays", 100, 100, 100, 100},  {"too far right", 1300, 100, 1248, 100},
      {"too far down", 100, 1000, 100, 970}, {"too far left", -380, 100, -366, 100},
      {"too far up", 100, -150, 100, -136},  {"exactly at the limits", 1248, 970, 1248, 970},
  };
  for (const Case& c : cases) {
    // The limits follow from the sizes: x stays within 32 - 398 = -366 and 1280 - 32 = 1248, y
    // within 24 - 160 = -136 and 994 - 24 = 970.
    WINDOWPOS pos{nullptr, nullptr, c.x, c.y, 398, 160, 0};
    KeepReachable(pos, 1280, 994);
    EXPECT_EQ(pos.x, c.wantX) << c.what;
    EXPECT_EQ(pos.y, c.wantY) << c.what;
  }
}

// A host window that keeps what is posted to it.
class CHostWnd : public CWnd {
 public:
  BOOL CreateHost() {
    return CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0);
  }
};

class AnswerWndTest : public ::testing::Test {
 protected:
  AnswerWndTest() {
    // The reference time is shared by the whole module, so without this reset a test would count
    // on from the first tick of an earlier one.
    CAnswerWnd::ResetTimerState();
    op_.m_bOptOpened = false;
    op_.m_strTempDir = temp_.Module();
    wnd_.SetWorkspace(&op_, &connection_);
  }
  ~AnswerWndTest() override {
    // wnd_ is declared last and so is destroyed first, while the workspace and the connection it
    // was given still exist. A test that has already closed the window leaves a null handle here.
    if (wnd_.m_hWnd != nullptr) wnd_.DestroyWindow();
  }

  void Create(BOOL grading, int questionTime = 3725, int examTime = 600) {
    // The permission and the two limits are set before CreateEx, so they are in place when the
    // window lays out its children.
    wnd_.m_bAllowGrading = grading;
    wnd_.m_nQuestionTime = questionTime;
    wnd_.m_nExamTime = examTime;
    ASSERT_TRUE(host_.CreateHost());
    // The host must exist first, because its handle is where the answering window posts
    // notifications.
    wnd_.m_hHostWnd = host_.m_hWnd;
    const RECT rect =
        AnswerWindowRect(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    ASSERT_TRUE(wnd_.CreateEx(WS_EX_TOOLWINDOW, CAnswerWnd::ClassName(), "试题描述",
                              WS_VISIBLE | WS_SYSMENU | WS_THICKFRAME, rect, GetDesktopWindow(),
                              0));
  }
  // Runs the window's next timer tick.
  void Tick() {
    MSG msg{};
    // Waiting for the timer message also moves the virtual clock: two calls in a row show
    // countdowns one second apart without any Advance. The filter leaves other messages in the
    // queue.
    ASSERT_EQ(GetMessageA(&msg, wnd_.m_hWnd, WM_TIMER, WM_TIMER), 1);
    DispatchMessageA(&msg);
  }
  std::string QuestionText() { return std::string(wnd_.m_InfoBar.m_stcQuestion.GetWindowText()); }
  std::string ExamText() { return std::string(wnd_.m_InfoBar.m_stcExam.GetWindowText()); }
  static RECT RectIn(const CWnd& child, const CWnd& parent) {
    RECT rect{};
    child.GetWindowRect(&rect);
    // GetWindowRect gives screen coordinates, while the layout numbers are relative to the
    // parent's client area, so both corners are mapped.
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    MapWindowPoints(nullptr, parent.m_hWnd, corners, 2);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  }
  bool IsTopmost() { return (GetWindowLongA(wnd_.m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

  ScopedVirtualClock clock_;
  ScratchFolder temp_;
  ScratchFolder files_;
  ScratchFolder dir_;
  CExcelConnection connection_;
  COperation op_;
  CHostWnd host_;
  CAnswerWnd wnd_;
};

TEST_F(AnswerWndTest, LaysOutItsChildrenWithAndWithoutGrading) {
  for (BOOL grading : {TRUE, FALSE}) {
    SCOPED_TRACE(grading ? "grading" : "no grading");
    Create(grading);
    RECT window{};
    wnd_.GetWindowRect(&window);
    EXPECT_EQ(window.right - window.left, 398);
    EXPECT_EQ(window.bottom - window.top, 160);
    RECT client{};
    wnd_.GetClientRect(&client);
    // The expected layout is computed from the actual client size, so this checks that the window
    // applies AnswerLayout; the numbers themselves are checked in the tests above.
    const CAnswerLayout layout = AnswerLayout(client.right, client.bottom, grading);
    EXPECT_TRUE(SameRect(RectIn(*wnd_.m_pView, wnd_), layout.rcView));
    EXPECT_TRUE(SameRect(RectIn(wnd_.m_btnFinish, wnd_), layout.rcFinish));
    EXPECT_TRUE(SameRect(RectIn(wnd_.m_btnRedo, wnd_), layout.rcRedo));
    EXPECT_TRUE(SameRect(RectIn(wnd_.m_InfoBar, wnd_), layout.rcInfoBar));
    EXPECT_EQ(wnd_.m_btnGrade.IsWindowVisible(), grading);
    if (grading) {
      EXPECT_TRUE(SameRect(RectIn(wnd_.m_btnGrade, wnd_), layout.rcGrade));
    }
    EXPECT_EQ(std::string(wnd_.m_btnFinish.GetWindowText()), "完成");
    EXPECT_EQ(std::string(wnd_.m_btnRedo.GetWindowText()), "重做");
    EXPECT_TRUE(wnd_.m_pView->m_bViewer);
    EXPECT_TRUE(wnd_.m_pView->GetRichEditCtrl().IsReadOnly());
    EXPECT_EQ(op_.m_hNotifyWnd, wnd_.m_hWnd);
    // Both windows are destroyed so that the next pass can create them again from the same fixture
    // objects. The view pointer must be null by then, or it would refer to a view that is gone.
    wnd_.DestroyWindow();
    host_.DestroyWindow();
    EXPECT_EQ(wnd_.m_pView, nullptr);
  }
}

TEST_F(AnswerWndTest, ADraggedWindowKeepsThirtyTwoByTwentyFourPixelsOnScreen) {
  Create(FALSE);
  const int fullCx = GetSystemMetrics(SM_CXFULLSCREEN);
  const int fullCy = GetSystemMetrics(SM_CYFULLSCREEN);
  // With SWP_NOSIZE the zero width and height are ignored, so the window is still 398 x 160 when
  // its position is corrected.
  wnd_.SetWindowPos(nullptr, 5000, 5000, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  RECT rect{};
  wnd_.GetWindowRect(&rect);
  EXPECT_EQ(rect.left, fullCx - 32);
  EXPECT_EQ(rect.top, fullCy - 24);
  wnd_.SetWindowPos(nullptr, -5000, -5000, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  wnd_.GetWindowRect(&rect);
  // A right edge at 32 means a left edge at 32 - 398 = -366, the same limit as in the number test.
  EXPECT_EQ(rect.right, 32);
  EXPECT_EQ(rect.bottom, 24);
}

TEST_F(AnswerWndTest, CountdownsStartAtTheFirstTickAndAreTopmostOnTheFirstTwo) {
  Create(FALSE);
  Tick();
  // The full 3725 seconds are still left here, so counting starts at this tick and not when the
  // window is created.
  EXPECT_EQ(QuestionText(), "本题剩余时间: 02:05");
  EXPECT_EQ(ExamText(), "考试剩余时间: 10:00");
  EXPECT_TRUE(IsTopmost());
  // The topmost style is taken away by hand, so that finding it after the next tick proves that
  // this tick set it.
  wnd_.SetWindowPos(HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Tick();
  EXPECT_EQ(QuestionText(), "本题剩余时间: 02:04");
  EXPECT_TRUE(IsTopmost()) << "the second tick makes it topmost again";
  wnd_.SetWindowPos(HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Tick();
  EXPECT_FALSE(IsTopmost()) << "later ticks leave it";
}

TEST_F(AnswerWndTest, GradingFreezesBothCountdowns) {
  Create(TRUE);
  Tick();
  Tick();
  EXPECT_EQ(QuestionText(), "本题剩余时间: 00:00");
  EXPECT_EQ(ExamText(), "考试剩余时间: 00:00");
}

TEST_F(AnswerWndTest, ASecondQuestionCountsFromTheFirstQuestionsReferenceTime) {
  Create(FALSE, 3725, 600);
  Tick();
  // 100 seconds here and one more until the next tick make 101: the new question shows 300 - 101 =
  // 199 seconds, or 03:19, and the exam 600 - 101 = 499 seconds, or 08:19.
  clock_.clock().Advance(100000);
  wnd_.DestroyWindow();
  host_.DestroyWindow();
  Create(FALSE, 300, 600);
  Tick();
  // t0 was taken at the first tick of the first window; 101 seconds have passed since.
  EXPECT_EQ(QuestionText(), "本题剩余时间: 03:19");
  EXPECT_EQ(ExamText(), "考试剩余时间: 08:19");
}

TEST_F(AnswerWndTest, AWindowObjectGoingAwayTakesItsWindowAndChildrenWithIt) {
  HWND hwnd = nullptr;
  HWND view = nullptr;
  {
    CAnswerWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, CAnswerWnd::ClassName(), "试题描述", WS_POPUP, RECT{0, 0, 398, 160},
                             nullptr, 0));
    // The handles are copied because the object that holds them is gone when they are checked.
    hwnd = wnd.m_hWnd;
    view = wnd.m_pView->m_hWnd;
  }
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(IsWindow(view));
}

TEST_F(AnswerWndTest, FinishClosesTheWindow) {
  Create(FALSE);
  // Closing clears m_hWnd, so the old handle is kept to ask whether the window itself still
  // exists.
  HWND hwnd = wnd_.m_hWnd;
  wnd_.m_btnFinish.SendMessage(BM_CLICK);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(wnd_.m_hWnd, nullptr);
}

TEST_F(AnswerWndTest, GradeShowsTheReportInABoxCaptionedGrade) {
  CScriptedUser user;
  CScopedUser scoped(user);
  Create(TRUE);
  user.ExpectMessageBox("", IDOK);  // no spreadsheet: the workspace leaves the report empty
  wnd_.m_btnGrade.SendMessage(BM_CLICK);
  ASSERT_EQ(user.Transcript().size(), 1u);
  EXPECT_EQ(user.Transcript()[0].strCaption, "评分");
  EXPECT_EQ(user.Transcript()[0].nType, MB_OK | MB_ICONINFORMATION);
  EXPECT_EQ(user.Pending(), 0u);
}

TEST_F(AnswerWndTest, AGradeCommandWithoutTheHostsLeaveDoesNothing) {
  CScriptedUser user;
  CScopedUser scoped(user);
  Create(FALSE);
  // The command is sent directly because the button is hidden without grading. The handler has to
  // check the permission itself, and no box may appear.
  wnd_.SendMessage(WM_COMMAND, MAKEWPARAM(ID_ANSWER_GRADE, BN_CLICKED), 0);
  EXPECT_TRUE(user.Transcript().empty());
}

TEST_F(AnswerWndTest, RedoStartsAgainOnlyWhenTheCandidateSaysYes) {
  const char* kRedoPrompt = "重考操作将还原你关于本题所有的操作，是否重考本题?";
  struct Case {
    const char* what;
    int answer;
    const char* workbookAfter;
  };
  const Case cases[] = {{"yes restores the starting workbook", IDYES, "start bytes"},
                        {"no keeps the candidate's work", IDNO, "the candidate's work"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scripted user for each case keeps its transcript to one box, so entry 0 is the box of
    // this case.
    CScriptedUser user;
    CScopedUser scoped(user);
    files_.Write("q.dat", BuildQuestionFile({{0x02000001, 100, {}}}, "start.xls", "start bytes",
                                            "model bytes"));
    Create(FALSE);
    ASSERT_TRUE(wnd_.OpenQuestion(files_.Module("q.dat"), dir_.Module()));
    // The starting workbook is overwritten on disk after the question was opened, so its contents
    // afterwards tell whether redo laid it out again.
    dir_.Write("start.xls", "the candidate's work");
    user.ExpectMessageBox(kRedoPrompt, c.answer);
    wnd_.m_btnRedo.SendMessage(BM_CLICK);
    EXPECT_EQ(user.Transcript().at(0).strCaption, "提示");
    EXPECT_EQ(user.Transcript().at(0).nType, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(dir_.Read("start.xls"), c.workbookAfter);
    wnd_.DestroyWindow();
    host_.DestroyWindow();
  }
}

TEST_F(AnswerWndTest, PostsTheWorkspacesNotificationsToTheHost) {
  Create(FALSE);
  // The workspace's message goes in by SendMessage, but the host finds it in its queue under
  // another message number, WM_USER + 1, with both parameters unchanged.
  wnd_.SendMessage(WM_OPTNOTIFY, 0x03000102, 1234);
  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, host_.m_hWnd, 0, 0, PM_REMOVE)) << "posted, not sent";
  EXPECT_EQ(msg.message, WM_USER + 1);
  EXPECT_EQ(msg.wParam, 0x03000102u);
  EXPECT_EQ(msg.lParam, 1234);
}

TEST_F(AnswerWndTest, OpeningAQuestionShowsTheFolderAndLaysOutTheWorkbook) {
  files_.Write("q.dat", BuildQuestionFile({{0x02000001, 100, {}}}, "start.xls", "start bytes",
                                          "model bytes"));
  Create(FALSE);
  ASSERT_TRUE(wnd_.OpenQuestion(files_.Module("q.dat"), dir_.Module()));
  EXPECT_EQ(std::string(wnd_.m_InfoBar.m_stcFolder.GetWindowText()),
            "操作目录: " + std::string(dir_.Module()));
  EXPECT_EQ(dir_.Read("start.xls"), "start bytes");
}

TEST_F(AnswerWndTest, AQuestionThatCannotBeOpenedFailsTheOpening) {
  Create(FALSE);
  // The trace output of the failed opening is captured and dropped to keep it out of the test log.
  testing::internal::CaptureStdout();
  EXPECT_FALSE(wnd_.OpenQuestion(files_.Module("missing.dat"), dir_.Module()));
  testing::internal::GetCapturedStdout();
}

}  // namespace
