// The walk over an operation code's sub-item bits that every comparison of a record shares.
#pragma once

#include <functional>

#include "platform/win/win_types.h"

// Walks the sub-item bits of work in rising order up to maxBit, removing each one examined from
// work and setting it in result when passes says so. A bit above maxBit ends the walk.
inline void WalkBits(DWORD& work, DWORD& result, DWORD maxBit, const std::function<bool(DWORD)>& passes) {
  for (DWORD bit = 1; (work & 0x00FFFFFFu) != 0; bit <<= 1) {
    if (bit > maxBit) return;
    if ((work & bit) == 0) continue;
    work &= ~bit;
    if (passes(bit)) result |= bit;
  }
}
