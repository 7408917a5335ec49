// A function-local static made after the runtime has made its own is destroyed before them.
#include "platform/libreoffice/office_ending.h"

#include <atomic>

namespace lo {
namespace {

std::atomic<bool> g_ending{false};

struct ProcessEndWatch {
  ~ProcessEndWatch() { g_ending = true; }
};

}  // namespace

void WatchProcessEnd() { static ProcessEndWatch watch; }

bool ProcessEnding() { return g_ending; }

}  // namespace lo
