// Panes, report lists and top-level windows on the display: a caption pane shows its text and
// hands clicks on, the report list draws its rows where the window has them and a double-click
// on a row reaches the window as on the window itself, a topmost window stays on top.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/mfc/list_view.h"
#include "platform/mfc/rich_edit_view.h"
#include "platform/mfc/spin_button_ctrl.h"
#include "platform/mfc/tool_tip_ctrl.h"
#include "platform/win/text.h"
#include "tests/platform/display/test_display.h"

namespace {

// A top-level window that logs the list's double-clicks.
class CHostWnd : public CWnd {
 public:
  // The corners 50,50 and 450,250 make a window 400 wide and 200 high; the test that moves a
  // window checks that this width survives.
  BOOL CreateTop(DWORD exStyle = 0) {
    return CreateEx(exStyle, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE,
                    RECT{50, 50, 450, 250}, nullptr, 0);
  }
  std::vector<int> m_doubleClickedRows;
  std::vector<WPARAM> m_scrolls;
  int m_nMoves = 0;

 protected:
  // Logs first and then hands the message to CWnd, so logging changes nothing about how the window
  // behaves.
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_MOVE) ++m_nMoves;
    if (msg == WM_VSCROLL) m_scrolls.push_back(wParam);
    // The message test has to come first: lParam points to an NMHDR only for WM_NOTIFY. The second
    // cast holds because an NMITEMACTIVATE begins with that header.
    if (msg == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == NM_DBLCLK) {
      m_doubleClickedRows.push_back(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
    }
    return CWnd::WindowProc(msg, wParam, lParam);
  }
};

// A flat button: a pane with a caption that counts the clicks it gets and relays the mouse to
// its tip.
class CFlatButton : public CWnd {
 public:
  // Not owned. While it is null the mouse messages are not relayed, so tests without a tip leave
  // it alone.
  CToolTipCtrl* m_pTip = nullptr;
  // The caption is passed as GBK bytes, as the window's text is; tests convert it with Utf8ToGbk.
  // The pane is 60 by 20, so the points clicked in the tests lie inside it.
  BOOL CreateIn(CWnd* parent, const std::string& caption) {
    return Create(AfxRegisterWndClass(0), caption.c_str(), WS_CHILD | WS_VISIBLE,
                  RECT{300, 2, 360, 22}, parent, 154);
  }
  // The lParam of every WM_LBUTTONUP, with x in the low word and y in the high word. Presses are
  // not logged, so a full click adds one entry.
  std::vector<LPARAM> m_clicks;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_LBUTTONUP) m_clicks.push_back(lParam);
    if (m_pTip != nullptr && (msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN)) {
      // RelayEvent takes a whole MSG, so one is rebuilt from the arguments; its time and screen
      // point are left at zero.
      const MSG relayed{m_hWnd, msg, wParam, lParam, 0, {0, 0}};
      m_pTip->RelayEvent(&relayed);
    }
    return CWnd::WindowProc(msg, wParam, lParam);
  }
};

// The text goes from the window to a QLabel inside the pane's peer, and the click goes the other
// way, from the peer to the pane's WindowProc. Sync comes before the peer is looked up, so that
// the display has caught up with the new windows.
TEST(Panes, ACaptionPaneShowsItsTextAndHandsTheClickOn) {
  CScopedDisplay installed{TheDisplay()};
  CHostWnd host;
  ASSERT_TRUE(host.CreateTop());
  CFlatButton flat;
  ASSERT_TRUE(flat.CreateIn(&host, Utf8ToGbk("添加操作")));
  TheDisplay().Sync();
  QWidget* peer = TheDisplay().PeerWidget(flat.GetSafeHwnd());
  ASSERT_NE(peer, nullptr);
  auto* caption = peer->findChild<QLabel*>();
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text(), QString::fromUtf8("添加操作"));
  QTest::mouseClick(peer, Qt::LeftButton, Qt::NoModifier, QPoint(7, 5));
  ASSERT_EQ(flat.m_clicks.size(), 1u);
  EXPECT_EQ(flat.m_clicks[0], MAKELPARAM(7, 5)) << "the point in the pane's client area";
}

