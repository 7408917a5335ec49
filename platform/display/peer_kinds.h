// The peer for a window, chosen by its class: "Button" (push button or check box), "Static",
// "Edit", "ComboBox", "ListBox" (the check list), "SysListView32", "msctls_updown32",
// "tooltips_class32"; any other child is a pane that shows its text (and takes typing when
// multi-line); a layered top-level window stands for another program's window and is not drawn;
// any other top-level window is a Qt window.
#pragma once

#include <memory>

#include "platform/display/peer.h"

std::unique_ptr<CPeer> MakePeer(HWND hwnd, bool topLevel);
