// Window creation and destruction, classes, relations, text, styles, focus and the last active
// popup of the headless window manager.
#include "platform/win/window.h"

#include <gtest/gtest.h>

#include "platform/win/metrics.h"
#include "platform/win/window_errors.h"
#include "platform/win/window_focus.h"
#include "platform/win/window_pos.h"
#include "tests/platform/win/window_probe.h"

namespace {

// Checks the window manager by creating small trees of probe windows, acting on them and comparing
// the logged messages and returned handles. Probes of one test usually share a log, so the order
// of messages across several windows can be compared as a single list. Handlers that look at state
// in the middle of a call are how a test sees what is true while a message is being handled.
// Active window, focus, capture and registered classes outlive a single call, so the tests destroy
// their windows before they end.
constexpr RECT kRect{100, 50, 500, 350};

TEST(WindowCreate, SendsNcCreateCreateSizeMoveInThatOrder) {
  CMessageLog log;
  CProbe probe{"w", &log, nullptr, {}};
  HWND w = CreateProbe(&probe, WS_POPUP, kRect);
  ASSERT_NE(w, nullptr);
  std::vector<UINT> first;
  for (const auto& m : log.All()) first.push_back(m.nMsg);
  // Messages may follow these four; only the opening order is fixed here.
  ASSERT_GE(first.size(), 4u);
  EXPECT_EQ(first[0], WM_NCCREATE);
  EXPECT_EQ(first[1], WM_CREATE);
  EXPECT_EQ(first[2], WM_SIZE);
  EXPECT_EQ(first[3], WM_MOVE);
  // All() returns a copy that is gone after this statement, so the value is taken out rather than
  // referred to.
  const auto size = log.All()[2].lParam;
  // WM_SIZE packs the client width in the low word and the height in the high word. The popup has
  // no frame, so these are 500 - 100 and 350 - 50.
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(size)), 400);
  EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(size)), 300);
  EXPECT_TRUE(DestroyWindow(w));
}

TEST(WindowCreate, RefusedByCreateOrNcCreate) {
  struct Case {
    const char* name;
    UINT refusingMsg;
    LRESULT refusal;
    std::vector<UINT> expectedTail;  // what the window gets after the refusal
  };
  const Case cases[] = {
      {"WM_CREATE returns -1", WM_CREATE, -1, {WM_DESTROY, WM_NCDESTROY}},
      {"WM_NCCREATE returns FALSE", WM_NCCREATE, FALSE, {WM_NCDESTROY}},
  };
  // A refusal must still end the window's life with WM_NCDESTROY; WM_DESTROY comes before it when
  // WM_CREATE was the one refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMessageLog log;
    HWND seen = nullptr;
    CProbe probe{"w",
                 &log,
                 [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
                   // Creation returns null when refused, so the handler is the only place to learn
                   // the handle. ProbeProc stores the probe before it asks the handler, which is
                   // why even WM_NCCREATE gets here.
                   seen = h;
                   if (m == c.refusingMsg) return c.refusal;
                   return std::nullopt;
                 },
                 {}};
    EXPECT_EQ(CreateProbe(&probe, WS_POPUP | WS_VISIBLE, kRect), nullptr);
    EXPECT_FALSE(IsWindow(seen));
    std::vector<UINT> all;
    for (const auto& m : log.All()) all.push_back(m.nMsg);
    ASSERT_GE(all.size(), c.expectedTail.size());
    // Compares just the end of the log, two messages for the first case and one for the second,
    // since the messages before the refusal are not the point.
    EXPECT_EQ(std::vector<UINT>(all.end() - static_cast<long>(c.expectedTail.size()), all.end()),
              c.expectedTail);
  }
}

