// register_server: writes the registration of a server library into a registry store. The
// build runs it for the build tree's store and the install for the installation's store.
//
//   register_server --store DIR [--choice NAME] PROGID LIBRARY
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/com/server_registration.h"
#include "platform/win/last_error.h"
#include "platform/win/registry.h"

int main(int argc, char** argv) {
  const bool hasChoice = argc == 7 && std::strcmp(argv[3], "--choice") == 0;
  if ((argc != 5 && !hasChoice) || std::strcmp(argv[1], "--store") != 0) {
    std::fputs(
        "usage: register_server --store DIR [--choice NAME] PROGID LIBRARY\n"
        "Writes HKEY_CLASSES_ROOT\\PROGID\\InprocServer = LIBRARY (an absolute path)\n"
        "into the registry store at DIR; with --choice, HKEY_CLASSES_ROOT\\PROGID\\NAME\\\n"
        "InprocServer, the server chosen by that name.\n",
        stderr);
    return 2;
  }
  const std::string store = argv[2];
  const std::string choice = hasChoice ? argv[4] : "";
  const std::string progId = argv[hasChoice ? 5 : 3];
  const std::string library = argv[hasChoice ? 6 : 4];
  if (store.empty() || store.front() != '/') {
    std::fprintf(stderr, "register_server: the store '%s' is not an absolute path\n",
                 store.c_str());
    return 2;
  }
  SetRegistryRoot(store);
  LONG result = RegisterServerLibrary(progId, library, choice);
  if (result != ERROR_SUCCESS) {
    std::fprintf(stderr, "register_server: cannot register %s as %s in %s (error %ld)\n",
                 library.c_str(), progId.c_str(), store.c_str(), static_cast<long>(result));
    return 1;
  }
  return 0;
}
