// Synthesised keyboard input: keybd_event presses and releases keys for the foreground window,
// whose thread gets WM_KEYDOWN / WM_KEYUP (WM_SYSKEYDOWN / WM_SYSKEYUP while Alt is down) for
// its focus window, or for the foreground window itself when the focus is elsewhere. The key
// state follows the synthesised keys; TranslateMessage turns typing keys into WM_CHAR.
#pragma once

#include "platform/win/win_types.h"

constexpr BYTE VK_BACK = 0x08;
constexpr BYTE VK_TAB = 0x09;
constexpr BYTE VK_RETURN = 0x0D;
constexpr BYTE VK_SHIFT = 0x10;
constexpr BYTE VK_CONTROL = 0x11;
constexpr BYTE VK_MENU = 0x12;
constexpr BYTE VK_PAUSE = 0x13;
constexpr BYTE VK_CAPITAL = 0x14;
constexpr BYTE VK_ESCAPE = 0x1B;
constexpr BYTE VK_SPACE = 0x20;
constexpr BYTE VK_PRIOR = 0x21;
constexpr BYTE VK_NEXT = 0x22;
constexpr BYTE VK_END = 0x23;
constexpr BYTE VK_HOME = 0x24;
constexpr BYTE VK_LEFT = 0x25;
constexpr BYTE VK_UP = 0x26;
constexpr BYTE VK_RIGHT = 0x27;
constexpr BYTE VK_DOWN = 0x28;
constexpr BYTE VK_INSERT = 0x2D;
constexpr BYTE VK_DELETE = 0x2E;
constexpr BYTE VK_NUMPAD0 = 0x60;
constexpr BYTE VK_NUMPAD9 = 0x69;
constexpr BYTE VK_MULTIPLY = 0x6A;
constexpr BYTE VK_ADD = 0x6B;
constexpr BYTE VK_SUBTRACT = 0x6D;
constexpr BYTE VK_DECIMAL = 0x6E;
constexpr BYTE VK_DIVIDE = 0x6F;
constexpr BYTE VK_F1 = 0x70;
constexpr BYTE VK_F12 = 0x7B;
constexpr BYTE VK_OEM_PLUS = 0xBB;
constexpr BYTE VK_OEM_COMMA = 0xBC;
constexpr BYTE VK_OEM_MINUS = 0xBD;
constexpr BYTE VK_OEM_PERIOD = 0xBE;

constexpr DWORD KEYEVENTF_EXTENDEDKEY = 0x0001;
constexpr DWORD KEYEVENTF_KEYUP = 0x0002;

constexpr UINT MAPVK_VK_TO_VSC = 0;
constexpr UINT MAPVK_VSC_TO_VK = 1;
constexpr UINT MAPVK_VK_TO_CHAR = 2;

// Presses (or with KEYEVENTF_KEYUP releases) key vk. Without a foreground window the key state
// changes and no message is posted.
void keybd_event(BYTE vk, BYTE scan, DWORD flags, std::uintptr_t extraInfo);
// High bit set while the key is down; low bit toggles with each press.
SHORT GetKeyState(int vk);
SHORT GetAsyncKeyState(int vk);
// 256 bytes, one per key, in the form of GetKeyState's low byte (0x80 down, 0x01 toggled).
BOOL GetKeyboardState(BYTE* keyState);
// The character key vk types with the given key state (Shift and Caps Lock respected): returns
// 1 with it in *chars, or 0 for keys that type nothing.
int ToAscii(UINT vk, UINT scan, const BYTE* keyState, WORD* chars, UINT flags);
// MAPVK_VK_TO_CHAR: the unshifted character of vk (upper-case letters); the scan-code mappings
// use the standard keyboard's set-1 codes. 0 when there is none.
UINT MapVirtualKeyA(UINT code, UINT mapType);
