// Which Qt platform can show windows here: "xcb" when DISPLAY names an X server that answers,
// else "wayland" when WAYLAND_DISPLAY is set and Qt has its Wayland plugin; "" for none. Qt
// itself would end the process on a display it cannot open, so the choice is made first.
#pragma once

#include <string>

std::string UsablePlatform();
