// The comparison operators. Both operands are always evaluated, left to right.
#include "script/library_compare.h"

#include <cmath>
#include <string>

#include "script/library_common.h"
#include "script/number_text.h"

namespace {

// Each relation is a template parameter, so every handler is one instance with its test fixed at
// compile time.
enum class Relation { Equal, Unequal, Less, Greater, LessEqual, GreaterEqual };

// order: -1, 0 or 1 for left below, equal to or above right.
template <Relation R>
inline int64_t Holds(int order) {
  if constexpr (R == Relation::Equal) return order == 0;
  else if constexpr (R == Relation::Unequal) return order != 0;
  else if constexpr (R == Relation::Less) return order < 0;
  else if constexpr (R == Relation::Greater) return order > 0;
  else if constexpr (R == Relation::LessEqual) return order <= 0;
  else return order >= 0;
}

// A NaN operand counts as equal and greater at once.
template <Relation R>
inline int64_t HoldsForNaN() {
  // Order alone would treat a NaN as equal, which would make Greater 0 and LessEqual 1; this rule
  // makes them 1 and 0 instead.
  return R == Relation::Equal || R == Relation::Greater || R == Relation::GreaterEqual;
}

// Each Order gives -1, 0 or 1 from two comparisons. For doubles with a NaN it gives 0, so the
// callers handle NaN before calling it.
inline int Order(int64_t a, int64_t b) { return (a > b) - (a < b); }
inline int Order(double a, double b) { return (a > b) - (a < b); }

// A Float and an Integer as real numbers, exactly even where the Integer has no double.
inline int OrderExact(double f, int64_t i) {
  // Integers up to 2^53 in magnitude convert to double exactly, so a plain double comparison
  // suffices for them.
  constexpr int64_t kExact = int64_t(1) << 53;
  if (i >= -kExact && i <= kExact) return Order(f, static_cast<double>(i));
  // A value of 2^63 or more exceeds every int64. Only values strictly below -2^63 lie under every
  // int64, because -2^63 itself equals INT64_MIN and falls through.
  if (f >= 9223372036854775808.0) return 1;
  if (f < -9223372036854775808.0) return -1;
  // Here |i| > 2^53: a smaller Float lies on the other side of it; a larger one is integral.
  if (std::fabs(f) < 9007199254740992.0) return i > 0 ? -1 : 1;
  // Here 2^53 <= |f| < 2^63, where every float is an integer that fits int64, so the cast is
  // exact. With i = 2^53 + 1 and f = 2^53 this gives -1, where converting i to double would round
  // it to 2^53 and report equal.
  return Order(static_cast<int64_t>(f), i);
}

template <Relation R>
int64_t CompareIII(const ScriptNode* node) {
  int64_t a = IntegerOperand(node, 0);
  int64_t b = IntegerOperand(node, 1);
  return Holds<R>(Order(a, b));
}

template <Relation R>
int64_t CompareIIF(const ScriptNode* node) {
  int64_t a = IntegerOperand(node, 0);
  float b = FloatOperand(node, 1);
  // The Float is converted by FloatToInteger and then both are compared as Integers. A fraction or
  // NaN is therefore settled by that conversion, not by HoldsForNaN.
  return Holds<R>(Order(a, FloatToInteger(b)));
}

template <Relation R>
int64_t CompareIFI(const ScriptNode* node) {
  float a = FloatOperand(node, 0);
  int64_t b = IntegerOperand(node, 1);
  // The NaN test comes only after b has been evaluated, so both operands are still evaluated in
  // every case.
  if (std::isnan(a)) return HoldsForNaN<R>();
  return Holds<R>(OrderExact(a, b));
}

template <Relation R>
int64_t CompareIFF(const ScriptNode* node) {
  float a = FloatOperand(node, 0);
  float b = FloatOperand(node, 1);
  if (std::isnan(a) || std::isnan(b)) return HoldsForNaN<R>();
  // Widening both floats to double is exact, so the order is that of the Float values.
  return Holds<R>(Order(double(a), double(b)));
}

template <Relation R>
int64_t CompareISS(const ScriptNode* node) {
  std::u16string a_storage, b_storage;
  // The left text is not read in place from a local variable, because evaluating the right operand
  // could assign that variable. StableText copies everything but constants, while TextOperand
  // serves the operand evaluated last.
  const std::u16string& a = StableText(node, 0, a_storage);
  const std::u16string& b = TextOperand(node, 1, b_storage);
  // Only sameness is decided, and any difference gives order 1. The template carries no ordering
  // and is instantiated only for Equal and Unequal.
  return Holds<R>(a == b ? 0 : 1);
}

constexpr Relation kEq = Relation::Equal;
constexpr Relation kNe = Relation::Unequal;
constexpr Relation kLt = Relation::Less;
constexpr Relation kGt = Relation::Greater;
constexpr Relation kLe = Relation::LessEqual;
constexpr Relation kGe = Relation::GreaterEqual;

}  // namespace

int64_t EqualIII(const ScriptNode* node) { return CompareIII<kEq>(node); }
int64_t EqualIIF(const ScriptNode* node) { return CompareIIF<kEq>(node); }
int64_t EqualIFI(const ScriptNode* node) { return CompareIFI<kEq>(node); }
int64_t EqualIFF(const ScriptNode* node) { return CompareIFF<kEq>(node); }
int64_t EqualISS(const ScriptNode* node) { return CompareISS<kEq>(node); }

int64_t UnequalIII(const ScriptNode* node) { return CompareIII<kNe>(node); }
int64_t UnequalIIF(const ScriptNode* node) { return CompareIIF<kNe>(node); }
int64_t UnequalIFI(const ScriptNode* node) { return CompareIFI<kNe>(node); }
int64_t UnequalIFF(const ScriptNode* node) { return CompareIFF<kNe>(node); }
int64_t UnequalISS(const ScriptNode* node) { return CompareISS<kNe>(node); }

int64_t LessIII(const ScriptNode* node) { return CompareIII<kLt>(node); }
int64_t LessIIF(const ScriptNode* node) { return CompareIIF<kLt>(node); }
int64_t LessIFI(const ScriptNode* node) { return CompareIFI<kLt>(node); }
int64_t LessIFF(const ScriptNode* node) { return CompareIFF<kLt>(node); }

int64_t GreaterIII(const ScriptNode* node) { return CompareIII<kGt>(node); }
int64_t GreaterIIF(const ScriptNode* node) { return CompareIIF<kGt>(node); }
int64_t GreaterIFI(const ScriptNode* node) { return CompareIFI<kGt>(node); }
int64_t GreaterIFF(const ScriptNode* node) { return CompareIFF<kGt>(node); }

int64_t LessEqualIII(const ScriptNode* node) { return CompareIII<kLe>(node); }
int64_t LessEqualIIF(const ScriptNode* node) { return CompareIIF<kLe>(node); }
int64_t LessEqualIFI(const ScriptNode* node) { return CompareIFI<kLe>(node); }
int64_t LessEqualIFF(const ScriptNode* node) { return CompareIFF<kLe>(node); }

int64_t GreaterEqualIII(const ScriptNode* node) { return CompareIII<kGe>(node); }
int64_t GreaterEqualIIF(const ScriptNode* node) { return CompareIIF<kGe>(node); }
int64_t GreaterEqualIFI(const ScriptNode* node) { return CompareIFI<kGe>(node); }
int64_t GreaterEqualIFF(const ScriptNode* node) { return CompareIFF<kGe>(node); }
