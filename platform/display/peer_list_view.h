// The peer of a report list: its rows drawn at the window manager's row height and column
// widths, so that a click on the peer lands on the same row and column of the window.
#pragma once

#include <memory>

#include "platform/display/peer.h"

std::unique_ptr<CPeer> MakeListViewPeer(HWND hwnd);
