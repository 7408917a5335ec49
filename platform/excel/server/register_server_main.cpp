// register_server: writes the registration of a server library into a registry store. The
// build runs it for the build tree's store and the install for the installation's store.
//
//   register_server --store DIR PROGID LIBRARY
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/com/server_registration.h"
#include "platform/win/last_error.h"
#include "platform/win/registry.h"

int main(int argc, char** argv) {
  if (argc != 5 || std::strcmp(argv[1], "--store") != 0) {
    std::fputs(
        "usage: register_server --store DIR PROGID LIBRARY\n"
        "Writes HKEY_CLASSES_ROOT\\PROGID\\InprocServer = LIBRARY (an absolute path)\n"
        "into the registry store at DIR.\n",
        stderr);
    return 2;
  }
  const std::string store = argv[2];
  const std::string progId = argv[3];
  const std::string library = argv[4];
  if (store.empty() || store.front() != '/') {
    std::fprintf(stderr, "register_server: the store '%s' is not an absolute path\n",
                 store.c_str());
    return 2;
  }
  SetRegistryRoot(store);
  LONG result = RegisterServerLibrary(progId, library);
  if (result != ERROR_SUCCESS) {
    std::fprintf(stderr, "register_server: cannot register %s as %s in %s (error %ld)\n",
                 library.c_str(), progId.c_str(), store.c_str(), static_cast<long>(result));
    return 1;
  }
  return 0;
}
