// The synthesised keyboard: key state, delivery of key presses to the foreground window's
// thread, and the key-to-character table TranslateMessage uses.
#include "platform/win/keyboard.h"

#include <array>
#include <mutex>

#include "platform/win/clock.h"
#include "platform/win/message.h"
#include "platform/win/message_queue.h"
#include "platform/win/window_manager.h"

namespace {

// keybd_event records a key change in one shared table of 256 key bytes, finds the window that
// should receive it and posts a key message to the queue of that window's thread. GetKeyState and
// its relatives read the same table under its mutex. ToAscii works from a key array given by the
// caller instead, which lets MapVirtualKeyA ask for a character with no modifiers held.
struct CKeyState {
  std::mutex m_mutex;
  std::array<BYTE, 256> m_keys{};
};

CKeyState& Keys() {
  static CKeyState* keys = new CKeyState;  // outlives every thread and static
  return *keys;
}

bool IsDown(const BYTE* state, UINT vk) { return (state[vk & 0xFF] & 0x80) != 0; }

// Records the press or release; returns whether the key was down before.
bool UpdateKeyState(BYTE vk, bool up) {
  CKeyState& k = Keys();
  std::lock_guard<std::mutex> lock(k.m_mutex);
  BYTE& key = k.m_keys[vk];
  const bool wasDown = (key & 0x80) != 0;
  if (up) {
    key = static_cast<BYTE>(key & ~0x80);
  } else {
    // The toggle bit flips on a change from up to down, so repeated presses of a held key leave it
    // alone. From 0x00, a press gives 0x81, a repeat 0x81, the release 0x01 and the next press
    // 0x80.
    if (!wasDown) key ^= 0x01;
    key |= 0x80;
  }
  return wasDown;
}

// The window that keys go to and the queue of its thread.
bool FindKeyTarget(HWND* target, std::shared_ptr<CThreadQueue>* queue) {
  auto& wm = CWindowManager::Get();
  // Held while the window records are read; the queue is copied out as a shared_ptr, so it stays
  // alive after the lock is released.
  auto lock = wm.Lock();
  CWindowRecord* fg = wm.Find(wm.m_hForeground);
  if (!fg || !fg->m_pQueue) return false;
  *queue = fg->m_pQueue;
  *target = fg->m_hWnd;
  const HWND focus = fg->m_pQueue->m_hFocus;
  // The focus window counts if it still exists and belongs to the foreground window; otherwise the
  // foreground window gets the key.
  if (focus && wm.Find(focus) && wm.RootOf(focus) == fg->m_hWnd) *target = focus;
  return true;
}

// Set-1 scan codes of the standard keyboard for the keys that have a fixed place.
BYTE ScanCodeOf(UINT vk) {
  static constexpr char kLetters[] =
      "\x1E\x30\x2E\x20\x12\x21\x22\x23\x17\x24\x25\x26\x32\x31"
      "\x18\x19\x10\x13\x1F\x14\x16\x2F\x11\x2D\x15\x2C";
  if (vk >= 'A' && vk <= 'Z') return static_cast<BYTE>(kLetters[vk - 'A']);
  // '1' to '9' map to 0x02 to 0x0A. '0' follows '9' on the keyboard, so it has its own case below.
  if (vk >= '1' && vk <= '9') return static_cast<BYTE>(0x02 + (vk - '1'));
  switch (vk) {
    case '0':
      return 0x0B;
    case VK_ESCAPE:
      return 0x01;
    case VK_BACK:
      return 0x0E;
    case VK_TAB:
      return 0x0F;
    case VK_RETURN:
      return 0x1C;
    case VK_CONTROL:
      return 0x1D;
    case VK_SHIFT:
      return 0x2A;
    case VK_MENU:
      return 0x38;
    case VK_SPACE:
      return 0x39;
    case VK_CAPITAL:
      return 0x3A;
    case VK_OEM_MINUS:
      return 0x0C;
    case VK_OEM_PLUS:
      return 0x0D;
    case VK_OEM_COMMA:
      return 0x33;
    case VK_OEM_PERIOD:
      return 0x34;
    default:
      // F1 to F10 run without a gap from 0x3B to 0x44; 0 means that no code is known for the key.
      return (vk >= VK_F1 && vk <= VK_F1 + 9) ? static_cast<BYTE>(0x3B + (vk - VK_F1)) : 0;
  }
}

}  // namespace

