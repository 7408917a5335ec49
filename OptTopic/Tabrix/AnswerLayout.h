// The arithmetic of the answering window, apart from any window: where it goes on the screen,
// where its children go, how a countdown reads and how far the window may be dragged away.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/window_pos.h"

// Rectangles (left, top, right, bottom) of the answering window's children for a client area
// of width w and height h.
struct CAnswerLayout {
  RECT rcView;
  RECT rcFinish;
  RECT rcRedo;
  RECT rcGrade;  // valid when grading is allowed
  RECT rcInfoBar;
};

// Rectangles of the info bar's three statics for a bar of width w.
struct CInfoBarLayout {
  RECT rcQuestion;
  RECT rcExam;
  RECT rcFolder;
};

// The answering window on a screen of cx x cy pixels: 398 x 160 in the bottom-right corner.
RECT AnswerWindowRect(int cx, int cy);
// The children's rectangles; the grade button is placed only when grading is allowed.
CAnswerLayout AnswerLayout(int w, int h, BOOL allowGrading);
// The statics of the info bar; the folder static gets what is left, never less than 0.
CInfoBarLayout InfoBarLayout(int w);
// A countdown: "00:00" once the limit is reached or while grading is allowed, else the minutes
// and seconds left as "MM:SS" (whole hours are not shown).
CString CountdownText(int limitSeconds, DWORD elapsedSeconds, BOOL allowGrading);
// Keeps at least 32 x 24 pixels of a window that moves to pos on a full-screen client area of
// fullCx x fullCy.
void KeepReachable(WINDOWPOS& pos, int fullCx, int fullCy);
