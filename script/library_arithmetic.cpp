// The arithmetic operators. Operands are evaluated in the stated order through explicit statements,
// never inside one expression, whose order C++ leaves open.
#include "script/library_arithmetic.h"

#include <bit>
#include <cmath>
#include <limits>

#include "script/library_common.h"
#include "script/number_text.h"

namespace {

// Argument k as a double: an Integer is converted to the nearest double, a Float exactly.
template <ValueType T>
inline double Operand(const ScriptNode* node, int64_t k) {
  // An Integer beyond 2^53 in magnitude rounds to the nearest double here, so 2^53 + 1 enters the
  // calculation as 2^53.
  if constexpr (T == ValueType::Integer) return static_cast<double>(IntegerOperand(node, k));
  else return static_cast<double>(FloatOperand(node, k));
}

// Plus and two-operand Minus never give -0.0.
inline float PositiveZero(float value) { return value == 0.0f ? 0.0f : value; }

// One-letter aliases, so that each template instance reads like its overload's suffix.
constexpr ValueType I = ValueType::Integer;
constexpr ValueType F = ValueType::Float;

// The sum is formed in double and rounded once to float. -0.0f compares equal to 0.0f, so
// PositiveZero turns -0.0 + -0.0 into +0.0.
template <ValueType A, ValueType B>
float PlusFloat(const ScriptNode* node) {
  double a = Operand<A>(node, 0);
  double b = Operand<B>(node, 1);
  return PositiveZero(static_cast<float>(a + b));
}

template <ValueType A, ValueType B>
float MinusFloat(const ScriptNode* node) {
  double a = Operand<A>(node, 0);
  double b = Operand<B>(node, 1);
  // -0.0 - 0.0 would be -0.0 and becomes +0.0 here, while Times and Divide keep a signed zero.
  return PositiveZero(static_cast<float>(a - b));
}

template <ValueType A, ValueType B>
float TimesFloat(const ScriptNode* node) {
  double a = Operand<A>(node, 0);
  double b = Operand<B>(node, 1);
  return static_cast<float>(a * b);
}

template <ValueType A, ValueType B>
float DivideFloat(const ScriptNode* node) {
  double a = Operand<A>(node, 0);
  double b = Operand<B>(node, 1);
  // Division by a zero operand is left to double arithmetic, which gives an infinity or NaN rather
  // than a special case.
  return static_cast<float>(a / b);
}

template <ValueType A, ValueType B>
float PowerFloat(const ScriptNode* node) {
  // The exponent is read before the base. Swapping these two statements would change whose side
  // effects happen first.
  double b = Operand<B>(node, 1);
  double a = Operand<A>(node, 0);
  return static_cast<float>(std::pow(a, b));
}

template <ValueType A, ValueType B>
float ModFloat(const ScriptNode* node) {
  // The divisor is evaluated first, as in Power. std::fmod keeps the sign of the dividend, so -7
  // Mod 3 gives -1.
  double b = Operand<B>(node, 1);
  double a = Operand<A>(node, 0);
  return static_cast<float>(std::fmod(a, b));
}

}  // namespace

int64_t PlusIII(const ScriptNode* node) {
  int64_t a = IntegerOperand(node, 0);
  int64_t b = IntegerOperand(node, 1);
  return WrapAdd(a, b);
}
float PlusFIF(const ScriptNode* node) { return PlusFloat<I, F>(node); }
float PlusFFI(const ScriptNode* node) { return PlusFloat<F, I>(node); }
float PlusFFF(const ScriptNode* node) { return PlusFloat<F, F>(node); }

// The left text is fully evaluated into its own string before the right one. That lets TextOperand
// read the right one in place, because it is evaluated last and used up by the append.
std::u16string PlusSSS(const ScriptNode* node) {
  std::u16string a = StringArgument(node, 0);
  std::u16string storage;
  const std::u16string& b = TextOperand(node, 1, storage);
  // The right operand has already been evaluated even when the left text alone reaches the cap;
  // only the cut left text is returned.
  if (a.size() >= kMaxScriptTextLength) {
    a.resize(kMaxScriptTextLength);
    return a;
  }
  // Appends at most the room left under the cap: with a left text two units below the cap and a
  // right text of five units, two units are appended.
  a.append(b, 0, kMaxScriptTextLength - a.size());
  return a;
}