void keybd_event(BYTE vk, BYTE scan, DWORD flags, std::uintptr_t) {
  const bool up = (flags & KEYEVENTF_KEYUP) != 0;
  const bool wasDown = UpdateKeyState(vk, up);
  HWND target = nullptr;
  std::shared_ptr<CThreadQueue> queue;
  if (!FindKeyTarget(&target, &queue)) return;
  // The state is already updated, so a released Alt reads as up; the second test still makes its
  // own release a WM_SYSKEYUP.
  const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0 || (up && vk == VK_MENU);
  const BYTE code = scan ? scan : ScanCodeOf(vk);
  // lParam: repeat count 1, scan code, extended flag, Alt context, previous state, transition.
  DWORD lParam = 1u | (static_cast<DWORD>(code) << 16);
  // For the A key without Alt and with scan 0, a first press gives 0x001E0001 and the release
  // 0xC01E0001.
  if (flags & KEYEVENTF_EXTENDEDKEY) lParam |= 1u << 24;
  if (alt) lParam |= 1u << 29;
  // A release reports the key as previously down even if no press was recorded.
  if (wasDown || up) lParam |= 1u << 30;
  if (up) lParam |= 1u << 31;
  const UINT message = alt ? (up ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (up ? WM_KEYUP : WM_KEYDOWN);
  queue->Post(MSG{target, message, vk, static_cast<LPARAM>(lParam), GetTickCount(), POINT{0, 0}});
}

SHORT GetKeyState(int vk) {
  CKeyState& k = Keys();
  std::lock_guard<std::mutex> lock(k.m_mutex);
  const BYTE key = k.m_keys[static_cast<std::size_t>(vk & 0xFF)];
  return static_cast<SHORT>(((key & 0x80) ? 0x8000 : 0) | (key & 0x01));
}

// Drops the toggle bit and keeps the down bit.
SHORT GetAsyncKeyState(int vk) { return static_cast<SHORT>(GetKeyState(vk) & 0x8000); }

BOOL GetKeyboardState(BYTE* keyState) {
  if (!keyState) return FALSE;
  CKeyState& k = Keys();
  std::lock_guard<std::mutex> lock(k.m_mutex);
  for (std::size_t i = 0; i < k.m_keys.size(); ++i) keyState[i] = k.m_keys[i];
  return TRUE;
}

int ToAscii(UINT vk, UINT, const BYTE* keyState, WORD* chars, UINT) {
  if (!keyState || !chars) return 0;
  const bool shift = IsDown(keyState, VK_SHIFT);
  const bool caps = (keyState[VK_CAPITAL] & 0x01) != 0;
  if (IsDown(keyState, VK_CONTROL) || IsDown(keyState, VK_MENU)) {
    // Control with a letter types the control character; other combinations type nothing.
    if (IsDown(keyState, VK_CONTROL) && !IsDown(keyState, VK_MENU) && vk >= 'A' && vk <= 'Z') {
      *chars = static_cast<WORD>(vk - 'A' + 1);
      return 1;
    }
    return 0;
  }
  WORD ch = 0;
  if (vk >= 'A' && vk <= 'Z') {
    // Shift and Caps Lock cancel each other: with both active, A types 'a'.
    ch = static_cast<WORD>((shift != caps) ? vk : vk - 'A' + 'a');
  } else if (vk >= '0' && vk <= '9') {
    // Indexed by digit, so Shift+2 gives '@'. Caps Lock has no effect on digits.
    static constexpr char kShifted[] = ")!@#$%^&*(";
    ch = static_cast<WORD>(shift ? kShifted[vk - '0'] : vk);
  } else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
    ch = static_cast<WORD>('0' + (vk - VK_NUMPAD0));
  } else {
    switch (vk) {
      case VK_SPACE:
        ch = ' ';
        break;
      case VK_RETURN:
        ch = '\r';
        break;
      case VK_BACK:
        ch = 0x08;
        break;
      case VK_TAB:
        ch = '\t';
        break;
      case VK_ESCAPE:
        ch = 0x1B;
        break;
      case VK_DECIMAL:
        ch = '.';
        break;
      case VK_MULTIPLY:
        ch = '*';
        break;
      case VK_ADD:
        ch = '+';
        break;
      case VK_SUBTRACT:
        ch = '-';
        break;
      case VK_DIVIDE:
        ch = '/';
        break;
      case VK_OEM_PERIOD:
        ch = shift ? '>' : '.';
        break;
      case VK_OEM_COMMA:
        ch = shift ? '<' : ',';
        break;
      case VK_OEM_MINUS:
        ch = shift ? '_' : '-';
        break;
      case VK_OEM_PLUS:
        ch = shift ? '+' : '=';
        break;
      default:
        return 0;
    }
  }
  *chars = ch;
  return 1;
}

UINT MapVirtualKeyA(UINT code, UINT mapType) {
  switch (mapType) {
    case MAPVK_VK_TO_VSC:
      return ScanCodeOf(code);
    case MAPVK_VSC_TO_VK:
      for (UINT vk = 1; vk < 256; ++vk) {
        // The lowest matching key wins. Code 0 is excluded because ScanCodeOf returns 0 for keys
        // without a code, and the first of those would match.
        if (ScanCodeOf(vk) == code && code != 0) return vk;
      }
      return 0;
    case MAPVK_VK_TO_CHAR: {
      // With all keys up, ToAscii returns letters in lower case, so they are raised afterwards:
      // 'A' becomes 'a' and then 'A' again.
      BYTE none[256] = {};
      WORD ch = 0;
      if (ToAscii(code, 0, none, &ch, 0) != 1) return 0;
      return (ch >= 'a' && ch <= 'z') ? ch - 'a' + 'A' : ch;
    }
    default:
      return 0;
  }
}