TEST(WindowCreate, UnknownClassAndOrphanChildFail) {
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                            nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
  // The class is registered, so the failure can only come from WS_CHILD without a parent.
  EXPECT_EQ(CreateWindowExA(0, ProbeClass(), "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                            nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);
}

TEST(WindowClass, RegisteringATakenNameFailsButPredefinedNamesCanBeReplaced) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "testprobe";  // names ignore case
  // Registers "TestProbe" if no earlier test has, so the name is taken even when this test runs
  // alone.
  ProbeClass();
  EXPECT_EQ(RegisterClassA(&wc), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

  // No test registers "BUTTON"; the predefined class runs on the default window procedure.
  HWND before =
      CreateWindowExA(0, "BUTTON", "x", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(GetWindowLongPtrA(before, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(DefWindowProcA));
  DestroyWindow(before);
  wc.lpfnWndProc = ProbeProc;
  wc.lpszClassName = "Static";
  // The predefined "Static" does not count as taken, so this registration succeeds and new windows
  // of that name get ProbeProc.
  const ATOM atom = RegisterClassA(&wc);
  ASSERT_NE(atom, 0);
  CProbe probe{"s", nullptr, nullptr, {}};
  // The atom stands in for the class name. The probe goes along as creation parameter because
  // ProbeProc reads it on WM_NCCREATE.
  HWND s = CreateWindowExA(0, MAKEINTATOM(atom), "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                           nullptr, &probe);
  EXPECT_EQ(GetWindowLongPtrA(s, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(ProbeProc));
  char name[32];
  EXPECT_EQ(GetClassNameA(s, name, sizeof name), 6);
  EXPECT_STREQ(name, "Static");
  // A class cannot be removed while one of its windows lives; after s is destroyed the same call
  // succeeds.
  EXPECT_FALSE(UnregisterClassA("Static", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
  DestroyWindow(s);
  EXPECT_TRUE(UnregisterClassA("Static", nullptr));
}

TEST(WindowDestroy, OwnedWindowsFirstThenParentBeforeChildrenAndNcDestroyChildrenFirst) {
  CMessageLog log;
  CProbe owner{"owner", &log, nullptr, {}};
  CProbe popup{"popup", &log, nullptr, {}};
  CProbe child1{"child1", &log, nullptr, {}};
  CProbe child2{"child2", &log, nullptr, {}};
  CProbe grandchild{"grandchild", &log, nullptr, {}};
  HWND o = CreateProbe(&owner, WS_OVERLAPPEDWINDOW, kRect);
  // For a popup the parent argument means the owner, so p is owned by o and is not its child. The
  // two windows below use WS_CHILD and do become children.
  HWND p = CreateProbe(&popup, WS_POPUP, kRect, o);
  HWND c1 = CreateProbe(&child1, WS_CHILD, RECT{0, 0, 10, 10}, o);
  HWND c2 = CreateProbe(&child2, WS_CHILD, RECT{0, 0, 10, 10}, o);
  HWND g = CreateProbe(&grandchild, WS_CHILD, RECT{0, 0, 5, 5}, c1);
  ASSERT_TRUE(p && c1 && c2 && g);
  EXPECT_EQ(GetWindow(p, GW_OWNER), o);
  EXPECT_EQ(GetParent(p), o);  // a popup's parent is its owner
  EXPECT_EQ(GetParent(c1), o);
  EXPECT_EQ(GetParent(o), nullptr);
  EXPECT_EQ(GetAncestor(g, GA_ROOT), o);
  EXPECT_TRUE(IsChild(o, g));
  EXPECT_FALSE(IsChild(o, p));
  EXPECT_EQ(GetWindow(o, GW_CHILD), c1);  // children keep creation order
  EXPECT_EQ(GetWindow(c1, GW_HWNDNEXT), c2);
  log.Clear();

  bool sawWindowDuringDestroy = false;
  // Installed only now, since the handler needs the handle of c1, which did not exist when the
  // owner was created.
  owner.onMessage = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // At WM_DESTROY the window and its children must still be usable, as handlers often read from
    // them at this point.
    if (m == WM_DESTROY) sawWindowDuringDestroy = IsWindow(h) && IsWindow(c1);
    return std::nullopt;
  };
  EXPECT_TRUE(DestroyWindow(o));
  EXPECT_TRUE(sawWindowDuringDestroy);
  // Here 2 is WM_DESTROY and 130 is WM_NCDESTROY. The owned popup finishes completely first.
  // WM_DESTROY then runs from the owner downwards, child1 with its grandchild before child2, and
  // WM_NCDESTROY runs from the innermost window back up to the owner.
  const std::vector<std::string> expected = {
      "popup:2",  "popup:130",      "owner:2",    "child1:2",   "grandchild:2",
      "child2:2", "grandchild:130", "child1:130", "child2:130", "owner:130"};
  EXPECT_EQ(log.Of({WM_DESTROY, WM_NCDESTROY}), expected);
  for (HWND h : {o, p, c1, c2, g}) EXPECT_FALSE(IsWindow(h));
  // A handle is dead after its first destruction, and using it again fails with an error instead
  // of doing anything.
  EXPECT_FALSE(DestroyWindow(o));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST(WindowDestroy, CloseDestroysByDefaultAndCanBeRefused) {
  bool refuse = true;
  CProbe probe{"w",
               nullptr,
               [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
                 // Any answer from the handler keeps the message from the default procedure, and
                 // that procedure is what destroys the window on WM_CLOSE.
                 if (m == WM_CLOSE && refuse) return 0;
                 return std::nullopt;
               },
               {}};
  HWND w = CreateProbe(&probe, WS_POPUP, kRect);
  SendMessageA(w, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(w));
  refuse = false;
  SendMessageA(w, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(w));
}

TEST(WindowText, KeepsGbkBytesAndNeverCutsACharacterInHalf) {
  CProbe probe{"w", nullptr, nullptr, {}};
  const std::string gbk = "A\xD6\xD0\xCE\xC4";  // "A" and two double-byte characters
  HWND w = CreateProbe(&probe, WS_POPUP, kRect, nullptr, 0, gbk.c_str());
  // The length counts bytes and not characters: one for "A" and two for each of the others.
  EXPECT_EQ(GetWindowTextLengthA(w), 5);
  struct Case {
    int room;
    std::string expected;
  };
  // The room includes the terminating zero. Room 5 leaves 4 bytes, which would split the second
  // double-byte character, so only 3 are copied; room 3 leaves 2 and keeps just "A"; room 1 holds
  // nothing but the terminator.
  for (const Case& c : {Case{6, gbk}, Case{5, "A\xD6\xD0"}, Case{4, "A\xD6\xD0"}, Case{3, "A"},
                        Case{2, "A"}, Case{1, ""}}) {
    SCOPED_TRACE("room " + std::to_string(c.room));
    // Filled beforehand, so a missing terminator would show up as trailing z characters.
    char buffer[8] = "zzzzzzz";
    EXPECT_EQ(GetWindowTextA(w, buffer, c.room), static_cast<int>(c.expected.size()));
    EXPECT_EQ(std::string(buffer), c.expected);
  }
  EXPECT_TRUE(SetWindowTextA(w, "XLMAIN title"));
  // Titles are matched without regard to case, like class names.
  EXPECT_EQ(FindWindowA(nullptr, "xlmain TITLE"), w);
  DestroyWindow(w);
}

TEST(WindowFind, MatchesClassAndOrTitleAmongTopLevelWindowsOnly) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "XLMAIN";
  RegisterClassA(&wc);
  // Both windows have the same class, so only their level in the tree tells them apart in the
  // searches below.
  HWND main = CreateWindowExA(0, "XLMAIN", "Book1", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr,
                              nullptr, nullptr, nullptr);
  HWND child =
      CreateWindowExA(0, "XLMAIN", "inner", WS_CHILD, 0, 0, 1, 1, main, nullptr, nullptr, nullptr);
  EXPECT_EQ(FindWindowA("XLMAIN", nullptr), main);
  EXPECT_EQ(FindWindowA("xlmain", "Book1"), main);
  EXPECT_EQ(FindWindowA("XLMAIN", "inner"), nullptr);
  // A child is found only when its parent is given as the place to search.
  EXPECT_EQ(FindWindowExA(main, nullptr, "XLMAIN", "inner"), child);
  EXPECT_EQ(FindWindowA("XLMAIN", "Book2"), nullptr);
  DestroyWindow(main);
  EXPECT_EQ(FindWindowA("XLMAIN", nullptr), nullptr);
}

TEST(WindowStyle, OverlappedWindowsGetACaptionAndStyleChangesAreAnnounced) {
  CMessageLog log;
  CProbe probe{"w",
               &log,
               [](HWND, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
                 // Only changes of the normal style are altered, so the extended style set further
                 // down passes through as given.
                 if (m == WM_STYLECHANGING && w == static_cast<WPARAM>(GWL_STYLE)) {
                   // Editing styleNew changes what is stored: WS_POPUP is asked for and WS_POPUP |
                   // WS_BORDER is what the window ends up with.
                   reinterpret_cast<STYLESTRUCT*>(l)->styleNew |= WS_BORDER;
                 }
                 return std::nullopt;
               },
               {}};
  HWND w = CreateProbe(&probe, WS_SYSMENU | WS_THICKFRAME, kRect, nullptr, WS_EX_TOOLWINDOW);
  const DWORD style = static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE));
  // WS_CAPTION is made of two bits, so the result is compared with the whole value; a test for
  // non-zero would accept a plain border.
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(w, GWL_EXSTYLE)), WS_EX_TOOLWINDOW);
  SetWindowLongA(w, GWL_STYLE, static_cast<LONG>(WS_POPUP));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)), WS_POPUP | WS_BORDER);
  EXPECT_EQ(log.Of({WM_STYLECHANGING, WM_STYLECHANGED}),
            (std::vector<std::string>{"w:124", "w:125"}));
  SetWindowLongA(w, GWL_EXSTYLE, static_cast<LONG>(WS_EX_TOPMOST));
  EXPECT_EQ(GetWindowLongA(w, GWL_EXSTYLE) & static_cast<LONG>(WS_EX_TOPMOST), 0)
      << "only SetWindowPos moves a window into the topmost band";
  EXPECT_EQ(GetWindowLongA(w, 12345), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
  DestroyWindow(w);
}

TEST(WindowEnable, DisablingTakesTheFocusAndReportsThePreviousState) {
  CMessageLog log;
  CProbe top{"top", &log, nullptr, {}};
  CProbe edit{"edit", &log, nullptr, {}};
  HWND t = CreateProbe(&top, WS_OVERLAPPEDWINDOW | WS_VISIBLE, kRect);
  HWND e = CreateProbe(&edit, WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, t);
  SetFocus(e);
  // EnableWindow returns whether the window was disabled before the call, so the first call gives
  // false and the next two give true.
  EXPECT_FALSE(EnableWindow(e, FALSE));
  EXPECT_FALSE(IsWindowEnabled(e));
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_TRUE(EnableWindow(e, FALSE));
  EXPECT_TRUE(EnableWindow(e, TRUE));
  // Three calls but two messages, because disabling a window that is already disabled sends
  // nothing.
  EXPECT_EQ(log.Of({WM_ENABLE}), (std::vector<std::string>{"edit:10", "edit:10"}));
  DestroyWindow(t);
}

TEST(WindowFocus, KillFocusThenSetFocusWithTheOtherWindowInWParam) {
  CMessageLog log;
  CProbe top{"top", &log, nullptr, {}};
  CProbe a{"a", &log, nullptr, {}};
  CProbe b{"b", &log, nullptr, {}};
  HWND t = CreateProbe(&top, WS_OVERLAPPEDWINDOW | WS_VISIBLE, kRect);
  HWND ha = CreateProbe(&a, WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, t);
  HWND hb = CreateProbe(&b, WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, t);
  SetFocus(ha);
  HWND focusDuringKill = nullptr;
  // Set after the first SetFocus, and before the move to hb, so it watches the loss of focus while
  // that is under way.
  a.onMessage = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_KILLFOCUS) focusDuringKill = GetFocus();
    return std::nullopt;
  };
  log.Clear();
  EXPECT_EQ(SetFocus(hb), ha);
  EXPECT_EQ(GetFocus(), hb);
  EXPECT_EQ(focusDuringKill, ha);  // the old window still has it while it hears it goes
  const auto all = log.All();
  ASSERT_EQ(log.Of({WM_KILLFOCUS, WM_SETFOCUS}), (std::vector<std::string>{"a:8", "b:7"}));
  for (const auto& m : all) {
    if (m.nMsg == WM_KILLFOCUS) {
      // Each side is told about the other: WM_KILLFOCUS names the window that gains the focus and
      // WM_SETFOCUS the one that loses it.
      EXPECT_EQ(m.wParam, reinterpret_cast<WPARAM>(hb));
    }
    if (m.nMsg == WM_SETFOCUS) {
      EXPECT_EQ(m.wParam, reinterpret_cast<WPARAM>(ha));
    }
  }
  log.Clear();
  EXPECT_EQ(SetFocus(hb), hb);  // no change, no messages
  EXPECT_TRUE(log.All().empty());
  DestroyWindow(hb);
  // Destroying the focused child leaves the focus empty; it does not pass to the parent.
  EXPECT_EQ(GetFocus(), nullptr);
  DestroyWindow(t);
}

