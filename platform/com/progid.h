// The ProgID table behind CreateObject: a server registers a factory under its ProgID
// ("Excel.Application"); an unregistered ProgID is the "not installed" path. ProgIDs match
// ignoring ASCII case, as registry keys do. The table is safe to use from several threads.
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

// Creates an object of progId into *ppResult (left empty on failure). Returns S_OK,
// CO_E_CLASSSTRING for an unregistered ProgID, REGDB_E_CLASSNOTREG when the factory yields
// nothing, or the HRESULT of the factory's CDispatchException.
HRESULT CreateObject(std::string_view progId, CComPtr<IDispatch>* ppResult);
