// The arithmetic of the authoring window, without a window: where its children go for a window
// size and split ratio, where the window docks beside the spreadsheet's main window, and what a
// splitter drag makes of the ratio. CMakeTopicWnd applies the results.
#pragma once

#include "platform/win/win_types.h"

// A child's place: left, top, width, height in the window's client coordinates.
struct CPlace {
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
};

constexpr int MAKETOPIC_STRIP_HEIGHT = 160;   // the docked strip
constexpr int MAKETOPIC_MAX_EXCEL_TOP = 156;  // the spreadsheet's top below a strip at -4

struct CMakeTopicLayout {
  CPlace subItems;
  CPlace actionBar;
  bool bSplit = false;  // the window is wide enough: the places below are valid
  CPlace optList;
  CPlace description;
  RECT splitter{};  // left, top, right, bottom
  CPlace fontButton;
  CPlace sampleButton;
  CPlace helpButton;
  CPlace hint;
};

// The children's places for a window rectangle (screen) and split ratio. FALSE, leaving
// layout alone, when the window is too low to lay out (height below 36).
BOOL ComputeMakeTopicLayout(const RECT& window, float splitRatio, CMakeTopicLayout& layout);

// Where the docked window goes and what happens to the spreadsheet's main window.
struct CDockPlace {
  CPlace tool;              // screen coordinates
  bool bMoveExcel = false;  // the spreadsheet's top edge moves to nExcelTop
  int nExcelTop = 0;        // valid when bMoveExcel
};

// Re-docking after the spreadsheet moved or was sized. maximized: the spreadsheet sits at the
// negative sizing-frame offsets of a maximized window.
CDockPlace DockAfterExcelChange(const RECT& excel, bool maximized);
// Docking again by a double-click on the caption of the floating window.
CDockPlace DockOnDoubleClick(const RECT& excel);
// Whether excel is at the place of a maximized window (the sizing frame just off the screen).
bool IsAtMaximizedOffsets(const RECT& excel);

// The split ratio after the splitter was dragged to x in a client area clientWidth wide;
// FALSE, leaving ratio alone, when x is too close to either side.
BOOL DragSplitter(int x, int clientWidth, float& ratio);
