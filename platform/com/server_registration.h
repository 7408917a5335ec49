// The registration of a server library in the registry store, as a host finds it:
//
//   HKEY_CLASSES_ROOT\<ProgID>          key, one per ProgID ("Excel.Application")
//       InprocServer    REG_SZ          absolute Linux path of the shared library that serves it
//
// A ProgID may have further servers to choose from, each in a subkey named after it, and the
// store in force may hold the choice:
//
//   HKEY_CLASSES_ROOT\<ProgID>\<Choice>  key ("libreoffice")
//       InprocServer    REG_SZ          the library of that server
//   HKEY_CLASSES_ROOT\<ProgID>
//       Server          REG_SZ          the chosen server's name; absent or "" for the default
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
inline constexpr const char* kServerChoiceValue = "Server";
inline constexpr const char* kServerEntryPoint = "TabrixRegisterServer";
using SERVERENTRYPROC = int (*)();

// Writes HKEY_CLASSES_ROOT\<progId>\InprocServer = libraryPath into the store in force.
// ERROR_BAD_PATHNAME for an invalid ProgID or a library path that is not absolute; otherwise the
// registry's result.
// With a choice, writes HKEY_CLASSES_ROOT\<progId>\<choice>\InprocServer instead; an invalid
// choice (IsValidServerChoice) is ERROR_BAD_PATHNAME too.
LONG RegisterServerLibrary(std::string_view progId, const std::string& libraryPath,
                           std::string_view choice = "");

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

// Reads the registration of progId from the store rooted at storeRoot (a Linux folder): the
// default server's, or with a choice that server's.
ServerRegistration ReadServerRegistration(const std::string& storeRoot, std::string_view progId,
                                          std::string_view choice = "");
// The Server value of progId's key in the store rooted at storeRoot; "" when there is none.
std::string ReadServerChoice(const std::string& storeRoot, std::string_view progId);

// The installation's store: share/tabrix/registry beside the folder of this library
// (<prefix>/lib -> <prefix>/share/tabrix/registry); "" when the library's path is unknown.
std::string InstallationRegistryRoot();

// Whether progId can name a registry key: not empty, no '\' (it would reach into subkeys).
bool IsValidProgId(std::string_view progId);
// Whether choice can name a server's subkey: 1 to 32 lowercase ASCII letters, digits, '-' or '_'.
bool IsValidServerChoice(std::string_view choice);