TEST(WindowFocus, ActivationGivesTheFocusAndDeactivatesTheOldWindow) {
  CMessageLog log;
  CProbe one{"one", &log, nullptr, {}};
  CProbe two{"two", &log, nullptr, {}};
  HWND h1 = CreateProbe(&one, WS_OVERLAPPEDWINDOW | WS_VISIBLE, kRect);
  // Creating a visible top-level window activates it and gives it the focus, with no separate
  // call.
  EXPECT_EQ(GetActiveWindow(), h1);
  EXPECT_EQ(GetForegroundWindow(), h1);
  EXPECT_EQ(GetFocus(), h1);
  log.Clear();
  HWND h2 = CreateProbe(&two, WS_OVERLAPPEDWINDOW | WS_VISIBLE, kRect);
  EXPECT_EQ(GetActiveWindow(), h2);
  const auto order = log.Of({WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS});
  // Here 6 is WM_ACTIVATE, 8 is WM_KILLFOCUS and 7 is WM_SETFOCUS. Both windows hear about
  // activation, the old one first, before the focus moves.
  EXPECT_EQ(order, (std::vector<std::string>{"one:6", "two:6", "one:8", "two:7"}));
  // Hiding the active window hands activation on.
  ShowWindow(h2, SW_HIDE);
  EXPECT_EQ(GetActiveWindow(), h1);
  DestroyWindow(h1);
  // The remaining window h2 is hidden, so it cannot take over the activation.
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  DestroyWindow(h2);
}

