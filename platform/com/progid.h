// The ProgID table behind CreateObject: a server registers a factory under its ProgID
// ("Excel.Application"). A ProgID not in the table is looked up in the registry, which may name
// a server library that registers it (server_registration.h); a ProgID known to neither is the
// "not installed" path. ProgIDs match ignoring ASCII case, as registry keys do. The table is
// safe to use from several threads.
#pragma once

#include <functional>
#include <string_view>

#include "platform/com/unknown.h"

// Makes a new object of the server. It may throw CDispatchException to fail creation with
// that HRESULT; returning null fails it with REGDB_E_CLASSNOTREG.
using PROGIDFACTORY = std::function<CComPtr<IDispatch>()>;

// Registers (or replaces) the factory of progId.
void RegisterProgId(std::string_view progId, PROGIDFACTORY factory);
// Removes progId; unknown ones are ignored.
void UnregisterProgId(std::string_view progId);
bool IsProgIdRegistered(std::string_view progId);

// Creates an object of progId into *ppResult (left empty on failure), starting its registered
// server library first when the table has no factory. Returns S_OK, CO_E_CLASSSTRING for a
// ProgID neither the table nor the registry knows, REGDB_E_CLASSNOTREG when the factory yields
// nothing or the registration is refused, the failures of StartRegisteredServer
// (server_library.h), or the HRESULT of the factory's CDispatchException.
HRESULT CreateObject(std::string_view progId, CComPtr<IDispatch>* ppResult);
