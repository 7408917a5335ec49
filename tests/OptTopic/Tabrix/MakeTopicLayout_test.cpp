// Where the authoring window puts its children and itself: the layout for a window size and
// split ratio, docking beside the spreadsheet's main window (maximized, restored, by a
// double-click on the caption), and the splitter between the operation list and the
// description; first as arithmetic, then on the live window.
#include "OptTopic/Tabrix/MakeTopicLayout.h"

#include <gtest/gtest.h>

#include "MakeTopicWnd_test.h"
#include "platform/win/window_pos.h"

namespace {

void ExpectPlace(const CPlace& place, int x, int y, int cx, int cy, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(place.x, x);
  EXPECT_EQ(place.y, y);
  EXPECT_EQ(place.cx, cx);
  EXPECT_EQ(place.cy, cy);
}

void ExpectRect(const RECT& rect, int left, int top, int right, int bottom, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(rect.left, left);
  EXPECT_EQ(rect.top, top);
  EXPECT_EQ(rect.right, right);
  EXPECT_EQ(rect.bottom, bottom);
}

TEST(MakeTopicLayoutTest, AWindow522WideSplitsAtTwoHundred) {
  // W = window width + 2 = 522, H = window height - 26 = 134.
  CMakeTopicLayout layout;
  ASSERT_TRUE(ComputeMakeTopicLayout(RECT{0, 0, 520, 160}, 0.5f, layout));
  ASSERT_TRUE(layout.bSplit);
  ExpectPlace(layout.subItems, 1, 25, 116, 92, "sub-item list");
  ExpectPlace(layout.actionBar, 122, 2, 196, 21, "command bar: g - 4");
  ExpectPlace(layout.optList, 122, 25, 198, 92, "operation list: g - 2 wide");
  ExpectPlace(layout.description, 326, 25, 186, 92, "description at g + 126, W - g - 136 wide");
  ExpectRect(layout.splitter, 320, 25, 326, 118, "splitter");
  ExpectPlace(layout.fontButton, 326, 1, 24, 22, "字体");
  ExpectPlace(layout.sampleButton, 352, 1, 24, 22, "示例对象");
  ExpectPlace(layout.helpButton, 378, 1, 24, 22, "帮助");
  ExpectPlace(layout.hint, 1, 120, 522, 14, "hint label");
}

TEST(MakeTopicLayoutTest, NarrowAndLowWindows) {
  struct Case {
    const char* what;
    RECT window;
    BOOL laidOut;
    bool split;
  };
  const Case cases[] = {
      {"W = 124 still splits", {0, 0, 122, 100}, TRUE, true},
      {"W = 123 keeps only the list and the bar", {0, 0, 121, 100}, TRUE, false},
      {"H = 10 is laid out", {0, 0, 520, 36}, TRUE, true},
      {"H = 9 is not", {0, 0, 520, 35}, FALSE, false},
      {"an empty window is not", {0, 0, 0, 0}, FALSE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMakeTopicLayout layout;
    EXPECT_EQ(ComputeMakeTopicLayout(c.window, 0.5f, layout), c.laidOut);
    if (!c.laidOut) continue;
    EXPECT_EQ(layout.bSplit, c.split);
    if (!c.split) {
      ExpectPlace(layout.actionBar, 122, 2, 72, 21, "the bar's narrow place");
    }
  }
}

TEST(MakeTopicLayoutTest, DockingFollowsTheSpreadsheetsPlace) {
  struct Case {
    const char* what;
    RECT excel;
    bool byDoubleClick;
    CPlace tool;
    bool moveExcel;
    int excelTop;
  };
  const Case cases[] = {
      {"maximized: the strip at -4, the spreadsheet's top at 156",
       {-4, -4, 1284, 998},
       false,
       {-4, -4, 1288, 160},
       true,
       156},
      {"maximized on a low screen: the top stops 18 above the bottom",
       {-4, -4, 1284, 150},
       false,
       {-4, -4, 1288, 160},
       true,
       132},
      {"restored with its top at 300: the strip from 140 to 300",
       {100, 300, 900, 800},
       false,
       {100, 140, 800, 160},
       false,
       0},
      {"double-click, spreadsheet low enough: above it",
       {100, 300, 900, 800},
       true,
       {100, 140, 800, 160},
       false,
       0},
      {"double-click, spreadsheet at 156: the strip at the top",
       {0, 156, 800, 800},
       true,
       {0, -4, 800, 160},
       true,
       156},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CDockPlace place = c.byDoubleClick
                                 ? DockOnDoubleClick(c.excel)
                                 : DockAfterExcelChange(c.excel, IsAtMaximizedOffsets(c.excel));
    ExpectPlace(place.tool, c.tool.x, c.tool.y, c.tool.cx, c.tool.cy, "tool window");
    EXPECT_EQ(place.bMoveExcel, c.moveExcel);
    if (c.moveExcel) {
      EXPECT_EQ(place.nExcelTop, c.excelTop);
    }
  }
}

TEST(MakeTopicLayoutTest, TheSplitterMovesOnlyAwayFromTheEdges) {
  struct Case {
    int x;
    BOOL moved;
    float ratio;
  };
  const int width = 600;
  const Case cases[] = {{150, FALSE, 0.5f},
                        {191, FALSE, 0.5f},
                        {192, TRUE, 68.0f / 478},
                        {568, TRUE, 444.0f / 478},
                        {580, FALSE, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    float ratio = 0.5f;
    EXPECT_EQ(DragSplitter(c.x, width, ratio), c.moved);
    EXPECT_FLOAT_EQ(ratio, c.ratio);
  }
}

TEST(MakeTopicWndTest, DocksAboveTheMaximizedSpreadsheetAndFollowsItWhenRestored) {
  AuthoringWindowBench bench;
  RECT tool{}, excel{};
  bench.wnd().GetWindowRect(&tool);
  GetWindowRect(bench.excelWnd(), &excel);
  ExpectRect(tool, -4, -4, 1284, 156, "the strip at y = -4, 160 high");
  EXPECT_EQ(excel.top, 156) << "the spreadsheet's top moved down to 156";

  SetWindowPos(bench.excelWnd(), nullptr, 100, 300, 800, 500, SWP_NOZORDER | SWP_NOACTIVATE);
  bench.wnd().GetWindowRect(&tool);
  GetWindowRect(bench.excelWnd(), &excel);
  ExpectRect(tool, 100, 140, 900, 300, "the strip above the restored spreadsheet");
  EXPECT_EQ(excel.top, 300) << "a restored spreadsheet stays where it is";
}

TEST(MakeTopicWndTest, ChildrenTakeTheirPlacesInAWindow522Wide) {
  AuthoringWindowBench bench;
  // Floating, the window keeps the size it is given.
  bench.wnd().SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
  ASSERT_FALSE(bench.wnd().IsDocked());
  bench.wnd().MoveWindow(40, 64, 520, 160);
  const RECT list = bench.ChildRect(bench.wnd().GetOptList());
  const RECT view = bench.ChildRect(*bench.wnd().GetDescriptionView());
  EXPECT_EQ(list.right - list.left, 198);
  EXPECT_EQ(view.left, 326);
  EXPECT_EQ(view.right - view.left, 186);
  ExpectRect(bench.wnd().GetSplitterRect(), 320, 25, 326, 118, "splitter");
  ExpectRect(bench.wnd().GetFloatingRect(), 40, 64, 560, 224, "the floating place is kept");
}

TEST(MakeTopicWndTest, ADoubleClickOnTheCaptionFloatsAndDocksAgain) {
  AuthoringWindowBench bench;
  bench.wnd().SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
  RECT tool{};
  bench.wnd().GetWindowRect(&tool);
  ExpectRect(tool, 40, 64, 600, 224, "the floating rectangle of a new window");
  EXPECT_TRUE(IsZoomed(bench.excelWnd())) << "the spreadsheet is maximized again";
  RECT excel{};
  GetWindowRect(bench.excelWnd(), &excel);
  EXPECT_EQ(excel.top, -4) << "and takes the whole screen back";

  bench.wnd().SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
  EXPECT_TRUE(bench.wnd().IsDocked());
  bench.wnd().GetWindowRect(&tool);
  GetWindowRect(bench.excelWnd(), &excel);
  ExpectRect(tool, -4, -4, 1284, 156, "docked again at the top");
  EXPECT_EQ(excel.top, 156);
}

TEST(MakeTopicWndTest, DraggingTheSplitterChangesTheRatioOnlyInsideItsRange) {
  AuthoringWindowBench bench;
  CMakeTopicWnd& wnd = bench.wnd();
  RECT client{};
  wnd.GetClientRect(&client);
  const RECT splitter = wnd.GetSplitterRect();
  wnd.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(splitter.left + 1, splitter.top + 1));
  ASSERT_TRUE(wnd.IsDragging());
  struct Case {
    int x;
    bool moves;
  };
  const Case cases[] = {{150, false}, {static_cast<int>(client.right) - 20, false}, {400, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    const float before = wnd.GetSplitRatio();
    wnd.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(c.x, 30));
    if (c.moves) {
      EXPECT_FLOAT_EQ(wnd.GetSplitRatio(),
                      static_cast<float>(c.x - 124) / static_cast<float>(client.right - 122));
      EXPECT_NE(wnd.GetSplitterRect().left, splitter.left) << "laid out again";
    } else {
      EXPECT_FLOAT_EQ(wnd.GetSplitRatio(), before);
    }
  }
  wnd.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(400, 30));
  EXPECT_FALSE(wnd.IsDragging());
}

}  // namespace