// Rows are 16 pixels high, so row n covers y from 16n to 16n + 15. The pixels are sampled one
// below a row's top edge, at x 200, inside the second column (28 to 327) and to the right of its
// short words.
TEST(Panes, AReportListIsDrawnAndClickedWhereTheWindowHasItsRows) {
  CScopedDisplay installed{TheDisplay()};
  CHostWnd host;
  ASSERT_TRUE(host.CreateTop());
  CListView list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, RECT{10, 30, 390, 190}, &host, 3));
  list.GetListCtrl().InsertColumn(0, "", LVCFMT_LEFT, 28);
  list.GetListCtrl().InsertColumn(1, "", LVCFMT_LEFT, 300);
  for (const char* text : {"bold", "hidden", "landscape"}) {
    const int row = list.InsertItem(list.GetItemCount(), "33");
    list.GetListCtrl().SetItemText(row, 1, text);
  }
  // Counted from zero, so this is the row "hidden".
  list.SetSelectedItem(1);
  TheDisplay().Sync();
  QWidget* peer = TheDisplay().PeerWidget(list.GetSafeHwnd());
  ASSERT_NE(peer, nullptr);
  const QImage image = peer->grab().toImage();
  const QColor highlight = peer->palette().highlight().color();
  // The selected row (the second, 16 to 31) is highlighted, its neighbours are not.
  EXPECT_EQ(image.pixelColor(200, 16 + 1), highlight);
  EXPECT_NE(image.pixelColor(200, 1), highlight);
  EXPECT_NE(image.pixelColor(200, 32 + 1), highlight);

  // y is 2 * 16 + 8 = 40, the middle of the third row, which has index 2. The double-click must
  // both notify the host and move the selection there from row 1.
  QTest::mouseDClick(peer, Qt::LeftButton, Qt::NoModifier, QPoint(100, 2 * 16 + 8));
  ASSERT_FALSE(host.m_doubleClickedRows.empty());
  EXPECT_EQ(host.m_doubleClickedRows.back(), 2);
  EXPECT_EQ(list.GetSelectedItem(), 2);
  // The peer is painted from the window's state, so the moved selection is looked for after
  // another Sync.
  TheDisplay().Sync();
  EXPECT_EQ(peer->grab().toImage().pixelColor(200, 32 + 1), highlight) << "the selection moved";
}

// A rich edit view that logs where the mouse reaches it.
class CClickedView : public CRichEditView {
 public:
  std::vector<LPARAM> m_presses;

 protected:
  // Records the point as the window receives it, before the view acts on the press. It may differ
  // from the point clicked in the Qt text.
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_LBUTTONDOWN) m_presses.push_back(lParam);
    return CRichEditView::WindowProc(msg, wParam, lParam);
  }
};

