// The display's peers against the window manager: each control shown at its window's rectangle
// with its text and state, kept up to date, gone with its window; and a person's actions on a
// peer arriving as the messages the control sends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <future>
#include <thread>
#include <vector>

#include "platform/display/qt_display.h"
#include "platform/mfc/button.h"
#include "platform/mfc/check_list_box.h"
#include "platform/mfc/combo_box.h"
#include "platform/mfc/edit.h"
#include "platform/mfc/static_ctrl.h"
#include "platform/win/metrics.h"
#include "platform/win/text.h"
#include "platform/win/window_focus.h"
#include "tests/platform/display/test_display.h"

namespace {

// The GBK bytes the module's strings are.
std::string Gbk(const char* utf8) { return Utf8ToGbk(utf8); }
// The pointer belongs to a temporary string that dies at the end of the full expression. Use it
// directly as an argument; do not store it.
#define G(utf8) Gbk(utf8).c_str()

// A top-level window that logs its WM_COMMAND and WM_CLOSE and the characters typed into it.
class CLoggingWnd : public CWnd {
 public:
  // The default style has no caption, so the client area fills the whole rectangle, 400 by 300.
  // Child coordinates are counted from its corner at 100,80.
  BOOL CreateTop(DWORD style = WS_POPUP | WS_VISIBLE) {
    return CreateEx(0, AfxRegisterWndClass(0), G("主窗口"), style, RECT{100, 80, 500, 380}, nullptr,
                    0);
  }
  // Each entry has the control's id in the low word and the notification code in the high word.
  std::vector<WPARAM> m_commands;
  int m_nCloses = 0;
  std::string m_strTyped;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_COMMAND) m_commands.push_back(wParam);
    // Returning 0 without calling CWnd refuses the close: the window is not destroyed, and a test
    // can check that its peer stays too.
    if (msg == WM_CLOSE) {
      ++m_nCloses;
      return 0;
    }
    if (msg == WM_CHAR) m_strTyped += static_cast<char>(wParam);
    return CWnd::WindowProc(msg, wParam, lParam);
  }
};

constexpr DWORD kMultiLine = 0x0004;  // ES_MULTILINE

// A multi-line child pane of a registered class that keeps what is typed into it as its text.
class CTypedPane : public CWnd {
 public:
  BOOL CreateIn(CWnd* parent) {
    return Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_BORDER | kMultiLine,
                  RECT{10, 200, 390, 290}, parent, 23);
  }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg != WM_CHAR) return CWnd::WindowProc(msg, wParam, lParam);
    // Each WM_CHAR carries one GBK byte. Between the two bytes of a Chinese character the text
    // ends in half a character, and the second message completes it.
    SetWindowText(GetWindowText() + CString(std::string(1, static_cast<char>(wParam)).c_str()));
    return 0;
  }
};

// A field that takes digits only, as the weight editor does.
class CDigitsEdit : public CEdit {
 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    // Codes below 0x20 pass, so Backspace still edits. Everything else outside 0 to 9 is swallowed
    // before CEdit sees it and so causes no change notification.
    if (msg == WM_CHAR && wParam >= 0x20 && (wParam < '0' || wParam > '9')) return 0;
    return CEdit::WindowProc(msg, wParam, lParam);
  }
};

// Lets every posted message and every Qt event through.
void Pump() {
  // Qt comes first because its events may post messages, and again at the end because dispatching
  // those may leave new work for Qt. The peek does not block, so the loop ends once the queue is
  // empty.
  MSG msg{};
  TheDisplay().ServeEvents();
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  TheDisplay().ServeEvents();
}

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// GetWindowRect answers in screen coordinates while a child's peer is placed within its parent, so
// the corner is converted. The button's corner at 110,90 on the screen becomes 10,10 in the top
// window.
QRect WindowRectInParent(HWND hwnd) {
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  POINT corner{rect.left, rect.top};
  ScreenToClient(GetParent(hwnd), &corner);
  return QRect(corner.x, corner.y, rect.right - rect.left, rect.bottom - rect.top);
}

