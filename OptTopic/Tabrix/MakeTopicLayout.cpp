// Layout, docking and splitter arithmetic of the authoring window.
#include "OptTopic/Tabrix/MakeTopicLayout.h"

#include <algorithm>

#include "platform/win/metrics.h"

namespace {

// The frame offsets of a maximized window, read once per load as the window always did.
int FrameWidth() {
  static const int width = GetSystemMetrics(SM_CXFRAME);
  return width;
}

int FrameHeight() {
  static const int height = GetSystemMetrics(SM_CYFRAME);
  return height;
}

// The strip along the top of the screen; the spreadsheet gives up its top to it.
CDockPlace StripAtTop(const RECT& excel) {
  CDockPlace place;
  place.tool = CPlace{excel.left, -4, excel.right - excel.left, MAKETOPIC_STRIP_HEIGHT};
  place.bMoveExcel = true;
  place.nExcelTop = std::min(MAKETOPIC_MAX_EXCEL_TOP, static_cast<int>(excel.bottom) - 18);
  return place;
}

// The strip just above the spreadsheet, which stays where it is.
CDockPlace StripAbove(const RECT& excel) {
  CDockPlace place;
  place.tool = CPlace{excel.left, excel.top - MAKETOPIC_STRIP_HEIGHT, excel.right - excel.left,
                      MAKETOPIC_STRIP_HEIGHT};
  return place;
}

}  // namespace

BOOL ComputeMakeTopicLayout(const RECT& window, float splitRatio, CMakeTopicLayout& layout) {
  const int width = window.right - window.left + 2;
  const int height = window.bottom - window.top - 26;
  if (height < 10) return FALSE;
  layout = CMakeTopicLayout{};
  layout.subItems = CPlace{1, 25, 116, height - 42};
  layout.actionBar = CPlace{122, 2, 72, 21};
  if (width >= 124) {
    const int g = static_cast<int>(static_cast<float>(width - 122) * splitRatio);
    layout.bSplit = true;
    layout.actionBar = CPlace{122, 2, g - 4, 21};
    layout.optList = CPlace{122, 25, g - 2, height - 42};
    layout.description = CPlace{g + 126, 25, width - g - 136, height - 42};
    layout.splitter = RECT{g + 120, 25, g + 126, height - 16};
    layout.fontButton = CPlace{g + 126, 1, 24, 22};
    layout.sampleButton = CPlace{g + 152, 1, 24, 22};
    layout.helpButton = CPlace{g + 178, 1, 24, 22};
  }
  layout.hint = CPlace{1, height - 14, width, 14};
  return TRUE;
}

bool IsAtMaximizedOffsets(const RECT& excel) {
  return excel.left == -FrameWidth() && excel.top == -FrameHeight();
}

CDockPlace DockAfterExcelChange(const RECT& excel, bool maximized) {
  return maximized ? StripAtTop(excel) : StripAbove(excel);
}

CDockPlace DockOnDoubleClick(const RECT& excel) {
  return excel.top > MAKETOPIC_MAX_EXCEL_TOP ? StripAbove(excel) : StripAtTop(excel);
}

BOOL DragSplitter(int x, int clientWidth, float& ratio) {
  if (x < 192 || x > clientWidth - 32) return FALSE;
  ratio = static_cast<float>(x - 124) / static_cast<float>(clientWidth - 122);
  return TRUE;
}
