// The running applications a process can reach by ProgID, as GetActiveObject finds them: a
// server that hands out an application registers how to reach the running one, and revokes it
// when the application ends. The entry does not keep the application alive. Safe to use from
// several threads.
#pragma once

#include <functional>
#include <string_view>

#include "platform/com/unknown.h"

// Gives the running application, or null once it has ended.
using ACTIVEOBJECTSOURCE = std::function<CComPtr<IDispatch>()>;

// Registers source as the running application of progId (the latest registered wins) and
// returns its cookie for RevokeActiveObject.
DWORD RegisterActiveObject(std::string_view progId, ACTIVEOBJECTSOURCE source);
void RevokeActiveObject(DWORD cookie);
// The latest running application of progId that still runs; null when there is none.
CComPtr<IDispatch> GetActiveObject(std::string_view progId);