// One top-level window with seven child controls, all mirrored before a test body starts. Tests
// rely on the ids, the texts and the order of creation set up here.
class PeersTest : public ::testing::Test {
 protected:
  // The top window has to exist before its children. The lists are filled and checked by the
  // program, which sends no notification, so m_commands is still empty when a test begins.
  void SetUp() override {
    ASSERT_TRUE(top.CreateTop());
    ASSERT_TRUE(button.Create(G("评分"), WS_CHILD | WS_VISIBLE, RECT{10, 10, 66, 32}, &top, 654));
    ASSERT_TRUE(check.Create(G("隐藏"), WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX,
                             RECT{80, 10, 150, 32}, &top, 7));
    ASSERT_TRUE(label.Create(G("本题剩余时间:"), WS_CHILD | WS_VISIBLE, RECT{10, 40, 140, 58}, &top,
                             0xFFFF));
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, RECT{150, 40, 200, 60}, &top, 5));
    ASSERT_TRUE(
        combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, RECT{10, 70, 190, 92}, &top, 0));
    combo.AddString(G("单元格字体"));
    combo.AddString(G("页面设置"));
    combo.SetCurSel(0);
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, RECT{200, 70, 390, 190}, &top, 1));
    list.AddString(G("字形"));
    list.AddString(G("字号"));
    list.SetCheck(1, 1);
    ASSERT_TRUE(pane.CreateIn(&top));
    TheDisplay().Sync();
  }

  template <class W>
  W* PeerOf(const CWnd& wnd) {
    // Null means either that there is no peer or that it is of another class, so a non-null result
    // also proves which kind of widget the display chose.
    return dynamic_cast<W*>(TheDisplay().PeerWidget(wnd.GetSafeHwnd()));
  }

  // Stays the first member: members are built in order and destroyed in reverse, so the display is
  // installed before any window exists and removed after the last is gone.
  CScopedDisplay installed{TheDisplay()};
  CLoggingWnd top;
  CButton button;
  CButton check;
  CStatic label;
  CEdit edit;
  CComboBox combo;
  CCheckListBox list;
  CTypedPane pane;
};

TEST_F(PeersTest, EachControlIsShownAtItsWindowsRectangleWithItsText) {
  QWidget* window = TheDisplay().PeerWidget(top.GetSafeHwnd());
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isWindow());
  EXPECT_EQ(window->windowTitle(), Text("主窗口"));
  EXPECT_EQ(window->geometry(), QRect(100, 80, 400, 300)) << "a popup without a frame";
  EXPECT_TRUE(window->isVisible());

  ASSERT_NE(PeerOf<QPushButton>(button), nullptr);
  EXPECT_EQ(PeerOf<QPushButton>(button)->text(), Text("评分"));
  // Both controls are CButton; the style BS_AUTOCHECKBOX decides that this one is shown as a check
  // box.
  ASSERT_NE(PeerOf<QCheckBox>(check), nullptr) << "an auto check box is a check box";
  ASSERT_NE(PeerOf<QLabel>(label), nullptr);
  EXPECT_EQ(PeerOf<QLabel>(label)->text(), Text("本题剩余时间:"));
  ASSERT_NE(PeerOf<QLineEdit>(edit), nullptr);
  ASSERT_NE(PeerOf<QComboBox>(combo), nullptr);
  EXPECT_EQ(PeerOf<QComboBox>(combo)->count(), 2);
  EXPECT_EQ(PeerOf<QComboBox>(combo)->itemText(1), Text("页面设置"));
  EXPECT_EQ(PeerOf<QComboBox>(combo)->currentIndex(), 0);
  QListWidget* items = PeerOf<QListWidget>(list);
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->count(), 2);
  EXPECT_EQ(items->item(0)->text(), Text("字形"));
  EXPECT_EQ(items->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(items->item(1)->checkState(), Qt::Checked);

  // Compares with the rectangle the window manager reports rather than with the numbers given in
  // SetUp, so it holds for whatever size a control really got.
  for (const CWnd* control :
       std::vector<const CWnd*>{&button, &check, &label, &edit, &combo, &list, &pane}) {
    QWidget* peer = TheDisplay().PeerWidget(control->GetSafeHwnd());
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(peer->parentWidget(), window);
    EXPECT_EQ(peer->geometry(), WindowRectInParent(control->GetSafeHwnd()));
    EXPECT_TRUE(peer->isVisible());
  }
  const std::vector<PEERVIEW> views = TheDisplay().PeersOf(top.GetSafeHwnd());
  // One view per child, the top window not counted. The button was created first and comes first;
  // its corners 10,10 and 66,32 give a size of 56 by 22.
  ASSERT_EQ(views.size(), 7u);
  EXPECT_EQ(views[0].text, Gbk("评分"));
  EXPECT_EQ(views[0].rect, QRect(10, 10, 56, 22));
}

