// Same-type conversions, mathematics, Time, Debug and Get. Arguments are evaluated left to right.
#include "script/library_math.h"

#include <cmath>

#include "platform/core/clock.h"
#include "script/library_common.h"

namespace {

// Converts the one operand straight to double before the trigonometry, so Sin, Cos and Tan compute
// in double and only their result is narrowed to float; an Integer 3 becomes 3.0 without passing
// through float.
template <ValueType T>
inline double Radians(const ScriptNode* node) {
  if constexpr (T == ValueType::Integer) return static_cast<double>(IntegerOperand(node, 0));
  else return static_cast<double>(FloatOperand(node, 0));
}

// "Not above high" rather than "below or at high", so that a NaN value yields high.
template <typename T>
inline T Limited(T value, T low, T high) {
  if (value < low) return low;
  // Trace for Limit(20, 10, 2): 20 < 10 fails, !(20 <= 2) holds, and since 2 < 10 the result is
  // 10; Limit(5, 10, 2) already returns 10 on the line above.
  if (!(value <= high)) return high < low ? low : high;
  return value;
}

}  // namespace

int64_t IntegerII(const ScriptNode* node) { return IntegerOperand(node, 0); }
float FloatFF(const ScriptNode* node) { return FloatOperand(node, 0); }
std::u16string StringSS(const ScriptNode* node) { return StringArgument(node, 0); }

std::u16string GetSI(const ScriptNode* node) {
  // The operand is still evaluated, so assignments inside it take effect, and its value is
  // dropped.
  IntegerOperand(node, 0);
  return std::u16string();
}

float SinFI(const ScriptNode* node) { return static_cast<float>(std::sin(Radians<ValueType::Integer>(node))); }
float SinFF(const ScriptNode* node) { return static_cast<float>(std::sin(Radians<ValueType::Float>(node))); }
float CosFI(const ScriptNode* node) { return static_cast<float>(std::cos(Radians<ValueType::Integer>(node))); }
float CosFF(const ScriptNode* node) { return static_cast<float>(std::cos(Radians<ValueType::Float>(node))); }
float TanFI(const ScriptNode* node) { return static_cast<float>(std::tan(Radians<ValueType::Integer>(node))); }
float TanFF(const ScriptNode* node) { return static_cast<float>(std::tan(Radians<ValueType::Float>(node))); }

int64_t AbsII(const ScriptNode* node) {
  int64_t value = IntegerOperand(node, 0);
  // Plain -value has no result for INT64_MIN, so the negation goes through WrapSubtract; any other
  // negative value, e.g. -7, gives 7.
  return value < 0 ? WrapSubtract(0, value) : value;
}
float AbsFF(const ScriptNode* node) { return std::fabs(FloatOperand(node, 0)); }

int64_t SignII(const ScriptNode* node) {
  int64_t value = IntegerOperand(node, 0);
  // Each comparison yields 0 or 1, so the difference is -1, 0 or 1 without branching: 5 gives 1 -
  // 0 = 1.
  return (value > 0) - (value < 0);
}
float SignFF(const ScriptNode* node) {
  float value = FloatOperand(node, 0);
  if (value > 0.0f) return 1.0f;
  // -0.0 compares equal to 0.0, so both zeros return positive 0.0.
  if (value == 0.0f) return 0.0f;
  return -1.0f;
}

int64_t MaxIII(const ScriptNode* node) {
  // With no arguments the loop does not run and this starting value is the result;
  // Max(-5000000000) also gives -2147483648, since no argument exceeds it.
  int64_t result = INT32_MIN;
  for (int64_t k = 0, n = ArgumentCount(node); k < n; ++k) {
    int64_t value = IntegerOperand(node, k);
    if (value > result) result = value;
  }
  return result;
}

int64_t MinIII(const ScriptNode* node) {
  // Mirror of MaxIII: Min() and Min(5000000000) both give 2147483647.
  int64_t result = INT32_MAX;
  for (int64_t k = 0, n = ArgumentCount(node); k < n; ++k) {
    int64_t value = IntegerOperand(node, k);
    if (value < result) result = value;
  }
  return result;
}

float LimitFFFF(const ScriptNode* node) {
  float value = FloatOperand(node, 0);
  float low = FloatOperand(node, 1);
  float high = FloatOperand(node, 2);
  return Limited(value, low, high);
}

int64_t LimitIIII(const ScriptNode* node) {
  int64_t value = IntegerOperand(node, 0);
  int64_t low = IntegerOperand(node, 1);
  int64_t high = IntegerOperand(node, 2);
  // Integer operands cannot be NaN, so only the first two tests of Limited matter: Limit(7, 1, 3)
  // gives 3 and Limit(7, 9, 3) gives 9.
  return Limited(value, low, high);
}

// The call node is ignored; each evaluation reads NowMilliseconds anew.
int64_t TimeI(const ScriptNode*) { return NowMilliseconds(); }
// Returns the operand unchanged after evaluating it, so Debug(x) can wrap any Integer expression
// without altering its value.
int64_t DebugII(const ScriptNode* node) { return IntegerOperand(node, 0); }