// A click is translated by character, not by pixel: Qt finds the character under the mouse, and
// the window gets the point where its own layout has that character. The keys typed afterwards
// show that both sides agree on the caret.
TEST(Panes, AClickInTheTextPlacesTheWindowsCaretAndReachesItAtItsCharacter) {
  CScopedDisplay installed{TheDisplay()};
  CHostWnd host;
  ASSERT_TRUE(host.CreateTop());
  CClickedView view;
  // The view is a local variable, so it must not delete itself when its window is destroyed.
  view.m_bAutoDelete = false;
  ASSERT_TRUE(view.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE, RECT{10, 10, 390, 190},
                          &host, 23));
  // The text goes in one GBK byte per WM_CHAR: seven messages for five characters, as 成 and 绩 take
  // two each. The loop variable is unsigned because a plain char above 0x7F could be sign-extended
  // in wParam.
  for (unsigned char key : Utf8ToGbk("成绩\rAB")) view.SendMessage(WM_CHAR, key);
  // Typing left the caret at the end. Moving it to 0 makes the next check tell a mirrored caret
  // from one that merely stayed where the text ended.
  view.GetRichEditCtrl().SetSel(0, 0);
  TheDisplay().Sync();
  auto* text = TheDisplay().PeerWidget(view.GetSafeHwnd())->findChild<QPlainTextEdit*>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->textCursor().position(), 0) << "the caret shown is the window's";

  // Before "B": the fifth character (成 绩 break A B), second line, second column.
  QTextCursor beforeB(text->document());
  beforeB.setPosition(4);
  // One pixel to the right of the caret line puts the click just inside B, still nearer to its
  // left edge, so the position stays 4.
  const QPoint point = text->cursorRect(beforeB).center() + QPoint(1, 0);
  QTest::mouseClick(text->viewport(), Qt::LeftButton, Qt::NoModifier, point);
  // Starts from a value that is no position, so a GetSel that fills in nothing fails the checks.
  long start = -1;
  long end = -1;
  view.GetRichEditCtrl().GetSel(start, end);
  EXPECT_EQ(start, 4);
  EXPECT_EQ(end, 4);
  ASSERT_FALSE(view.m_presses.empty());
  EXPECT_EQ(view.m_presses.back(), MAKELPARAM(1 * 8 + 4, 1 * 16 + 8))
      << "the middle of the window's own cell for that character";
  // The line break counts as one position in the selection but as two characters, \r\n, in the
  // window's text. Typing at 4 therefore gives AxB and leaves the caret at 5.
  QTest::keyClick(text, Qt::Key_X);
  EXPECT_EQ(view.GetRichEditCtrl().GetWindowText(), Utf8ToGbk("成绩\r\nAxB"));
  TheDisplay().Sync();
  EXPECT_EQ(text->textCursor().position(), 5) << "the caret follows the typing";
  // The caret keys and Delete reach the window as a keyboard sends them.
  QTest::keyClick(text, Qt::Key_Left);
  // From 5, two steps left reach 3, before A. Delete leaves xB, End goes behind B, and y is typed
  // there.
  QTest::keyClick(text, Qt::Key_Left);
  QTest::keyClick(text, Qt::Key_Delete);
  QTest::keyClick(text, Qt::Key_End);
  QTest::keyClick(text, Qt::Key_Y);
  EXPECT_EQ(view.GetRichEditCtrl().GetWindowText(), Utf8ToGbk("成绩\r\nxBy"));
  view.DestroyWindow();
}

// The description shows its runs as the window formats them: bold red, then plain; a format
// changed without the text changing shows too.
TEST(Panes, TheTextShowsTheWindowsFormats) {
  CScopedDisplay installed{TheDisplay()};
  CHostWnd host;
  ASSERT_TRUE(host.CreateTop());
  CRichEditView view;
  view.m_bAutoDelete = false;
  ASSERT_TRUE(view.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, RECT{10, 10, 390, 190}, &host, 23));
  for (unsigned char key : Utf8ToGbk("粗体plain")) view.SendMessage(WM_CHAR, key);
  CRichEditCtrl& ctrl = view.GetRichEditCtrl();
  // Positions count characters, not bytes: 0 to 2 covers 粗体, although it was typed as four bytes.
  ctrl.SetSel(0, 2);
  CHARFORMAT bold{};
  bold.cbSize = sizeof bold;
  // The mask says which members of the structure count; an effect or size without its bit here is
  // ignored.
  bold.dwMask = CFM_BOLD | CFM_COLOR | CFM_SIZE;
  bold.dwEffects = CFE_BOLD;
  bold.crTextColor = RGB(255, 0, 0);
  // The height is in twips, 20 to a point, so 280 becomes the 14 points checked below.
  bold.yHeight = 14 * 20;
  ASSERT_TRUE(ctrl.SetSelectionCharFormat(bold));
  TheDisplay().Sync();
  auto* text = TheDisplay().PeerWidget(view.GetSafeHwnd())->findChild<QPlainTextEdit*>();
  ASSERT_NE(text, nullptr);
  // Makes a new cursor at each call, so it reads the document as it is after the latest Sync.
  // Index 1 is 体, the end of the bold run; index 3 is the l of "plain".
  auto formatAt = [&](int position) {
    QTextCursor cursor(text->document());
    cursor.setPosition(position + 1);  // the format of the character before the cursor
    return cursor.charFormat();
  };
  EXPECT_EQ(text->toPlainText(), QString::fromUtf8("粗体plain"));
  EXPECT_EQ(formatAt(1).fontWeight(), QFont::Bold);
  EXPECT_EQ(formatAt(1).foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(formatAt(1).fontPointSize(), 14.0);
  EXPECT_EQ(formatAt(3).fontWeight(), QFont::Normal);

  // Selects "plain" and changes its format alone. The text stays equal, so a display that compared
  // only texts would miss this.
  ctrl.SetSel(2, 7);
  CHARFORMAT italic{};
  italic.cbSize = sizeof italic;
  italic.dwMask = CFM_ITALIC;
  italic.dwEffects = CFE_ITALIC;
  ASSERT_TRUE(ctrl.SetSelectionCharFormat(italic));
  TheDisplay().Sync();
  EXPECT_TRUE(formatAt(3).fontItalic());
  view.DestroyWindow();
}

