// The rich edit control's text with its formats on a peer: the window gives it as RTF
// (EM_STREAMOUT), the peer shows each run in its font, size, style and colour. Every character
// of the window stays one character on the peer (an embedded object shows as one mark), so
// that positions, and the caret, mean the same on both.
#pragma once

#include <string>

#include "platform/win/win_types.h"

class QPlainTextEdit;

// The window's text as RTF, or "" when the window does not give it.
std::string StreamedRtf(HWND hwnd);
// Shows rtf in view, keeping nothing of what it showed before.
void ShowRichText(QPlainTextEdit& view, const std::string& rtf);
