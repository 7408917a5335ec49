// Text across the edge between the window manager (GBK bytes) and Qt (UTF-16): converted once
// each way, here.
#pragma once

#include <QString>
#include <string>

#include "platform/win/win_types.h"

QString QStringFromGbk(const std::string& gbk);
std::string GbkFromQString(const QString& text);
// The window's text as the window manager holds it (WM_GETTEXT), GBK.
std::string WindowTextOf(HWND hwnd);
std::string ClassNameOf(HWND hwnd);