// The control is 16 by 20: y 3 hits the upper arrow and y 17 the lower one. One click up and two
// down take 50 to 51 and then to 49. The host hears one WM_VSCROLL per click and none for SetRange
// or SetPos.
TEST(Panes, TheSpinStepsByTheArrowClicked) {
  CScopedDisplay installed{TheDisplay()};
  CHostWnd host;
  ASSERT_TRUE(host.CreateTop());
  CSpinButtonCtrl spin;
  ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 26, 30}, &host, 10));
  spin.SetRange(0, 100);
  spin.SetPos(50);
  TheDisplay().Sync();
  QWidget* peer = TheDisplay().PeerWidget(spin.GetSafeHwnd());
  ASSERT_NE(peer, nullptr);
  QTest::mouseClick(peer, Qt::LeftButton, Qt::NoModifier, QPoint(8, 3));
  EXPECT_EQ(spin.GetPos(), 51);
  QTest::mouseClick(peer, Qt::LeftButton, Qt::NoModifier, QPoint(8, 17));
  QTest::mouseClick(peer, Qt::LeftButton, Qt::NoModifier, QPoint(8, 17));
  EXPECT_EQ(spin.GetPos(), 49);
  EXPECT_EQ(host.m_scrolls.size(), 3u);
}

// The tip depends on the whole chain: the peer's mouse event becomes a message to the pane, the
// pane relays it, and the tip's window changes its visibility, which Sync then mirrors.
TEST(Panes, AToolsTipShowsWhileTheMouseRestsOnTheTool) {
  CScopedDisplay installed{TheDisplay()};
  CHostWnd host;
  ASSERT_TRUE(host.CreateTop());
  CFlatButton flat;
  ASSERT_TRUE(flat.CreateIn(&host, "bold"));
  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(&host));
  tip.AddTool(&flat, Utf8ToGbk("添加关于当前选中的操作项的操作").c_str());
  tip.Activate(TRUE);
  flat.m_pTip = &tip;
  TheDisplay().Sync();
  QWidget* peer = TheDisplay().PeerWidget(flat.GetSafeHwnd());
  ASSERT_NE(peer, nullptr);
  // The move is built by hand and sent straight to the peer, so the test does not depend on where
  // the real pointer is.
  QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), peer->mapToGlobal(QPointF(10, 10)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(peer, &move);
  TheDisplay().Sync();
  // The tip's peer is itself the label, while a caption pane holds its label as a child.
  auto* shown = qobject_cast<QLabel*>(TheDisplay().PeerWidget(tip.GetSafeHwnd()));
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->isVisible());
  EXPECT_TRUE(shown->windowFlags() & Qt::ToolTip);
  EXPECT_EQ(shown->text(), QString::fromUtf8("添加关于当前选中的操作项的操作"));
  QTest::mouseClick(peer, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  TheDisplay().Sync();
  EXPECT_FALSE(shown->isVisible()) << "a press hides the tip";
}

