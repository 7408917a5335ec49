// Geometry: client areas from the frame metrics, SetWindowPos and WM_WINDOWPOSCHANGING,
// maximize and restore with placements, and the topmost band.
#include "platform/win/window_pos.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/win/metrics.h"
#include "platform/win/window_focus.h"
#include "tests/platform/win/window_probe.h"

// Checks window rectangles against fixed numbers: client areas, moves, maximizing, visibility and
// the stacking order of top-level windows. Probe windows are created with known rectangles,
// changed through SetWindowPos, ShowWindow or SetWindowPlacement, and then read back, while a
// message log shows what the window was told on the way. The comparison and print operators for
// RECT serve the EXPECT_EQ checks and stay outside the anonymous namespace, where googletest finds
// them by argument-dependent lookup.
inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Lets a failed check print the four edges instead of raw bytes.
inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
  return os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

RECT WindowRect(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return r;
}

// Client rectangles start at 0, 0, so right and bottom are the width and height; WindowRect gives
// screen coordinates.
RECT ClientRect(HWND w) {
  RECT r{};
  GetClientRect(w, &r);
  return r;
}

TEST(WindowGeometry, ClientAreaIsTheWindowLessItsFrameCaptionAndScrollBars) {
  struct Case {
    const char* name;
    DWORD style;
    DWORD exStyle;
    RECT client;  // of a 400 x 300 window
  };
  const Case cases[] = {
      {"plain popup", WS_POPUP, 0, {0, 0, 400, 300}},
      {"bordered popup", WS_POPUP | WS_BORDER, 0, {0, 0, 398, 298}},
      {"overlapped window", WS_OVERLAPPEDWINDOW, 0, {0, 0, 392, 273}},
      {"tool window with sizing frame",
       WS_SYSMENU | WS_THICKFRAME,
       WS_EX_TOOLWINDOW,
       {0, 0, 392, 277}},
      {"dialog frame with caption", WS_POPUP | WS_CAPTION, 0, {0, 0, 394, 275}},
      {"popup with scroll bar and client edge",
       WS_POPUP | WS_VSCROLL,
       WS_EX_CLIENTEDGE,
       {0, 0, 380, 296}},
  };
  // The expected sizes follow from the metrics. A sizing frame takes 4 pixels a side and the
  // caption 19, so 400 x 300 becomes 392 x 273; the tool window's caption takes 15, leaving 277.
  // The dialog frame takes 3 a side. The client edge takes 2 a side and the scroll bar 16, so 400
  // - 4 - 16 is 380.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CProbe probe{"w", nullptr, nullptr, {}};
    HWND w = CreateProbe(&probe, c.style, RECT{10, 20, 410, 320}, nullptr, c.exStyle);
    EXPECT_EQ(ClientRect(w), c.client);
    RECT adjusted = c.client;
    // The style is read back from the window because creation may add to it: an overlapped window
    // gets a caption even when only WS_SYSMENU and WS_THICKFRAME were asked for.
    AdjustWindowRectEx(&adjusted, static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)), FALSE,
                       c.exStyle);
    // AdjustWindowRectEx leaves scroll bars out of its sum, so the way back to 400 x 300 holds
    // only without WS_VSCROLL.
    if (!(c.style & WS_VSCROLL)) {
      EXPECT_EQ(adjusted.right - adjusted.left, 400);
      EXPECT_EQ(adjusted.bottom - adjusted.top, 300);
    }
    DestroyWindow(w);
  }
}

TEST(WindowGeometry, ChildCoordinatesAreRelativeToTheParentClientArea) {
  CProbe probe{"w", nullptr, nullptr, {}};
  HWND top = CreateProbe(&probe, WS_OVERLAPPEDWINDOW, RECT{100, 100, 500, 400});
  HWND child = CreateProbe(&probe, WS_CHILD, RECT{10, 20, 60, 50}, top);
  // Client origin of the top window: frame 4, caption 19.
  EXPECT_EQ(WindowRect(child), (RECT{114, 143, 164, 173}));
  POINT p{0, 0};
  // The child has no frame, so its client origin is also its window corner.
  ClientToScreen(child, &p);
  EXPECT_EQ(p.x, 114);
  EXPECT_EQ(p.y, 143);
  ScreenToClient(top, &p);
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 20);
  // The parent moves by -100 in both directions and the child's screen position follows, 114 to 14
  // and 143 to 43, with its size unchanged.
  MoveWindow(top, 0, 0, 400, 300, TRUE);
  EXPECT_EQ(WindowRect(child), (RECT{14, 43, 64, 73}));
  DestroyWindow(top);
}

