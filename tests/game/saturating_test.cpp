// The saturating helpers at the ends of the 64-bit range: a sum or product past either end stops at
// that end (the sign of the true result chooses which), results that fit are exact, and rounding a
// double keeps NaN at 0 and the infinities and out-of-range values at the nearer end.
#include "game/saturating.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

struct IntegerRow {
  int64_t a, b, expected;
};

TEST(Saturating, SumsStopAtTheEndTheTrueSumLiesBeyond) {
  const IntegerRow rows[] = {
      {kMax, 1, kMax},
      {1, kMax, kMax},
      {kMax, kMax, kMax},
      {kMin, -1, kMin},
      {-1, kMin, kMin},
      {kMin, kMin, kMin},
      // Mixed signs never overflow and stay exact.
      {kMax, kMin, -1},
      {kMin, kMax, -1},
      {kMax, -1, kMax - 1},
      {kMin, 1, kMin + 1},
      // Right up to the ends, still exact.
      {kMax - 5, 5, kMax},
      {kMin + 5, -5, kMin},
      {-7, 3, -4},
      {0, kMin, kMin},
  };
  for (const IntegerRow& row : rows) {
    SCOPED_TRACE(std::to_string(row.a) + " + " + std::to_string(row.b));
    EXPECT_EQ(SaturatingSum(row.a, row.b), row.expected);
  }
}

TEST(Saturating, ProductsStopAtTheEndTheTrueProductLiesBeyond) {
  const int64_t two_32 = int64_t{1} << 32, two_31 = int64_t{1} << 31;
  const IntegerRow rows[] = {
      {kMax, 2, kMax},
      {kMin, kMin, kMax},
      {kMax, kMax, kMax},
      {-3, kMin, kMax},
      // The lowest value times -1 is one past the top.
      {kMin, -1, kMax},
      {-1, kMin, kMax},
      {kMin, 2, kMin},
      {2, kMin, kMin},
      {kMax, -2, kMin},
      {-2, kMax, kMin},
      {kMax, kMin, kMin},
      // 2^63 does not fit, -2^63 does.
      {two_32, two_31, kMax},
      {-two_32, two_31, kMin},
      {two_32, -two_31, kMin},
      {kMax, -1, -kMax},
      {kMin, 1, kMin},
      {kMin, 0, 0},
      {0, kMin, 0},
      {-3, 4, -12},
  };
  for (const IntegerRow& row : rows) {
    SCOPED_TRACE(std::to_string(row.a) + " * " + std::to_string(row.b));
    EXPECT_EQ(SaturatingProduct(row.a, row.b), row.expected);
  }
}

TEST(Saturating, RoundingADoubleHoldsItInsideTheRange) {
  const double two_63 = 9223372036854775808.0;
  struct Row {
    double value;
    int64_t expected;
  };
  const Row rows[] = {
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {-std::numeric_limits<double>::quiet_NaN(), 0},
      {std::numeric_limits<double>::infinity(), kMax},
      {-std::numeric_limits<double>::infinity(), kMin},
      {two_63, kMax},
      {1e300, kMax},
      {std::numeric_limits<double>::max(), kMax},
      {-two_63, kMin},
      {std::nextafter(-two_63, -INFINITY), kMin},
      {-1e300, kMin},
      {std::numeric_limits<double>::lowest(), kMin},
      // The largest double below 2^63 fits exactly.
      {std::nextafter(two_63, 0.0), 9223372036854774784},
      // Halves go to the even neighbour, on both sides of zero.
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {-3.5, -4},
      {0.5, 0},
      {-0.0, 0},
      {std::numeric_limits<double>::denorm_min(), 0},
      {-1234.4, -1234},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(SaturatingRound(row.value), row.expected);
  }
}

}  // namespace
