// Window and thread timers. A timer makes the owning thread's GetMessage produce WM_TIMER when
// its period has run out on the current clock (platform/win/clock.h), at most one at a time;
// the next period starts when that WM_TIMER is taken from the queue.
#pragma once

#include "platform/win/window.h"

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// Periods are clamped to 10 ms .. 0x7FFFFFFF ms.
constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// Starts or restarts timer id of hwnd; returns id (1 when id is 0) or 0 for no window. Without a
// window the calling thread gets a new timer id (or restarts id if it is one of its timers).
// With a procedure, DispatchMessage calls it instead of the window procedure.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
// Stops a timer; FALSE when there is no such timer.
BOOL KillTimer(HWND hwnd, UINT_PTR id);
