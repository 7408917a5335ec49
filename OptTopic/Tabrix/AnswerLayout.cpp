// The answering window's numbers, in pixels.
#include "OptTopic/Tabrix/AnswerLayout.h"

#include <algorithm>

namespace {

constexpr int kButtonWidth = 56;
constexpr int kButtonHeight = 22;
constexpr int kReachableWidth = 32;
constexpr int kReachableHeight = 24;

RECT Rect(int left, int top, int width, int height) {
  return RECT{left, top, left + width, top + height};
}

}  // namespace

RECT AnswerWindowRect(int cx, int cy) { return RECT{cx - 400, cy - 186, cx - 2, cy - 26}; }

CAnswerLayout AnswerLayout(int w, int h, BOOL allowGrading) {
  CAnswerLayout layout{};
  layout.rcView = Rect(0, 0, w, h - 26);
  layout.rcFinish = Rect(w - 56, h - 23, kButtonWidth, kButtonHeight);
  layout.rcRedo = Rect(w - 120, h - 23, kButtonWidth, kButtonHeight);
  if (allowGrading) layout.rcGrade = Rect(w - 224, h - 23, kButtonWidth, kButtonHeight);
  layout.rcInfoBar = Rect(0, h - 24, allowGrading ? w - 228 : w - 122, 22);
  return layout;
}

CInfoBarLayout InfoBarLayout(int w) {
  return CInfoBarLayout{Rect(2, 3, 130, 18), Rect(136, 3, 130, 18),
                        Rect(270, 3, std::max(0, w - 272), 18)};
}

CString CountdownText(int limitSeconds, DWORD elapsedSeconds, BOOL allowGrading) {
  // A limit of 0 or less has run out from the start.
  if (allowGrading || limitSeconds <= 0 || elapsedSeconds >= static_cast<DWORD>(limitSeconds)) {
    return "00:00";
  }
  const DWORD left = static_cast<DWORD>(limitSeconds) - elapsedSeconds;
  CString text;
  text.Format("%02u:%02u", (left / 60) % 60, left % 60);
  return text;
}

void KeepReachable(WINDOWPOS& pos, int fullCx, int fullCy) {
  const int maxX = fullCx - kReachableWidth;
  const int maxY = fullCy - kReachableHeight;
  if (pos.x > maxX) pos.x = maxX;
  if (pos.y > maxY) pos.y = maxY;
  if (pos.x + pos.cx < kReachableWidth) pos.x = kReachableWidth - pos.cx;
  if (pos.y + pos.cy < kReachableHeight) pos.y = kReachableHeight - pos.cy;
}
