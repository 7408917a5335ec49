// Typing on a peer reaches its window as a keyboard sends it: WM_CHAR, one per GBK byte of the
// text (so a window that filters characters sees each one), Backspace, Enter and Escape as
// their control characters; the caret keys (left, right, home, end) and Delete as WM_KEYDOWN
// and WM_KEYUP. The peer never edits itself; it shows the window's text back.
#pragma once

#include <QString>

#include "platform/win/win_types.h"

class QKeyEvent;

// True when the key was one that types or edits (and was sent).
bool TypeKey(HWND hwnd, const QKeyEvent& event);
void TypeText(HWND hwnd, const QString& text);
