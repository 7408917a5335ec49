// The one clock behind Sleep, GetTickCount and the window timers. Tests install a VirtualClock
// so that retries and countdowns run instantly while the elapsed time is still counted.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/win_types.h"

class IClock {
 public:
  virtual ~IClock() = default;
  // Milliseconds since an arbitrary start; never goes backwards.
  virtual std::uint64_t NowMs() = 0;
  // Blocks (or, for a virtual clock, advances) for ms milliseconds.
  virtual void SleepMs(std::uint64_t ms) = 0;
};

// The steady clock of the machine.
class SystemClock : public IClock {
 public:
  std::uint64_t NowMs() override;
  void SleepMs(std::uint64_t ms) override;
};

// A clock that only moves when told to: SleepMs advances it at once and is recorded.
class VirtualClock : public IClock {
 public:
  std::uint64_t NowMs() override { return now_ms_; }
  void SleepMs(std::uint64_t ms) override;
  void Advance(std::uint64_t ms) { now_ms_ += ms; }
  const std::vector<std::uint64_t>& sleeps() const { return sleeps_; }
  void ClearSleeps() { sleeps_.clear(); }

 private:
  std::uint64_t now_ms_ = 1000;
  std::vector<std::uint64_t> sleeps_;
};

// The clock in force; the system clock unless one was installed.
IClock& CurrentClock();
// Installs clock (nullptr restores the system clock). Not owned.
void SetCurrentClock(IClock* clock);

// RAII helper for tests: installs a virtual clock for the lifetime of the object.
class ScopedVirtualClock {
 public:
  ScopedVirtualClock() { SetCurrentClock(&clock_); }
  ~ScopedVirtualClock() { SetCurrentClock(nullptr); }
  ScopedVirtualClock(const ScopedVirtualClock&) = delete;
  ScopedVirtualClock& operator=(const ScopedVirtualClock&) = delete;
  VirtualClock& clock() { return clock_; }

 private:
  VirtualClock clock_;
};

// Win32-style entry points on top of the current clock.
void Sleep(DWORD ms);
DWORD GetTickCount();
