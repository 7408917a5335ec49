// The peers of the small controls: buttons and check boxes, statics, one-line edits, combo
// boxes and check lists.
#pragma once

#include <memory>

#include "platform/display/peer.h"

std::unique_ptr<CPeer> MakeButtonPeer(HWND hwnd);
std::unique_ptr<CPeer> MakeStaticPeer(HWND hwnd);
std::unique_ptr<CPeer> MakeEditPeer(HWND hwnd);
std::unique_ptr<CPeer> MakeComboPeer(HWND hwnd);
std::unique_ptr<CPeer> MakeCheckListPeer(HWND hwnd);