TEST(WindowPos, ChangingMayAlterTheNewPositionAndChangedSendsMoveAndSize) {
  // Keeps at least 32 x 24 pixels of the window on a screen of full-screen size X+32, Y+24.
  const int X = GetSystemMetrics(SM_CXFULLSCREEN) - 32;
  const int Y = GetSystemMetrics(SM_CYFULLSCREEN) - 24;
  CMessageLog log;
  CProbe probe{"w",
               &log,
               [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
                 if (m != WM_WINDOWPOSCHANGING) return std::nullopt;
                 auto* wp = reinterpret_cast<WINDOWPOS*>(l);
                 // The handler edits the caller's WINDOWPOS in place, and the window lands where
                 // the edited values say. A request for 5000 is cut back to X.
                 if (wp->x > X) wp->x = X;
                 if (wp->y > Y) wp->y = Y;
                 // At x = -1000 the right edge would be at -602, so x becomes 32 - 398 = -366 and
                 // 32 pixels stay on screen.
                 if (wp->x + wp->cx < 32) wp->x = 32 - wp->cx;
                 if (wp->y + wp->cy < 24) wp->y = 24 - wp->cy;
                 return std::nullopt;
               },
               {}};
  HWND w = CreateProbe(&probe, WS_POPUP, RECT{0, 0, 398, 160});
  struct Case {
    const char* name;
    int x, y;
    POINT expected;
  };
  const Case cases[] = {
      {"inside the screen", 100, 200, {100, 200}},
      {"too far right and down", 5000, 5000, {X, Y}},
      {"too far left and up", -1000, -1000, {32 - 398, 24 - 160}},
      {"exactly at the limit", X, Y, {X, Y}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The size passed is 0 x 0 but SWP_NOSIZE is set. The limits above still need the real 398 x
    // 160 in cx and cy, so the structure must carry the current size.
    SetWindowPos(w, nullptr, c.x, c.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT r = WindowRect(w);
    EXPECT_EQ(r.left, c.expected.x);
    EXPECT_EQ(r.top, c.expected.y);
    EXPECT_EQ(r.right - r.left, 398);  // SWP_NOSIZE kept the size
  }
  log.Clear();
  SetWindowPos(w, nullptr, 10, 10, 200, 100, SWP_NOZORDER | SWP_NOACTIVATE);
  // The log prints message numbers in decimal: 70 and 71 are the changing and changed messages, 3
  // is WM_MOVE and 5 is WM_SIZE.
  EXPECT_EQ(log.Of({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
            (std::vector<std::string>{"w:70", "w:71", "w:3", "w:5"}));
  log.Clear();
  SetWindowPos(w, nullptr, 10, 10, 200, 100, SWP_NOZORDER | SWP_NOACTIVATE);  // no change
  EXPECT_EQ(log.Of({WM_MOVE, WM_SIZE}), std::vector<std::string>{});
  DestroyWindow(w);
}

TEST(WindowPlacement, MaximizeFillsTheWorkAreaWithTheFrameOutsideAndRestoreReturns) {
  // A screen of 1280 x 1024 with 30 pixels taken off the height leaves a work area that ends at
  // 994. The object must outlive every rectangle check below.
  CScopedScreen screen(SCREENCONFIG{1280, 1024, 30});
  CMessageLog log;
  CProbe probe{"w", &log, nullptr, {}};
  HWND w = CreateProbe(&probe, WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{40, 64, 600, 224});
  log.Clear();
  ShowWindow(w, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(IsZoomed(w));
  const int frame = GetSystemMetrics(SM_CXFRAME);
  // The frame hangs over each edge of the work area, so the client area with its caption fills it
  // exactly.
  EXPECT_EQ(WindowRect(w), (RECT{-frame, -frame, 1280 + frame, 994 + frame}));
  bool sawMaximizedSize = false;
  // Of() gives only names and numbers, so the full entries are needed to see wParam.
  for (const auto& m : log.All())
    sawMaximizedSize |= m.nMsg == WM_SIZE && m.wParam == SIZE_MAXIMIZED;
  EXPECT_TRUE(sawMaximizedSize);
  WINDOWPLACEMENT wp{};
  ASSERT_TRUE(GetWindowPlacement(w, &wp));
  EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  EXPECT_EQ(wp.rcNormalPosition, (RECT{40, 64, 600, 224}));

  // Moving a maximized window does not change where it restores to.
  SetWindowPos(w, nullptr, -frame, 156, 1280 + 2 * frame, 842, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(w, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(w));
  EXPECT_EQ(WindowRect(w), (RECT{40, 64, 600, 224}));

  // Minimize from maximized, then restore goes back to maximized.
  ShowWindow(w, SW_SHOWMAXIMIZED);
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(w));
  GetWindowPlacement(w, &wp);
  EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
  // This flag remembers that the window was maximized before it was minimized, which is why
  // SW_RESTORE below maximizes it again.
  EXPECT_EQ(wp.flags & WPF_RESTORETOMAXIMIZED, WPF_RESTORETOMAXIMIZED);
  ShowWindow(w, SW_RESTORE);
  EXPECT_TRUE(IsZoomed(w));

  // Set the placement to restored with a new rectangle, then maximize again.
  wp.showCmd = SW_SHOWNORMAL;
  // The structure is the one read while minimized, so its flags still hold WPF_RESTORETOMAXIMIZED;
  // SW_SHOWNORMAL has to win over that flag.
  wp.rcNormalPosition = RECT{10, 10, 310, 210};
  SetWindowPlacement(w, &wp);
  EXPECT_FALSE(IsZoomed(w));
  EXPECT_EQ(WindowRect(w), (RECT{10, 10, 310, 210}));
  ShowWindow(w, SW_SHOWMAXIMIZED);
  EXPECT_EQ(WindowRect(w), (RECT{-frame, -frame, 1280 + frame, 994 + frame}));
  DestroyWindow(w);
}

TEST(WindowVisibility, ShowAndHideWithWmShowWindowAndChildrenFollowTheirParent) {
  CMessageLog log;
  CProbe probe{"w", &log, nullptr, {}};
  HWND top = CreateProbe(&probe, WS_POPUP, RECT{0, 0, 10, 10});
  HWND child = CreateProbe(&probe, WS_CHILD | WS_VISIBLE, RECT{0, 0, 5, 5}, top);
  EXPECT_FALSE(IsWindowVisible(child));  // its parent is hidden
  log.Clear();
  // ShowWindow returns whether the window was visible before the call, hence false, true, false
  // for show, hide and hide again.
  EXPECT_FALSE(ShowWindow(top, SW_SHOWNA));
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_TRUE(ShowWindow(top, SW_HIDE));
  EXPECT_FALSE(ShowWindow(top, SW_HIDE));
  // The second hide changes nothing and sends nothing. The child shares the name "w", so two
  // entries also mean that it got no WM_SHOWWINDOW of its own.
  EXPECT_EQ(log.Of({WM_SHOWWINDOW}), (std::vector<std::string>{"w:24", "w:24"}));
  DestroyWindow(top);
}

// Walks the top-level windows from top to bottom and keeps only those asked for, so other windows
// cannot disturb the comparison.
std::vector<HWND> TopLevelOrder(std::initializer_list<HWND> of) {
  std::vector<HWND> out;
  for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
    if (std::find(of.begin(), of.end(), h) != of.end()) out.push_back(h);
  }
  return out;
}

TEST(WindowTopmost, TopmostWindowsStayAboveOthersUntilTakenOutOfTheBand) {
  CProbe probe{"w", nullptr, nullptr, {}};
  HWND a = CreateProbe(&probe, WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10});
  HWND b = CreateProbe(&probe, WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10});
  EXPECT_EQ(TopLevelOrder({a, b}), (std::vector<HWND>{b, a}));  // newest on top
  SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindowLongA(a, GWL_EXSTYLE) & static_cast<LONG>(WS_EX_TOPMOST),
            static_cast<LONG>(WS_EX_TOPMOST));
  EXPECT_EQ(TopLevelOrder({a, b}), (std::vector<HWND>{a, b}));
  BringWindowToTop(b);  // the top of the normal band is still below a topmost window
  EXPECT_EQ(TopLevelOrder({a, b}), (std::vector<HWND>{a, b}));
  // A new window goes to the top of the normal band, which is above b but still below the topmost
  // a.
  HWND c = CreateProbe(&probe, WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10});
  EXPECT_EQ(TopLevelOrder({a, b, c}), (std::vector<HWND>{a, c, b}));
  SetWindowPos(a, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(GetWindowLongA(a, GWL_EXSTYLE) & static_cast<LONG>(WS_EX_TOPMOST), 0);
  // Leaving the band puts a at the top of the normal windows, so the order looks the same although
  // its topmost style is gone.
  EXPECT_EQ(TopLevelOrder({a, b, c}), (std::vector<HWND>{a, c, b}));
  SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(TopLevelOrder({a, b, c}), (std::vector<HWND>{c, b, a}));
  // Created topmost, and making a window topmost without SWP_NOACTIVATE activates it.
  HWND d = CreateProbe(&probe, WS_POPUP, RECT{0, 0, 10, 10}, nullptr, WS_EX_TOPMOST);
  // SW_SHOWNA shows d without activating it, so the activation checked below can only come from
  // the call on c.
  ShowWindow(d, SW_SHOWNA);
  SetWindowPos(c, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetActiveWindow(), c);
  // The window last made topmost goes to the top of the band, so c stands above d.
  EXPECT_EQ(TopLevelOrder({a, b, c, d}), (std::vector<HWND>{c, d, b, a}));
  for (HWND h : {a, b, c, d}) DestroyWindow(h);
}

}  // namespace
