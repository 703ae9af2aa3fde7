// Animated values: a number moving from a start to a target value between two moments of the
// millisecond clock along an easing curve. Nobody steps them: whoever draws asks for the value now.
// Numbered by the registry rule (no default value).
#pragma once

#include <cstdint>
#include <vector>

// Progress 0..1 to factor.
using EasingFunction = float (*)(float progress);

float EaseSine(float t);         // sin(t·π/2)
float EaseEarlyLinear(float t);  // 2t until half time, then 1
float EaseLateSquare(float t);   // 0 until half time, then (2t − 1)²
float EaseSquare(float t);       // t²
float EaseCosine(float t);       // (1 − cos(π·t)) / 2

struct AnimatedValue {
  int64_t number = 0;
  EasingFunction easing = nullptr;  // none = linear
  float from = 0, to = 0;
  int64_t start = 0, end = 0;
};

AnimatedValue* CreateAnimatedValue(int64_t number, EasingFunction easing, float value);
AnimatedValue* GetAnimatedValue(int64_t number);
AnimatedValue* FindAnimatedValue(int64_t number);
void FreeAnimatedValue(int64_t number);
// Copies of every value alive, by number (for tests that look for leaks).
std::vector<AnimatedValue> LiveAnimatedValues();

// Both do nothing for a number that holds no value.
void SetAnimatedValueEasing(int64_t value, EasingFunction easing);
// Duration and delay in seconds; easing nullptr keeps the current curve. A target equal to the current
// target leaves a running animation alone.
void AnimateValue(int64_t value, float target, float duration, EasingFunction easing, float delay);
// 0 for a number that holds no value.
float AnimatedValueNow(int64_t value);
float AnimatedValueNow(const AnimatedValue& value);
