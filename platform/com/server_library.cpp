// dlopen of a registered server library. One lock serialises the loads, so that two threads
// creating the same object start its server once; the entry point runs inside it and may
// register ProgIDs, which takes only the table's own lock.
#include "platform/com/server_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/com/server_choice.h"
#include "platform/com/server_registration.h"
#include "platform/win/registry.h"

namespace {

std::mutex& LoadLock() {
  static std::mutex lock;
  return lock;
}

HRESULT Refuse(std::string_view progId, const std::string& why, HRESULT hr) {
  std::fprintf(stderr, "CreateObject(%.*s): %s\n", static_cast<int>(progId.size()), progId.data(),
               why.c_str());
  return hr;
}

// The registration of the chosen server in the first store that has its key.
ServerRegistration FindRegistration(std::string_view progId, const std::string& choice) {
  ServerRegistration user = ReadServerRegistration(RegistryRoot(), progId, choice);
  if (user.state != ServerRegistration::State::kAbsent) return user;
  std::string installation = InstallationRegistryRoot();
  if (installation.empty()) return user;
  return ReadServerRegistration(installation, progId, choice);
}

}  // namespace

HRESULT StartRegisteredServer(std::string_view progId) {
  const std::string choice = ChosenServer(progId);
  if (!choice.empty() && !IsValidServerChoice(choice)) {
    return Refuse(progId, "the chosen server '" + choice + "' is no valid server name",
                  CO_E_CLASSSTRING);
  }
  ServerRegistration registration = FindRegistration(progId, choice);
  switch (registration.state) {
    case ServerRegistration::State::kAbsent:
      if (!choice.empty()) {
        return Refuse(progId, "the chosen server '" + choice + "' is not installed",
                      CO_E_CLASSSTRING);
      }
      return CO_E_CLASSSTRING;
    case ServerRegistration::State::kRefused:
      return Refuse(progId, registration.why, REGDB_E_CLASSNOTREG);
    case ServerRegistration::State::kFound:
      break;
  }
  std::lock_guard<std::mutex> guard(LoadLock());
  // RTLD_LOCAL keeps the server's symbols out of the process's global scope; RTLD_NODELETE keeps
  // its code mapped should anything close the handle.
  void* library = dlopen(registration.path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (library == nullptr) {
    const char* why = dlerror();
    return Refuse(progId, "cannot load " + registration.path + ": " + (why ? why : "unknown error"),
                  CO_E_DLLNOTFOUND);
  }
  dlerror();
  void* symbol = dlsym(library, kServerEntryPoint);
  if (symbol == nullptr) {
    return Refuse(progId, registration.path + " has no entry point " + kServerEntryPoint,
                  CO_E_DLLNOTFOUND);
  }
  int result = reinterpret_cast<SERVERENTRYPROC>(symbol)();
  if (result != 0) {
    return Refuse(progId,
                  std::string(kServerEntryPoint) + " of " + registration.path + " failed with " +
                      std::to_string(result),
                  CO_E_ERRORINDLL);
  }
  return S_OK;
}