// Changes several windows and syncs once, so a single Sync must carry text, place, visibility,
// enabled state, items and check marks together.
TEST_F(PeersTest, ChangesThroughTheWindowManagerReachThePeers) {
  button.SetWindowText(G("重做"));
  button.MoveWindow(20, 12, 60, 24);
  label.ShowWindow(SW_HIDE);
  edit.EnableWindow(FALSE);
  combo.AddString(G("工作表"));
  combo.SetCurSel(2);
  list.SetCheck(0, 1);
  TheDisplay().Sync();
  EXPECT_EQ(PeerOf<QPushButton>(button)->text(), Text("重做"));
  EXPECT_EQ(PeerOf<QPushButton>(button)->geometry(), QRect(20, 12, 60, 24));
  EXPECT_FALSE(PeerOf<QLabel>(label)->isVisible());
  EXPECT_FALSE(PeerOf<QLineEdit>(edit)->isEnabled());
  EXPECT_EQ(PeerOf<QComboBox>(combo)->currentText(), Text("工作表"));
  EXPECT_EQ(PeerOf<QListWidget>(list)->item(0)->checkState(), Qt::Checked);
  // Setting a Qt widget's state can emit the same signals as a person's action. Those must not
  // come back to the window as commands.
  EXPECT_TRUE(top.m_commands.empty()) << "mirroring tells the module nothing";

  // The handle is kept because the object no longer has it once the window is destroyed.
  const HWND gone = button.GetSafeHwnd();
  button.DestroyWindow();
  TheDisplay().Sync();
  EXPECT_EQ(TheDisplay().PeerWidget(gone), nullptr);
  const HWND window = top.GetSafeHwnd();
  // Destroying the top window destroys its children too, so their peers must go with it.
  top.DestroyWindow();
  TheDisplay().Sync();
  EXPECT_EQ(TheDisplay().PeerWidget(window), nullptr);
  EXPECT_EQ(TheDisplay().PeerWidget(list.GetSafeHwnd()), nullptr);
}

TEST_F(PeersTest, APersonsActionsArriveAsTheControlsNotifications) {
  // BN_CLICKED is zero, so the expected value is simply the id, 654.
  QTest::mouseClick(PeerOf<QPushButton>(button), Qt::LeftButton);
  ASSERT_EQ(top.m_commands.size(), 1u);
  EXPECT_EQ(top.m_commands[0], MAKEWPARAM(654, BN_CLICKED));

  QComboBox* categories = PeerOf<QComboBox>(combo);
  // Emitting the signal does not change the Qt box itself, so the selection of 1 below comes from
  // the index the signal carries.
  categories->activated(1);  // what choosing an item in the drop-down emits
  ASSERT_EQ(top.m_commands.size(), 2u);
  EXPECT_EQ(top.m_commands[1], MAKEWPARAM(0, CBN_SELCHANGE));
  EXPECT_EQ(combo.GetCurSel(), 1);

  // Item 0 starts unchecked, so this is a real change, and it has to reach both the window's state
  // and its parent.
  PeerOf<QListWidget>(list)->item(0)->setCheckState(Qt::Checked);
  ASSERT_EQ(top.m_commands.size(), 3u);
  EXPECT_EQ(top.m_commands[2], MAKEWPARAM(1, CLBN_CHKCHANGE));
  EXPECT_EQ(list.GetCheck(0), 1);

  // Two keys mean two changes, so the last command is checked rather than the count.
  QTest::keyClicks(PeerOf<QLineEdit>(edit), "13");
  EXPECT_EQ(std::string(edit.GetWindowText()), "13");
  EXPECT_EQ(top.m_commands.back(), MAKEWPARAM(5, 0x0300)) << "EN_CHANGE";

  QWidget* window = TheDisplay().PeerWidget(top.GetSafeHwnd());
  // The close request travels to the window as WM_CLOSE. Pump lets it through if it was posted,
  // and CLoggingWnd counts and refuses it.
  window->close();
  Pump();
  EXPECT_EQ(top.m_nCloses, 1) << "closing the peer asks the window";
  EXPECT_TRUE(window->isVisible()) << "the window refused; its peer stays";
}

