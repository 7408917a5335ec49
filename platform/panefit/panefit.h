// Panefit: the docking helper that a tool window loads at run time ("Panefit.dll") to learn
// when another window moves or changes size. Init(watched, tool, library) starts watching
// watched for tool: every move of watched reaches tool as message 1948 with 3 in the low word
// of wParam, every size change with 5. Free() stops every watch of the library.
// Watching subclasses the watched window through the window manager (its procedure is
// replaced by one that reports and then hands each message on); a tool window that is gone
// is not written to, and a watched window that is destroyed drops its watch.
// This header must not include anything from OptTopic, platform/mfc or platform/excel.
#pragma once

#include "platform/win/win_types.h"

namespace tabrix::panefit {

inline constexpr UINT kDockMessage = 1948;
inline constexpr const char* kLibraryName = "PANEFIT.DLL";

// The library's two exports.
BOOL Init(HWND watched, HWND tool, HMODULE library);
void Free();

// Makes the library loadable by name (LoadLibraryA("Panefit.dll")), as installing it does.
void RegisterLibrary();
// Whether watched is being watched now (for tests).
bool IsWatching(HWND watched);

}  // namespace tabrix::panefit
