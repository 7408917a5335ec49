// Synthesised key presses reach the foreground window's focus; TranslateMessage types them.
#include "platform/win/keyboard.h"

#include <gtest/gtest.h>

#include "platform/win/window_focus.h"
#include "tests/platform/win/window_probe.h"

namespace {

// Feeds key presses in through keybd_event and checks which window receives them and as what. The
// presses are only queued; PumpPending runs the loop that delivers them, and the probes write what
// arrives to a shared log. The receiver is the focus inside the foreground window, or that window
// itself when it holds no focus. ToAscii and MapVirtualKeyA are checked directly, without any
// window.
constexpr RECT kRect{0, 0, 100, 100};

TEST(Keyboard, EscapePressAndReleaseReachTheForegroundWindowsFocus) {
  CMessageLog log;
  CProbe mainProbe{"main", &log, nullptr, {}};
  CProbe cellProbe{"cell", &log, nullptr, {}};
  CProbe otherProbe{"other", &log, nullptr, {}};
  HWND main = CreateProbe(&mainProbe, WS_OVERLAPPEDWINDOW | WS_VISIBLE, kRect);
  HWND cell = CreateProbe(&cellProbe, WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, main);
  SetFocus(cell);
  // A new visible top-level window comes to the foreground, so the focus set on the cell no longer
  // decides where keys go until main is brought back.
  HWND other = CreateProbe(&otherProbe, WS_OVERLAPPEDWINDOW | WS_VISIBLE, kRect);
  ASSERT_EQ(GetForegroundWindow(), other);
  SetForegroundWindow(main);
  ASSERT_EQ(GetForegroundWindow(), main);
  EXPECT_EQ(GetFocus(), main);  // activation gives the window itself the focus
  // Needed again because activating main moved the focus to main itself.
  SetFocus(cell);
  // Drops the messages caused by creating and activating the windows.
  log.Clear();
  keybd_event(VK_ESCAPE, 0, 0, 0);
  keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
  EXPECT_TRUE(log.All().empty());  // posted, not sent
  PumpPending();
  const auto keys = log.All();
  std::vector<std::string> seen;
  for (const auto& m : keys) {
    if (m.nMsg == WM_KEYDOWN || m.nMsg == WM_KEYUP || m.nMsg == WM_CHAR) {
      seen.push_back(m.strWindow + ":" + std::to_string(m.nMsg) + ":" + std::to_string(m.wParam));
    }
  }
  // 256, 258 and 257 are WM_KEYDOWN, WM_CHAR and WM_KEYUP; 27 is both VK_ESCAPE and the escape
  // character. The character must come before the release, although the release was queued before
  // the key press was translated.
  EXPECT_EQ(seen, (std::vector<std::string>{"cell:256:27", "cell:258:27", "cell:257:27"}));
  for (const auto& m : keys) {
    if (m.nMsg == WM_KEYUP) {
      // Bit 30 says the key was down before and bit 31 that it is being released; a WM_KEYUP
      // carries both.
      EXPECT_EQ(static_cast<DWORD>(m.lParam) & 0xC0000000u, 0xC0000000u);  // released
      EXPECT_EQ((static_cast<DWORD>(m.lParam) >> 16) & 0xFF, 0x01u);       // scan code
    }
  }
  EXPECT_EQ(GetKeyState(VK_ESCAPE) & 0x8000, 0);
  DestroyWindow(other);
  DestroyWindow(main);
}

// Answering WM_ACTIVATE in the probe keeps the default handling from setting the focus, and
// SetFocus(nullptr) removes one that may be left. The key then has to go to the foreground window
// itself.
TEST(Keyboard, WithoutAFocusInsideItTheForegroundWindowGetsTheKey) {
  CMessageLog log;
  CProbe probe{"top",
               &log,
               [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
                 if (m == WM_ACTIVATE) return 0;  // does not take the focus
                 return std::nullopt;
               },
               {}};
  HWND top = CreateProbe(&probe, WS_POPUP | WS_VISIBLE, kRect);
  SetFocus(nullptr);
  log.Clear();
  keybd_event('A', 0, 0, 0);
  keybd_event('A', 0, KEYEVENTF_KEYUP, 0);
  PumpPending();
  EXPECT_EQ(log.Of({WM_KEYDOWN, WM_CHAR, WM_KEYUP}),
            (std::vector<std::string>{"top:256", "top:258", "top:257"}));
  DestroyWindow(top);
}

TEST(Keyboard, ToAsciiFollowsShiftAndTypesOnlyCharacterKeys) {
  struct Case {
    const char* name;
    UINT vk;
    bool shift;
    // The return value of ToAscii: 1 for a key that types a character, 0 for one that does not. In
    // the second case the output word is not compared.
    int count;
    WORD ch;
  };
  const Case cases[] = {
      {"letter", 'A', false, 1, 'a'},
      {"shifted letter", 'A', true, 1, 'A'},
      {"digit", '7', false, 1, '7'},
      {"shifted digit", '1', true, 1, '!'},
      {"numeric pad", VK_NUMPAD0 + 5, false, 1, '5'},
      {"decimal point", VK_DECIMAL, false, 1, '.'},
      {"period", VK_OEM_PERIOD, false, 1, '.'},
      {"enter", VK_RETURN, false, 1, '\r'},
      {"backspace", VK_BACK, false, 1, 0x08},
      {"escape", VK_ESCAPE, false, 1, 0x1B},
      {"arrow", VK_LEFT, false, 0, 0},
      {"function key", VK_F1, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BYTE state[256] = {};
    // The high bit of an entry marks that key as held. Shift comes from this array, so no key has
    // to be pressed.
    if (c.shift) state[VK_SHIFT] = 0x80;
    WORD ch = 0;
    EXPECT_EQ(ToAscii(c.vk, 0, state, &ch, 0), c.count);
    if (c.count) {
      EXPECT_EQ(ch, c.ch);
    }
  }
  // This mapping ignores shift and gives the capital letter, whereas ToAscii gives 'a' for an
  // unshifted 'A' key.
  EXPECT_EQ(MapVirtualKeyA('Q', MAPVK_VK_TO_CHAR), static_cast<UINT>('Q'));
  EXPECT_EQ(MapVirtualKeyA(VK_ESCAPE, MAPVK_VK_TO_VSC), 0x01u);
}

TEST(Keyboard, AKeyWithoutAForegroundWindowOnlyChangesTheKeyState) {
  MSG msg;
  // Empties the queue first, so that a message found at the end could only come from the key
  // events below.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  // The checks apply only while no window is in the foreground; otherwise the key would be
  // delivered there.
  if (GetForegroundWindow() == nullptr) {
    keybd_event(VK_SHIFT, 0, 0, 0);
    EXPECT_NE(GetKeyState(VK_SHIFT) & 0x8000, 0);
    // The key state outlives the call, so shift is released again for whatever runs next.
    keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  }
}

}  // namespace