TEST(WindowCapture, ReleaseTellsTheWindowThatLostIt) {
  CMessageLog log;
  CProbe probe{"w", &log, nullptr, {}};
  HWND w = CreateProbe(&probe, WS_POPUP, kRect);
  EXPECT_EQ(SetCapture(w), nullptr);
  EXPECT_EQ(GetCapture(), w);
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), nullptr);
  // One entry only, 533 being WM_CAPTURECHANGED: taking the capture when nobody held it sends
  // nothing, releasing it does.
  EXPECT_EQ(log.Of({WM_CAPTURECHANGED}), (std::vector<std::string>{"w:533"}));
  DestroyWindow(w);
}

TEST(WindowLastActivePopup, IsThePopupWhileItLivesAndTheOwnerOtherwise) {
  CProbe mainProbe{"main", nullptr, nullptr, {}};
  CProbe popupProbe{"popup", nullptr, nullptr, {}};
  CProbe otherProbe{"other", nullptr, nullptr, {}};
  HWND main = CreateProbe(&mainProbe, WS_OVERLAPPEDWINDOW | WS_VISIBLE, kRect);
  EXPECT_EQ(GetLastActivePopup(main), main);  // owns nothing
  HWND popup = CreateProbe(&popupProbe, WS_POPUP | WS_CAPTION | WS_VISIBLE, kRect, main);
  // The visible popup was activated by its creation, which makes it the one last active in main's
  // group.
  EXPECT_EQ(GetLastActivePopup(main), popup);
  // Another window that main does not own does not count.
  HWND other = CreateProbe(&otherProbe, WS_OVERLAPPEDWINDOW | WS_VISIBLE, kRect);
  EXPECT_EQ(GetLastActivePopup(main), popup);
  SetActiveWindow(main);
  EXPECT_EQ(GetLastActivePopup(main), main);  // the owner was active after its popup
  // Makes the popup the last active one again, so the WM_CLOSE below goes to it and not to main.
  SetForegroundWindow(popup);
  // Closing the popup the way a caller dismisses it: WM_CLOSE, handled before SendMessage returns.
  SendMessageA(GetLastActivePopup(main), WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_EQ(GetLastActivePopup(main), main);
  // The window other is visible too, yet the owner of the closed popup comes first.
  EXPECT_EQ(GetActiveWindow(), main);  // activation went back to the owner
  DestroyWindow(other);
  DestroyWindow(main);
}

TEST(WindowOwner, OwnerFromAChildIsItsTopLevelWindowAndCyclesAreRefused) {
  CProbe p{"p", nullptr, nullptr, {}};
  HWND top = CreateProbe(&p, WS_OVERLAPPEDWINDOW, kRect);
  HWND child = CreateProbe(&p, WS_CHILD, RECT{0, 0, 5, 5}, top);
  HWND owned = CreateProbe(&p, WS_POPUP, kRect, child);
  // Only top-level windows can own others, so the child given as owner is replaced by the window
  // at the top of its tree.
  EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
  HWND desktopOwned = CreateProbe(&p, WS_POPUP, kRect, GetDesktopWindow());
  // The desktop does not count as an owner, so this popup is unowned and has to be destroyed
  // separately below.
  EXPECT_EQ(GetWindow(desktopOwned, GW_OWNER), nullptr);
  // Cleared first, since the call returns the previous owner and null is a valid one; only the
  // error code shows the refusal.
  SetLastError(0);
  // owned already belongs to top, so this would make the two own each other and destroying either
  // would have no end.
  SetWindowLongPtrA(top, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owned));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(GetWindow(top, GW_OWNER), nullptr);
  DestroyWindow(desktopOwned);
  DestroyWindow(top);
  // The popup goes with top, though it was created with the child as its owner argument.
  EXPECT_FALSE(IsWindow(owned));
}

}  // namespace
