// Asking the X server, and looking for Qt's Wayland plugin.
#include "platform/display/display_probe.h"

#include <xcb/xcb.h>

#include <QDir>
#include <QLibraryInfo>
#include <cstdlib>

namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

bool XServerAnswers() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  // xcb_connect returns a connection object even when it fails, so failure shows only in the error
  // code, and xcb_disconnect has to release the object either way.
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answers;
}

bool HasWaylandPlugin() {
  const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms");
  return !platforms.entryList({"libqwayland*.so"}, QDir::Files).isEmpty();
}

}  // namespace

std::string UsablePlatform() {
  // The environment is tested first, so no connection is tried while DISPLAY is unset or empty.
  if (IsSet("DISPLAY") && XServerAnswers()) return "xcb";
  if (IsSet("WAYLAND_DISPLAY") && HasWaylandPlugin()) return "wayland";
  return "";
}
