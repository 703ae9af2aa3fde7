// Animated values on a fake clock: the easing curves at fixed times, delays, zero durations and
// retargeting.
#include <gtest/gtest.h>

#include "gui/animated_value.h"
#include "platform/core/clock.h"

namespace {

// Each test runs on the fake clock, which stays installed for the test's lifetime. Members are
// built in declaration order, so `clock` exists before `installed` takes it and outlives it.
// TearDown frees numbers 1 to 3 so that no value carries into the next test.
class AnimatedValues : public ::testing::Test {
 protected:
  FakeClock clock;
  ScopedClock installed{clock};
  void TearDown() override {
    for (int64_t n : {1, 2, 3}) FreeAnimatedValue(n);
  }
};

TEST(EasingCurves, ValuesAtFixedTimes) {
  struct Case {
    const char* name;
    EasingFunction f;
    // Expected curve values at the matching entries of `times`.
    float at[5];  // t = 0, 0.25, 0.5, 0.75, 1
  };
  const Case cases[] = {
      {"sine", EaseSine, {0, 0.38268343f, 0.70710678f, 0.92387953f, 1}},
      {"early linear", EaseEarlyLinear, {0, 0.5f, 1, 1, 1}},
      {"late square", EaseLateSquare, {0, 0, 0, 0.25f, 1}},
      {"square", EaseSquare, {0, 0.0625f, 0.25f, 0.5625f, 1}},
      {"cosine", EaseCosine, {0, 0.14644661f, 0.5f, 0.85355339f, 1}},
  };
  const float times[5] = {0, 0.25f, 0.5f, 0.75f, 1};
  for (const Case& c : cases)
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(c.f(times[i]), c.at[i], 1e-6) << c.name << " at " << times[i];
}

TEST_F(AnimatedValues, NewValueIsAtRestAndLinearWithoutCurve) {
  clock.now = 1000;
  AnimatedValue* v = CreateAnimatedValue(1, nullptr, 5);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(AnimatedValueNow(1), 5);
  // Without a curve the value moves linearly from 5 to 15 over 1000 ms. At 1250, a quarter of the
  // way, it reads 5 + 0.25·10 = 7.5. After the end it stays at the target.
  AnimateValue(1, 15, 1.0f, nullptr, 0);
  EXPECT_EQ(v->start, 1000);
  EXPECT_EQ(v->end, 2000);
  clock.now = 1250;
  EXPECT_FLOAT_EQ(AnimatedValueNow(1), 7.5f);
  clock.now = 2000;
  EXPECT_EQ(AnimatedValueNow(1), 15);
  clock.now = 99999;
  EXPECT_EQ(AnimatedValueNow(1), 15);
}

TEST_F(AnimatedValues, CurvesAlongTheWay) {
  struct Case {
    EasingFunction f;
    int64_t at;
    float value;
  };
  const Case cases[] = {{EaseEarlyLinear, 500, 100}, {EaseEarlyLinear, 250, 50}, {EaseLateSquare, 499, 0},
                        {EaseLateSquare, 750, 25},   {EaseSquare, 500, 25},       {EaseCosine, 500, 50}};
  // Every case recreates number 1 at time 0 and animates it from 0 to 100 over 1000 ms, so the
  // value is 100 times the curve at at/1000. For example, late square at 750 gives 25, and at 499
  // it still gives 0.
  for (const Case& c : cases) {
    clock.now = 0;
    CreateAnimatedValue(1, c.f, 0);
    AnimateValue(1, 100, 1.0f, nullptr, 0);
    clock.now = c.at;
    EXPECT_NEAR(AnimatedValueNow(1), c.value, 1e-4) << c.at;
  }
}

TEST_F(AnimatedValues, DelayHoldsTheValueAndZeroDurationJumpsAtStart) {
  clock.now = 0;
  CreateAnimatedValue(1, nullptr, 3);
  // A zero duration after a 0.5 s delay puts start and end both at 500. The value holds 3 until
  // then and becomes 9 exactly at 500.
  AnimateValue(1, 9, 0.0f, nullptr, 0.5f);
  clock.now = 499;
  EXPECT_EQ(AnimatedValueNow(1), 3);
  clock.now = 500;
  EXPECT_EQ(AnimatedValueNow(1), 9);
  // The delay keeps the value it had when the animation was asked for, not its old start.
  CreateAnimatedValue(2, nullptr, 0);
  clock.now = 0;
  AnimateValue(2, 100, 1.0f, nullptr, 0);
  clock.now = 500;
  // At 500 the first animation is halfway, at 50. The 2 s delay holds that 50 until 2500, so it
  // still reads 50 at 2400.
  AnimateValue(2, 0, 1.0f, nullptr, 2.0f);
  clock.now = 2400;
  EXPECT_FLOAT_EQ(AnimatedValueNow(2), 50);
}

TEST_F(AnimatedValues, SameTargetChangesNothingAndRetargetContinues) {
  clock.now = 0;
  AnimatedValue* v = CreateAnimatedValue(1, nullptr, 0);
  AnimateValue(1, 100, 1.0f, nullptr, 0);
  clock.now = 500;
  // Asking for the target it already heads to keeps the old end and the null curve. The new
  // duration and curve are ignored.
  AnimateValue(1, 100, 5.0f, EaseSquare, 0);
  EXPECT_EQ(v->end, 1000);
  EXPECT_EQ(v->easing, nullptr);
  EXPECT_FLOAT_EQ(AnimatedValueNow(1), 50);
  // Retargeting halfway with a new curve starts from the old progress under the new curve.
  AnimateValue(1, 0, 1.0f, EaseSquare, 0);
  EXPECT_FLOAT_EQ(v->from, 25);
  EXPECT_EQ(v->start, 500);
  EXPECT_EQ(v->end, 1500);
  SetAnimatedValueEasing(1, EaseCosine);
  EXPECT_EQ(v->easing, EaseCosine);
}

TEST_F(AnimatedValues, MillisecondsAreRounded) {
  clock.now = 10;
  AnimatedValue* v = CreateAnimatedValue(1, nullptr, 0);
  // Seconds become whole milliseconds. The 1.6 ms delay rounds to 2, giving start 12, and the 0.4
  // ms duration rounds to 0, giving end 12 as well.
  AnimateValue(1, 1, 0.0004f, nullptr, 0.0016f);
  EXPECT_EQ(v->start, 12);
  EXPECT_EQ(v->end, 12);
}

TEST_F(AnimatedValues, RegistryRules) {
  // Number -1 asks for a free number, which is handed out above 65535. Explicitly asking for 65536
  // is refused, so chosen numbers stay below it.
  AnimatedValue* handle = CreateAnimatedValue(-1, nullptr, 1);
  ASSERT_NE(handle, nullptr);
  EXPECT_GT(handle->number, 65535);
  EXPECT_EQ(GetAnimatedValue(handle->number), handle);
  EXPECT_EQ(FindAnimatedValue(handle->number), handle);
  int64_t number = handle->number;
  FreeAnimatedValue(number);
  EXPECT_EQ(GetAnimatedValue(number), nullptr);
  EXPECT_EQ(CreateAnimatedValue(65536, nullptr, 1), nullptr);
  // Creating an existing number again replaces its value, so 3 now reads 2.
  CreateAnimatedValue(3, nullptr, 1);
  CreateAnimatedValue(3, nullptr, 2);
  EXPECT_EQ(AnimatedValueNow(3), 2);
  // A number that holds nothing is ignored.
  AnimateValue(4, 1, 1, nullptr, 0);
  SetAnimatedValueEasing(4, EaseSine);
  EXPECT_EQ(AnimatedValueNow(4), 0);
}

}  // namespace