// Covers both ways text arrives: key events that carry it, and an input method's commit, which has
// no key. Each Chinese character must become two WM_CHAR bytes in the right order, or the pane's
// text would not match.
TEST_F(PeersTest, ChineseTypedIntoAPaneReachesTheWindowAsGbk) {
  QWidget* peer = TheDisplay().PeerWidget(pane.GetSafeHwnd());
  ASSERT_NE(peer, nullptr);
  auto* view = peer->findChild<QPlainTextEdit*>();
  ASSERT_NE(view, nullptr);
  // Qt gives the keyboard focus to widgets of the active window, so the top peer is made active
  // before the click.
  QApplication::setActiveWindow(TheDisplay().PeerWidget(top.GetSafeHwnd()));
  // In a scrolling text widget the viewport receives the mouse, not the widget itself.
  QTest::mouseClick(view->viewport(), Qt::LeftButton);
  TheDisplay().Sync();
  EXPECT_EQ(GetFocus(), pane.GetSafeHwnd()) << "a click into the text gives the pane the focus";
  EXPECT_TRUE(view->hasFocus()) << "and the keys keep going to the text";
  for (const char* typed : {"成", "绩", "a", "b"}) {
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(typed));
    QApplication::sendEvent(view, &key);
  }
  QInputMethodEvent composed;
  composed.setCommitString(QString::fromUtf8("表"));
  QApplication::sendEvent(view, &composed);
  EXPECT_EQ(std::string(pane.GetWindowText()), Gbk("成绩ab表"));
  TheDisplay().Sync();
  EXPECT_EQ(view->toPlainText(), Text("成绩ab表")) << "the pane shows the window's text back";
}

TEST_F(PeersTest, TypingInAFieldIsTheCharactersAWindowMayRefuse) {
  CDigitsEdit digits;
  ASSERT_TRUE(digits.Create(WS_CHILD | WS_VISIBLE, RECT{210, 40, 260, 60}, &top, 6));
  TheDisplay().Sync();
  auto* field = qobject_cast<QLineEdit*>(TheDisplay().PeerWidget(digits.GetSafeHwnd()));
  ASSERT_NE(field, nullptr);
  // 1 is kept, a is refused and 2 is kept. The field must not insert the letter on its own, or it
  // would show 1a2 while the window holds 12.
  QTest::keyClicks(field, "1a2");
  EXPECT_EQ(std::string(digits.GetWindowText()), "12");
  EXPECT_EQ(field->text(), "12") << "the field shows what the window kept";
  // Counts this field's id and code only, so commands from other controls cannot disturb the
  // result.
  const auto changes =
      std::count(top.m_commands.begin(), top.m_commands.end(), MAKEWPARAM(6, 0x0300));
  EXPECT_EQ(changes, 2) << "EN_CHANGE for each change, none for the refused letter";
  // Backspace arrives as a character below 0x20, which the digit filter lets through.
  QTest::keyClick(field, Qt::Key_Backspace);
  EXPECT_EQ(std::string(digits.GetWindowText()), "1");
}

// A field that tells when it gets and loses the focus, as the weight editor commits on leaving.
class CFocusLoggingEdit : public CEdit {
 public:
  std::vector<UINT> m_focusMessages;

 protected:
  // Logs the two focus messages in order of arrival and still lets CEdit handle them.
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS) m_focusMessages.push_back(msg);
    return CEdit::WindowProc(msg, wParam, lParam);
  }
};

TEST_F(PeersTest, TheFocusFollowsThePersonAndTheWindowManagerBothWays) {
  CFocusLoggingEdit field;
  ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE, RECT{210, 40, 260, 60}, &top, 8));
  top.SetForegroundWindow();
  TheDisplay().Sync();
  QWidget* fieldPeer = TheDisplay().PeerWidget(field.GetSafeHwnd());
  QWidget* editPeer = TheDisplay().PeerWidget(edit.GetSafeHwnd());
  ASSERT_NE(fieldPeer, nullptr);
  ASSERT_NE(editPeer, nullptr);
  QApplication::setActiveWindow(TheDisplay().PeerWidget(top.GetSafeHwnd()));

  // First direction: the window manager's focus is copied to the peer by Sync.
  SetFocus(field.GetSafeHwnd());  // the module moves the focus
  TheDisplay().Sync();
  EXPECT_TRUE(fieldPeer->hasFocus());
  // Second direction: the click on the other peer moves the window manager's focus at once,
  // without a Sync.
  QTest::mouseClick(editPeer, Qt::LeftButton);  // the person moves it
  EXPECT_EQ(GetFocus(), edit.GetSafeHwnd());
  // Exactly two messages: if mirroring the focus echoed it back, the field would hear of it more
  // than once.
  ASSERT_EQ(field.m_focusMessages.size(), 2u);
  EXPECT_EQ(field.m_focusMessages[0], WM_SETFOCUS);
  EXPECT_EQ(field.m_focusMessages[1], WM_KILLFOCUS) << "the field hears it lost the focus";
}