TEST(TopLevel, AWindowWithoutACaptionHasNoFrame) {
  CScopedDisplay installed{TheDisplay()};
  CHostWnd popup;
  ASSERT_TRUE(popup.CreateTop());
  CWnd overlapped;
  ASSERT_TRUE(overlapped.CreateEx(0, AfxRegisterWndClass(0), "overlapped",
                                  WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{60, 60, 300, 200}, nullptr,
                                  0));
  TheDisplay().Sync();
  EXPECT_TRUE(TheDisplay().PeerWidget(popup.GetSafeHwnd())->windowFlags() &
              Qt::FramelessWindowHint);
  QWidget* framed = TheDisplay().PeerWidget(overlapped.GetSafeHwnd());
  EXPECT_FALSE(framed->windowFlags() & Qt::FramelessWindowHint);
  // The window rectangle is 240 by 140 with its frame. The client rectangle starts at 0,0, so its
  // right and bottom are the width and height the peer must have.
  RECT client{};
  overlapped.GetClientRect(&client);
  EXPECT_EQ(framed->size(), QSize(client.right, client.bottom)) << "the peer is the client area";
}

TEST(TopLevel, ATopmostWindowIsKeptOnTop) {
  CScopedDisplay installed{TheDisplay()};
  CHostWnd plain;
  ASSERT_TRUE(plain.CreateTop());
  CHostWnd topmost;
  ASSERT_TRUE(topmost.CreateTop());
  TheDisplay().Sync();
  EXPECT_FALSE(TheDisplay().PeerWidget(topmost.GetSafeHwnd())->windowFlags() &
               Qt::WindowStaysOnTopHint);
  // With SWP_NOMOVE and SWP_NOSIZE the four zeros are ignored, and only the place in the stacking
  // order changes.
  topmost.SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  TheDisplay().Sync();
  QWidget* peer = TheDisplay().PeerWidget(topmost.GetSafeHwnd());
  EXPECT_TRUE(peer->windowFlags() & Qt::WindowStaysOnTopHint);
  // Qt hides a widget when its window flags change, so the display has to show it again.
  EXPECT_TRUE(peer->isVisible()) << "shown again after the flag changed";
}

TEST(TopLevel, APersonsMoveOfTheWindowReachesTheWindowManager) {
  CScopedDisplay installed{TheDisplay()};
  CHostWnd host;
  ASSERT_TRUE(host.CreateTop());
  TheDisplay().Sync();
  QWidget* peer = TheDisplay().PeerWidget(host.GetSafeHwnd());
  ASSERT_NE(peer, nullptr);
  // Creating the window may already have counted moves, so later counts are compared with this
  // one.
  const int moves = host.m_nMoves;
  for (int i = 0; i < 20; ++i) QTest::qWait(10);  // mapped, and the window system's answers in
  EXPECT_EQ(host.m_nMoves, moves) << "the display's own placing is no person's move";
  const std::string command = "xdotool windowmove " + std::to_string(peer->winId()) + " 300 220";
  // Moves the native window from outside the process, as a person dragging it would. The test
  // needs xdotool and an X display; if the command fails, it ends here.
  ASSERT_EQ(std::system(command.c_str()), 0);
  RECT rect{};
  // The move arrives asynchronously, so this polls for up to about two seconds and stops once the
  // left edge is 300.
  for (int i = 0; i < 200 && rect.left != 300; ++i) {
    QTest::qWait(10);
    TheDisplay().ServeEvents();
    host.GetWindowRect(&rect);
  }
  EXPECT_EQ(rect.left, 300);
  EXPECT_EQ(rect.top, 220);
  EXPECT_EQ(rect.right - rect.left, 400) << "the size stays";
  EXPECT_GT(host.m_nMoves, moves) << "the module hears of the move";
  // This Sync would put the peer back if the window manager still held the old place.
  TheDisplay().Sync();
  EXPECT_EQ(peer->geometry().topLeft(), QPoint(300, 220)) << "the peer is not moved back";
}

}  // namespace
