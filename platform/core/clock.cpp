// The steady millisecond clock and the hook through which tests replace it.
#include "platform/core/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Reads std::chrono::steady_clock, which never runs backwards, so differences between two readings
// stay meaningful even when the wall time is changed.
struct SteadyClock : Clock {
  int64_t Milliseconds() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
};

SteadyClock steady_clock_instance;
// nullptr means no clock is installed, and CurrentClock then falls back to the steady clock; the
// atomic lets one thread install a clock while others read it.
std::atomic<Clock*> current_clock{nullptr};

}  // namespace

Clock& CurrentClock() {
  Clock* clock = current_clock.load(std::memory_order_acquire);
  return clock ? *clock : steady_clock_instance;
}

void SetCurrentClock(Clock* clock) { current_clock.store(clock, std::memory_order_release); }

void SleepMilliseconds(int64_t milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Keeps whatever was installed before, nullptr included, so nested scopes restore in the reverse
// order of their construction.
ScopedClock::ScopedClock(Clock& clock) : previous_(current_clock.load()) { SetCurrentClock(&clock); }
ScopedClock::~ScopedClock() { SetCurrentClock(previous_); }
