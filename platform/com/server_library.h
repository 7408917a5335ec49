// Starting a server that is not in the ProgID table: the library its registration names
// (server_registration.h) is loaded and its entry point registers its factories. Loaded
// libraries stay loaded for the life of the process, as their objects may outlive any caller.
//
// Trust: the store in force is the user's and writable by the user, so whoever can write it can
// make the user's programs load a library, as with the per-user class registrations of the
// platform imitated. Only absolute paths of regular files are loaded.
#pragma once

#include <string_view>

#include "platform/com/hresult.h"

// Loads and starts the chosen server of progId (server_choice.h). S_OK when its entry point ran
// and returned 0; CO_E_CLASSSTRING when no store knows that server (reported when it is not the
// default one); REGDB_E_CLASSNOTREG when the registration is
// refused; CO_E_DLLNOTFOUND when the library does not load or lacks the entry point;
// CO_E_ERRORINDLL when the entry point fails. Each failure but the first is reported on the
// standard error with its reason.
HRESULT StartRegisteredServer(std::string_view progId);
