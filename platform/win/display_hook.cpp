// The one display hook of the process.
#include "platform/win/display_hook.h"

#include <atomic>

namespace {

std::atomic<IDisplayHook*> g_pDisplayHook{nullptr};

}  // namespace

void SetDisplayHook(IDisplayHook* hook) { g_pDisplayHook = hook; }

IDisplayHook* CurrentDisplayHook() { return g_pDisplayHook; }