TEST(DisplayStandIns, ALayeredTopLevelWindowIsNeverDrawnWhileOthersAre) {
  CScopedDisplay installed{TheDisplay()};
  CLoggingWnd plain;
  CLoggingWnd standIn;  // stands for a window another program draws, as the office's main window
  ASSERT_TRUE(plain.CreateTop());
  // The window is created visible, so its style WS_EX_LAYERED is what keeps the peer hidden. It
  // still has a peer, unlike a window of another thread.
  ASSERT_TRUE(standIn.CreateEx(WS_EX_LAYERED, AfxRegisterWndClass(0), "XLMAIN",
                               WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 640, 480}, nullptr, 0));
  TheDisplay().Sync();
  ASSERT_NE(TheDisplay().PeerWidget(plain.GetSafeHwnd()), nullptr);
  EXPECT_TRUE(TheDisplay().PeerWidget(plain.GetSafeHwnd())->isVisible());
  QWidget* hidden = TheDisplay().PeerWidget(standIn.GetSafeHwnd());
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->isVisible());
  // Mirroring a new place and size must not show the peer as a side effect.
  standIn.SetWindowPos(nullptr, 20, 30, 700, 500, SWP_NOZORDER);  // it follows the office's window
  TheDisplay().Sync();
  EXPECT_FALSE(hidden->isVisible());
}

TEST(DisplayThreads, WindowsOfAnotherThreadGetNoPeerAndNeverMakeTheDisplayWait) {
  CScopedDisplay installed{TheDisplay()};
  std::promise<HWND> created;
  std::promise<void> done;
  // The thread hands over its window through one promise and then blocks on the other. A Sync that
  // sent this window a message and waited for the answer would hang here.
  std::thread other([&] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "OtherThreadWindow";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "OtherThreadWindow", "other", WS_POPUP | WS_VISIBLE, 0, 0,
                                  50, 50, nullptr, nullptr, nullptr, nullptr);
    created.set_value(window);
    done.get_future().wait();  // not reading its messages meanwhile
    // A window can be destroyed only by the thread that created it, so this is done here and not
    // in the test body.
    DestroyWindow(window);
  });
  const HWND hwnd = created.get_future().get();
  ASSERT_NE(hwnd, nullptr);
  TheDisplay().Sync();
  EXPECT_EQ(TheDisplay().PeerWidget(hwnd), nullptr);
  // Has to come before join, since the thread waits for it. The join keeps the captured promises
  // alive until the thread has ended.
  done.set_value();
  other.join();
}

TEST(DisplayScreen, TheScreensSizeIsTheWindowManagersScreen) {
  // Called for its effect: the display must exist before the metrics are read.
  TheDisplay();
  // The tests run on a 1440x900 screen, not the window manager's standard 1280x1024.
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1440);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 900);
}

TEST(DisplayLoop, GetMessageServesTheDisplayWhileItWaits) {
  CScopedDisplay installed{TheDisplay()};
  CLoggingWnd top;
  ASSERT_TRUE(top.CreateTop());
  CButton button;
  ASSERT_TRUE(button.Create(G("完成"), WS_CHILD | WS_VISIBLE, RECT{10, 10, 66, 32}, &top, 653));
  // Nothing is posted: only a click that Qt delivers while GetMessage waits can end the wait.
  QTimer::singleShot(50, [&] {
    QTest::mouseClick(qobject_cast<QPushButton*>(TheDisplay().PeerWidget(button.GetSafeHwnd())),
                      Qt::LeftButton);
    // Runs after the click. GetMessage then returns 0 and the loop ends; without this the test
    // would wait forever.
    PostQuitMessage(0);
  });
  MSG msg{};
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  ASSERT_EQ(top.m_commands.size(), 1u);
  EXPECT_EQ(top.m_commands[0], MAKEWPARAM(653, BN_CLICKED));
}

}  // namespace
