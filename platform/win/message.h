// The per-thread message queues: sending (the procedure runs inside the sender, or in the
// window's own thread while the sender waits), posting, the message loop calls and WM_QUIT.
// Each thread gets its queue on first use; a window's messages go to the thread that created it.
#pragma once

#include "platform/win/window.h"

struct MSG {
  HWND hwnd;  // NULL for a thread message
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;  // GetTickCount() when it was posted or generated
  POINT pt;    // the cursor position then (always 0, 0: there is no mouse)
};

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// The id of the calling thread (the kernel's thread id).
DWORD GetCurrentThreadId();

// Runs hwnd's procedure with the message and returns its result. For a window of another thread
// the message is handed to that thread, which handles it the next time it reads its queue, and
// the caller waits; messages sent to the caller meanwhile are handled while it waits. Returns 0
// (ERROR_INVALID_WINDOW_HANDLE) for no window, 0 when the window's thread has ended.
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Queues a message for hwnd (NULL: a thread message of the calling thread).
BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Queues a thread message (hwnd NULL); fails with ERROR_INVALID_THREAD_ID for an unknown thread.
BOOL PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
// Asks the calling thread's loop to end: GetMessage returns 0 with WM_QUIT once the posted
// messages before it are read.
void PostQuitMessage(int exitCode);

// Waits for and removes the next message for the calling thread: sent messages are handled
// first, then posted messages in order, then WM_QUIT, then due timers (WM_TIMER). hwnd limits it
// to one window's messages ((HWND)-1: thread messages only); min..max limits the numbers (0, 0:
// all). With a virtual clock installed, waiting for a timer advances that clock at once; with
// the system clock the thread sleeps until a post or the next due timer.
// Returns 0 for WM_QUIT, -1 for a window that is not one of the calling thread, 1 otherwise.
BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
// Like GetMessage without waiting; PM_NOREMOVE leaves the message in the queue.
BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Waits until the calling thread has a message.
BOOL WaitMessage();
// Posts WM_CHAR (WM_SYSCHAR) before the next message for a key press that types a character.
BOOL TranslateMessage(const MSG* msg);
// Runs the window procedure (or the timer procedure of a WM_TIMER) for msg; 0 for thread
// messages and for windows that are gone.
LRESULT DispatchMessageA(const MSG* msg);
// Whether the calling thread is handling a message sent from another thread.
BOOL InSendMessage();
