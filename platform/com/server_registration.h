// The registration of a server library in the registry store, as a host finds it:
//
//   HKEY_CLASSES_ROOT\<ProgID>          key, one per ProgID ("Excel.Application")
//       InprocServer    REG_SZ          absolute Linux path of the shared library that serves it
//
// The library exports kServerEntryPoint, `extern "C" int TabrixRegisterServer(void)`, which
// registers the factories of its ProgIDs (RegisterProgId) and returns 0.
// Two stores hold registrations: the store in force (RegistryRoot(): the user's, writable by
// the user) and the installation's store, share/tabrix/registry beside the lib folder that holds
// this library, written at install. The first store that has the ProgID's key decides.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/win_types.h"

inline constexpr const char* kInprocServerValue = "InprocServer";
inline constexpr const char* kServerEntryPoint = "TabrixRegisterServer";
using SERVERENTRYPROC = int (*)();

// Writes HKEY_CLASSES_ROOT\<progId>\InprocServer = libraryPath into the store in force.
// ERROR_BAD_PATHNAME for an invalid ProgID or a library path that is not absolute; otherwise the
// registry's result.
LONG RegisterServerLibrary(std::string_view progId, const std::string& libraryPath);

// What one store says about a ProgID.
struct ServerRegistration {
  enum class State {
    kAbsent,   // the store has no key for the ProgID
    kRefused,  // the key is there but names no usable library (why says what is wrong)
    kFound,    // path is the library to load
  };
  State state = State::kAbsent;
  std::string path;  // kFound: absolute Linux path of a regular file
  std::string why;   // kRefused: the reason, for the diagnostic
};

// Reads the registration of progId from the store rooted at storeRoot (a Linux folder).
ServerRegistration ReadServerRegistration(const std::string& storeRoot, std::string_view progId);

// The installation's store: share/tabrix/registry beside the folder of this library
// (<prefix>/lib -> <prefix>/share/tabrix/registry); "" when the library's path is unknown.
std::string InstallationRegistryRoot();

// Whether progId can name a registry key: not empty, no '\' (it would reach into subkeys).
bool IsValidProgId(std::string_view progId);
