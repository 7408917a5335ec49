// The system clock and the switch between it and an installed clock.
#include "platform/win/clock.h"

#include <chrono>
#include <thread>

namespace {

// Routes sleeping and tick reading through one replaceable clock: the installed one if the pointer
// is set, otherwise a steady clock built on first use.
SystemClock& TheSystemClock() {
  static SystemClock clock;
  return clock;
}

IClock* g_installed = nullptr;

}  // namespace

std::uint64_t SystemClock::NowMs() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SystemClock::SleepMs(std::uint64_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void VirtualClock::SleepMs(std::uint64_t ms) {
  sleeps_.push_back(ms);
  now_ms_ += ms;
}

IClock& CurrentClock() { return g_installed ? *g_installed : TheSystemClock(); }

void SetCurrentClock(IClock* clock) { g_installed = clock; }

void Sleep(DWORD ms) { CurrentClock().SleepMs(ms); }

// The cast keeps the low 32 bits, so the count wraps to 0 after 4294967296 ms, about 49.7 days.
DWORD GetTickCount() { return static_cast<DWORD>(CurrentClock().NowMs()); }
