// The clock tests replace, and the real one they replace.
#include "platform/core/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, AFakeClockReplacesTheRealOneWhileInstalled) {
  FakeClock fake;
  fake.now = 1000;
  {
    // The fake is the clock only until this block ends.
    ScopedClock installed(fake);
    EXPECT_EQ(NowMilliseconds(), 1000);
    fake.Advance(250);
    EXPECT_EQ(NowMilliseconds(), 1250);
  }
  // Leaving the scope puts back the clock that was there before.
  EXPECT_NE(&CurrentClock(), static_cast<Clock*>(&fake));
}

TEST(Clock, TheSteadyClockMovesForwardWithSleeping) {
  int64_t before = NowMilliseconds();
  SleepMilliseconds(20);
  int64_t after = NowMilliseconds();
  // Only a lower bound is checked, because a sleep can run longer than asked.
  EXPECT_GE(after - before, 20);
}

}  // namespace
