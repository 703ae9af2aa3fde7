// Arithmetic on figures a server or a long match can push to any size: results stop at the ends of
// the 64-bit range instead of overflowing, so a hostile match-end message shows a large number, never
// a wrapped or undefined one.
#pragma once

#include <cstdint>
#include <limits>

#include "script/number_text.h"

inline int64_t SaturatingSum(int64_t a, int64_t b) {
  int64_t sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

inline int64_t SaturatingProduct(int64_t a, int64_t b) {
  int64_t product;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a < 0) == (b < 0) ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// Nearest integer (halves to even, as FloatToInteger), held inside the 64-bit range; NaN gives 0.
inline int64_t SaturatingRound(double value) {
  if (value != value) return 0;
  if (value >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (value < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return FloatToInteger(value);
}
