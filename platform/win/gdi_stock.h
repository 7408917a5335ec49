// The stock GDI objects as handles. Nothing is drawn headless, so a font or brush is only a
// value that windows store and hand on; a renderer may map the handles to real objects.
// This header must not include anything from OptTopic, platform/com, platform/mfc or
// platform/excel.
#pragma once

#include "platform/win/win_types.h"

struct HGDIOBJ__;
using HGDIOBJ = HGDIOBJ__*;
using HFONT = HGDIOBJ;

constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

// The stock object of index: the same non-null handle on every call; NULL for an index that
// names none.
HGDIOBJ GetStockObject(int index);
