// The peers of top-level windows and of panes (every child of a class without a control of its
// own: the module's panes, the rich edit view, the report list, the spin).
#pragma once

#include <memory>

#include "platform/display/peer.h"

// A Qt window at the window's client area, titled with its text; closing it sends WM_CLOSE.
std::unique_ptr<CPeer> MakeTopLevelPeer(HWND hwnd);
// A top-level window that stands for a window another program shows: its widget never shows,
// so that nothing is drawn over that program's window.
std::unique_ptr<CPeer> MakeStandInPeer(HWND hwnd);
// A pane that hands the mouse on as WM_LBUTTONDOWN / UP / DBLCLK at the same client point.
// A typing pane without children of its own shows the window's text and hands typed
// characters on as WM_CHAR, one per GBK byte; the window's text then comes back to it.
std::unique_ptr<CPeer> MakePanePeer(HWND hwnd, bool typing);
// The spin's arrows; a click goes to the window as on a pane.
std::unique_ptr<CPeer> MakeSpinPeer(HWND hwnd);
// A tooltip: the window's text shown as a tip by the mouse while it is not empty.
std::unique_ptr<CPeer> MakeToolTipPeer(HWND hwnd);
