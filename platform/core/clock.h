// The millisecond clock: the one time base of tasks, animated values, tooltips and countdowns.
#pragma once

#include <cstdint>

struct Clock {
  virtual ~Clock() = default;
  // Monotonic milliseconds; only differences mean anything.
  virtual int64_t Milliseconds() = 0;
};

// The clock every caller reads; the steady clock unless a test installed another.
Clock& CurrentClock();
// Installs `clock` (nullptr restores the steady clock). The caller keeps it alive while installed.
void SetCurrentClock(Clock* clock);
inline int64_t NowMilliseconds() { return CurrentClock().Milliseconds(); }

// Sleeps the calling thread for at least `milliseconds` of real time.
void SleepMilliseconds(int64_t milliseconds);

// A clock that moves only when told to; for tests.
struct FakeClock : Clock {
  int64_t now = 0;
  int64_t Milliseconds() override { return now; }
  void Advance(int64_t milliseconds) { now += milliseconds; }
};

// Installs a clock for the lifetime of this object and restores the previous one afterwards.
class ScopedClock {
 public:
  explicit ScopedClock(Clock& clock);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  Clock* previous_;
};
