// CSpinButtonCtrl: the up-down arrows beside a field, with a range and a position. A person's
// click on an arrow (Step) moves the position within the range and tells the parent with
// WM_VSCROLL (SB_THUMBPOSITION and the new position in wParam, the spin in lParam).
// This header must not include anything from OptTopic or platform/excel.
#pragma once

#include "platform/mfc/wnd.h"

constexpr WORD SB_THUMBPOSITION = 4;
constexpr DWORD UDS_SETBUDDYINT = 0x0002;
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
constexpr DWORD UDS_ARROWKEYS = 0x0020;

class CSpinButtonCtrl : public CWnd {
 public:
  // Creates the spin as a child of parent (style should hold WS_CHILD).
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void SetRange(int lower, int upper);
  int GetLower() const { return m_nLower; }
  int GetUpper() const { return m_nUpper; }
  // Sets the position, kept within the range; returns the previous one.
  int SetPos(int pos);
  int GetPos() const { return m_nPos; }
  // What a click on an arrow does: the position moves by delta within the range and the
  // parent is told.
  void Step(int delta);

 protected:
  // A click on the upper half of the window is a click on the up arrow (+1), on the lower half
  // one on the down arrow (-1).
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  int Clamp(int pos) const;

  int m_nLower = 0;
  int m_nUpper = 100;
  int m_nPos = 0;
};
