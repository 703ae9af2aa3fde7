// Animated values: the registry, the easing curves and the value at the clock's moment.
#include "gui/animated_value.h"

#include <cmath>
#include <memory>

#include "platform/core/clock.h"
#include "platform/core/registry.h"

namespace {

// The same single-precision π feeds every easing curve below.
constexpr float kPi = 3.14159265358979323846f;

// One registry for the whole program, built on first use and shared by every function in this
// file.
Registry<AnimatedValue>& Values() {
  static Registry<AnimatedValue> values;
  return values;
}

// Seconds to whole milliseconds, halves away from zero; out-of-range or NaN seconds give 0 so a broken
// duration cannot overflow the clock arithmetic.
int64_t ToMilliseconds(double seconds) {
  // For example, 1.2345 s gives 1234.5 and rounds to 1235. NaN and infinities fail both
  // comparisons below, so the negated test sends them to 0 as well.
  double ms = std::round(seconds * 1000.0);
  if (!(ms > -1e15 && ms < 1e15)) return 0;
  return static_cast<int64_t>(ms);
}

}  // namespace

// Every curve maps progress 0 to 0 and 1 to 1. For example, EaseCosine(0.5) is 0.5 and
// EaseSquare(0.5) is 0.25.
float EaseSine(float t) { return std::sin(t * kPi / 2); }
float EaseEarlyLinear(float t) { return t < 0.5f ? 2 * t : 1.0f; }
float EaseLateSquare(float t) {
  if (t < 0.5f) return 0;
  float u = 2 * t - 1;
  return u * u;
}
float EaseSquare(float t) { return t * t; }
float EaseCosine(float t) { return (1 - std::cos(kPi * t)) / 2; }

AnimatedValue* CreateAnimatedValue(int64_t number, EasingFunction easing, float value) {
  if (!Registry<AnimatedValue>::IsCreatableNumber(number)) return nullptr;
  auto record = std::make_unique<AnimatedValue>();
  record->easing = easing;
  // from and to are equal and start and end are both 0, so whichever branch AnimatedValueNow
  // takes, it returns `value`.
  record->from = record->to = value;
  AnimatedValue* raw = record.get();
  // The number the registry hands back is stored, not the requested one.
  raw->number = Values().Add(number, std::move(record));
  return raw;
}

AnimatedValue* GetAnimatedValue(int64_t number) { return Values().Find(number); }
AnimatedValue* FindAnimatedValue(int64_t number) { return Values().Find(number); }
void FreeAnimatedValue(int64_t number) { Values().Remove(number); }

void SetAnimatedValueEasing(int64_t number, EasingFunction easing) {
  if (AnimatedValue* value = GetAnimatedValue(number)) value->easing = easing;
}

float AnimatedValueNow(const AnimatedValue& value) {
  int64_t now = NowMilliseconds();
  // The end test comes first, so an animation with start == end returns `to` without dividing by
  // zero. For example, start 1000, end 3000 and now 1500 give p = 0.25, and a linear move from 0
  // to 100 reads 25.
  if (now >= value.end) return value.to;
  if (now < value.start) return value.from;
  float p = static_cast<float>(now - value.start) / static_cast<float>(value.end - value.start);
  float f = value.easing ? value.easing(p) : p;
  return value.from + f * (value.to - value.from);
}

float AnimatedValueNow(int64_t number) {
  AnimatedValue* value = GetAnimatedValue(number);
  return value ? AnimatedValueNow(*value) : 0.0f;
}

void AnimateValue(int64_t number, float target, float duration, EasingFunction easing, float delay) {
  AnimatedValue* value = GetAnimatedValue(number);
  if (!value || target == value->to) return;
  if (easing) value->easing = easing;
  int64_t now = NowMilliseconds();
  // This reads the old animation before its fields are overwritten, so retargeting mid-flight
  // continues from where the value stands instead of jumping.
  value->from = AnimatedValueNow(*value);
  value->to = target;
  value->start = now + ToMilliseconds(delay);
  // Delay and duration are added in double and rounded once. For example, delay 0.5 and duration
  // 0.25 give start now+500 and end now+750.
  value->end = now + ToMilliseconds(static_cast<double>(delay) + static_cast<double>(duration));
}

std::vector<AnimatedValue> LiveAnimatedValues() {
  std::vector<AnimatedValue> values;
  // The vector holds copies, so changing them does not touch the registry's records.
  Values().ForEach([&](int64_t, AnimatedValue& value) { values.push_back(value); });
  return values;
}
