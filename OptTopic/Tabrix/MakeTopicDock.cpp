// CMakeTopicWnd: laying out the children, docking beside the spreadsheet's main window and
// dragging the splitter between the operation list and the description.
#include "OptTopic/Tabrix/MakeTopicWnd.h"
#include "platform/win/window_focus.h"

namespace {

// A child without a window is passed over, so a layout can run while only some of them exist.
void Place(CWnd& child, const CPlace& place) {
  if (child.m_hWnd != nullptr) child.MoveWindow(place.x, place.y, place.cx, place.cy);
}

// The right and bottom edges lie outside, as usual for a RECT.
bool Contains(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
         point.y < rect.bottom;
}

// Hit codes of the caption and the sizing borders, which a docked window does not give way to.
bool IsCaptionOrBorder(WPARAM hit) {
  return hit == static_cast<WPARAM>(HTCAPTION) ||
         (hit >= static_cast<WPARAM>(HTLEFT) && hit <= static_cast<WPARAM>(HTBOTTOMRIGHT));
}

}  // namespace

// Asks the layout arithmetic for the places and applies them. Runs on each WM_SIZE and on each
// accepted splitter move.
void CMakeTopicWnd::Layout() {
  RECT window{};
  GetWindowRect(&window);
  CMakeTopicLayout layout;
  if (!ComputeMakeTopicLayout(window, m_fSplitRatio, layout)) return;
  // Recorded only while floating, so that resizing the docked strip does not replace the place to
  // return to.
  if (!m_bDocked) m_rcFloating = window;
  Place(m_SubItemList, layout.subItems);
  Place(m_ActionBar, layout.actionBar);
  // In a window too narrow for the split these children and the splitter keep their last places,
  // because the fields of layout are not filled then.
  if (layout.bSplit) {
    Place(m_OptList, layout.optList);
    if (m_pView != nullptr) Place(*m_pView, layout.description);
    m_rcSplitter = layout.splitter;
    Place(m_FontButton, layout.fontButton);
    Place(m_SampleButton, layout.sampleButton);
    Place(m_HelpButton, layout.helpButton);
  }
  Place(m_HintLabel, layout.hint);
  m_HintLabel.Invalidate(TRUE);
  for (CFlatButton* button : {&m_FontButton, &m_SampleButton, &m_HelpButton}) button->RedrawNow();
}

void CMakeTopicWnd::OnToolDock(WPARAM wParam) {
  const WORD change = LOWORD(wParam);
  if (!m_bDocked || (change != WM_MOVE && change != WM_SIZE)) return;
  RECT excel{};
  if (!::GetWindowRect(m_hExcelWnd, &excel)) return;
  ApplyDock(DockAfterExcelChange(excel, IsAtMaximizedOffsets(excel)));
}

// Places the strip, then moves the top edge of the spreadsheet while its bottom stays: with bottom
// 900 and top 156 the new height is 744. Re-docking after that move settles, since a top of 156
// puts the strip at 156 - 160 = -4, where it already is.
void CMakeTopicWnd::ApplyDock(const CDockPlace& place) {
  SetWindowPos(nullptr, place.tool.x, place.tool.y, place.tool.cx, place.tool.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
  if (!place.bMoveExcel) return;
  RECT excel{};
  if (!::GetWindowRect(m_hExcelWnd, &excel)) return;
  ::SetWindowPos(m_hExcelWnd, nullptr, excel.left, place.nExcelTop, excel.right - excel.left,
                 excel.bottom - place.nExcelTop, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMakeTopicWnd::ToggleDocking() {
  RECT excel{};
  ::GetWindowRect(m_hExcelWnd, &excel);
  if (!m_bDocked) {
    ApplyDock(DockOnDoubleClick(excel));
    m_bDocked = TRUE;
    return;
  }
  // Cleared before the spreadsheet is touched: OnToolDock ignores its moves from here on and does
  // not pull the window back into the strip.
  m_bDocked = FALSE;
  if (::IsZoomed(m_hExcelWnd)) {
    // Restored and maximized again, the spreadsheet takes the whole screen back.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ::GetWindowPlacement(m_hExcelWnd, &placement);
    placement.showCmd = SW_SHOWNORMAL;
    ::SetWindowPlacement(m_hExcelWnd, &placement);
    ::ShowWindow(m_hExcelWnd, SW_SHOWMAXIMIZED);
  }
  MoveWindow(m_rcFloating);
}

LRESULT CMakeTopicWnd::OnNcLButtonDown(WPARAM wParam, LPARAM lParam) {
  if (m_bDocked && IsCaptionOrBorder(wParam)) {
    // Swallowing the press keeps the system from starting a move or resize, but also from
    // activating the window, so that is done by hand.
    SetActiveWindow();
    return 0;
  }
  return CWnd::WindowProc(WM_NCLBUTTONDOWN, wParam, lParam);
}

void CMakeTopicWnd::OnLButtonDown(POINT point) {
  if (!Contains(m_rcSplitter, point)) return;
  // The splitter is only 6 pixels wide; with the capture, moves and the release still arrive once
  // the pointer has left it.
  SetCapture(m_hWnd);
  m_bDragging = TRUE;
}

void CMakeTopicWnd::OnMouseMove(POINT point) {
  if (!m_bDragging) return;
  RECT client{};
  GetClientRect(&client);
  // In a client area 822 wide, x = 474 gives (474 - 124) / (822 - 122) = 0.5. Outside 192 to 790
  // the ratio stays and no layout is done.
  if (DragSplitter(point.x, client.right, m_fSplitRatio)) Layout();
}

void CMakeTopicWnd::OnLButtonUp() {
  // The capture may have passed to another window by now; the drag ends either way.
  if (GetCapture() == m_hWnd) ReleaseCapture();
  m_bDragging = FALSE;
}
