// Activating a window that a modal dialog has disabled activates the dialog instead.
#include <gtest/gtest.h>

#include "platform/win/window.h"
#include "platform/win/window_focus.h"
#include "platform/win/window_pos.h"
#include "platform/win/window_styles.h"

namespace {

// Leaves message handling to the default procedure, so where activation lands depends on the
// window calls in each test. Make builds a visible frame and a window owned by it. The tests then
// enable or disable the frame, request the foreground for it and read back which of the two got
// it.
LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND Make(const char* title, DWORD style, HWND owner) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = "ModalActivationTest";
  RegisterClassA(&wc);
  return CreateWindowExA(0, "ModalActivationTest", title, style | WS_VISIBLE, 0, 0, 100, 100, owner,
                         nullptr, nullptr, nullptr);
}

TEST(ModalActivation, AForegroundRequestForADisabledOwnerGoesToItsDialog) {
  HWND frame = Make("frame", WS_OVERLAPPEDWINDOW, nullptr);
  HWND dialog = Make("dialog", WS_POPUP | WS_CAPTION, frame);
  // The dialog must have been active before the request, because GetLastActivePopup reports the
  // popup that was last active.
  SetActiveWindow(dialog);
  EnableWindow(frame, FALSE);

  SetForegroundWindow(frame);
  EXPECT_EQ(GetForegroundWindow(), dialog);
  EXPECT_EQ(GetLastActivePopup(frame), dialog);

  // Once the dialog is gone and the frame enabled again, the frame takes activation itself.
  DestroyWindow(dialog);
  EnableWindow(frame, TRUE);
  SetForegroundWindow(frame);
  EXPECT_EQ(GetForegroundWindow(), frame);
  EXPECT_EQ(GetLastActivePopup(frame), frame);
  DestroyWindow(frame);
}

TEST(ModalActivation, AnEnabledOwnerIsActivatedItself) {
  HWND frame = Make("frame", WS_OVERLAPPEDWINDOW, nullptr);
  HWND tool = Make("tool", WS_POPUP | WS_CAPTION, frame);
  SetActiveWindow(tool);
  // The frame is still enabled here, so owning a recently active popup is not enough to redirect
  // the request.
  SetForegroundWindow(frame);
  EXPECT_EQ(GetForegroundWindow(), frame);
  DestroyWindow(frame);
}

}  // namespace
