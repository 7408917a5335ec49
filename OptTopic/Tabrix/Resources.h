// Resource ids of the module's icons, cursors, bitmaps and dialogs, and the handles that name
// them. Headless nothing is drawn, so an icon or cursor handle is its resource id: a display
// can map it to the picture.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

constexpr UINT IDC_HAND_CURSOR = 4002;
constexpr UINT IDI_SAMPLE_OBJECT = 4005;
constexpr UINT IDI_FONT = 4006;
constexpr UINT IDI_MAKETOPIC = 4008;
constexpr UINT IDB_PROMPT = 4009;
constexpr UINT IDI_HELP = 4010;
constexpr UINT IDD_INPUT = 4011;

inline HICON LoadModuleIcon(UINT id) {
  return reinterpret_cast<HICON>(static_cast<std::uintptr_t>(id));
}