int64_t MinusIII(const ScriptNode* node) {
  int64_t a = IntegerOperand(node, 0);
  int64_t b = IntegerOperand(node, 1);
  return WrapSubtract(a, b);
}
float MinusFIF(const ScriptNode* node) { return MinusFloat<I, F>(node); }
float MinusFFI(const ScriptNode* node) { return MinusFloat<F, I>(node); }
float MinusFFF(const ScriptNode* node) { return MinusFloat<F, F>(node); }
int64_t MinusII(const ScriptNode* node) { return WrapSubtract(0, IntegerOperand(node, 0)); }
float MinusFF(const ScriptNode* node) { return -FloatOperand(node, 0); }

int64_t TimesIII(const ScriptNode* node) {
  int64_t a = IntegerOperand(node, 0);
  int64_t b = IntegerOperand(node, 1);
  return WrapMultiply(a, b);
}
float TimesFIF(const ScriptNode* node) { return TimesFloat<I, F>(node); }
float TimesFFI(const ScriptNode* node) { return TimesFloat<F, I>(node); }
float TimesFFF(const ScriptNode* node) { return TimesFloat<F, F>(node); }

int64_t DivideIII(const ScriptNode* node) {
  int64_t a = IntegerOperand(node, 0);
  int64_t b = IntegerOperand(node, 1);
  // Integer division by zero gives 0 instead of trapping.
  if (b == 0) return 0;
  if (b == -1) return WrapSubtract(0, a);  // INT64_MIN / -1 would trap
  if (b > 0 && (b & (b - 1)) == 0) {
    // Halving and quartering are the common layout divisions; a shift is far cheaper than a
    // 64-bit division. The bias makes it truncate toward zero for negative a as well.
    int shift = std::countr_zero(static_cast<uint64_t>(b));
    // With a = -7 and b = 4: shift is 2, a >> 63 is all ones so bias is 3, and (-7 + 3) >> 2 = -1,
    // matching -7 / 4. Without the bias the shift would floor to -2. For a >= 0 the bias is 0.
    uint64_t bias = static_cast<uint64_t>(a >> 63) & static_cast<uint64_t>(b - 1);
    return static_cast<int64_t>(static_cast<uint64_t>(a) + bias) >> shift;
  }
  return a / b;
}
float DivideFIF(const ScriptNode* node) { return DivideFloat<I, F>(node); }
float DivideFFI(const ScriptNode* node) { return DivideFloat<F, I>(node); }
float DivideFFF(const ScriptNode* node) { return DivideFloat<F, F>(node); }

int64_t PowerIII(const ScriptNode* node) {
  int64_t b = IntegerOperand(node, 1);
  int64_t a = IntegerOperand(node, 0);
  // The power is computed in double and converted by FloatToInteger, so results beyond 2^53 in
  // magnitude are not exact.
  return FloatToInteger(std::pow(static_cast<double>(a), static_cast<double>(b)));
}
float PowerFIF(const ScriptNode* node) { return PowerFloat<I, F>(node); }
float PowerFFI(const ScriptNode* node) { return PowerFloat<F, I>(node); }
float PowerFFF(const ScriptNode* node) { return PowerFloat<F, F>(node); }

int64_t ModIII(const ScriptNode* node) {
  int64_t a = IntegerOperand(node, 0);
  int64_t b = IntegerOperand(node, 1);
  // For any other divisor, C++ % takes the sign of the dividend: -7 Mod 3 is -1 and 7 Mod -3 is 1.
  if (b == 0 || b == -1) return 0;  // INT64_MIN % -1 would trap; the remainder is 0 anyway
  return a % b;
}
float ModFIF(const ScriptNode* node) { return ModFloat<I, F>(node); }
float ModFFI(const ScriptNode* node) { return ModFloat<F, I>(node); }
float ModFFF(const ScriptNode* node) { return ModFloat<F, F>(node); }
