// Arithmetic and comparison operators, run from script texts: wrap-around, Float rounding, zero signs,
// evaluation order, the mixed Integer/Float comparisons and NaN.
#include "tests/script/library_test_helpers.h"

#include <cmath>
#include <cstring>
#include <random>

namespace {

TEST_F(LibraryTest, IntegerArithmeticWrapsAndTruncates) {
  ExpectResults({
      {"9223372036854775807 + 1", "-9223372036854775808"},
      {"-9223372036854775808 - 1", "9223372036854775807"},
      {"4611686018427387904 * 4", "0"},
      {"3037000500 * 3037000500", "-9223372036709301616"},
      {"7 / 2", "3"}, {"-7 / 2", "-3"}, {"7 / -2", "-3"}, {"-1 / 2", "0"}, {"-8 / 4", "-2"}, {"-9 / 4", "-2"},
      {"7 / 1", "7"}, {"-9223372036854775808 / 2", "-4611686018427387904"}, {"-7 / 3", "-2"},
      {"-9223372036854775808 / 4611686018427387904", "-2"}, {"9223372036854775807 / 4611686018427387904", "1"},
      {"Mod(-7, 3)", "-1"}, {"Mod(7, -3)", "1"}, {"Mod(7, 3)", "1"},
      {"2 ^ 10", "1024"}, {"2 ^ -1", "0"}, {"3 ^ -1", "0"}, {"-2 ^ 3", "-8"}, {"-2 ^ 2", "4"},
      {"2 ^ 63", "-9223372036854775808"}, {"0 ^ 0", "1"}, {"0 ^ -1", "-9223372036854775808"},
      {"2 ^ 62", "4611686018427387904"}, {"Power(3, 3)", "27"},
      {"x.i = -9223372036854775808", "-9223372036854775808"}, {"-x", "-9223372036854775808"},
      {"Minus(5)", "-5"}, {"Plus(1, 2)", "3"}, {"Times(6, 7)", "42"}, {"Divide(9, 3)", "3"},
  });
}

// Division and remainder by 0 and INT64_MIN / -1 have no mathematical result; they give 0 or wrap
// instead of ending the program.
TEST_F(LibraryTest, IntegerDivisionOutsideItsRangeIsSafe) {
  ExpectResults({
      {"1 / 0", "0"}, {"-5 / 0", "0"}, {"Mod(5, 0)", "0"}, {"Mod(-9223372036854775808, -1)", "0"},
      {"-9223372036854775808 / -1", "-9223372036854775808"}, {"Mod(7, -1)", "0"},
      {"9223372036854775807 / -1", "-9223372036854775807"},
  });
}

TEST_F(LibraryTest, FloatArithmeticRoundsOnceToFloat) {
  ExpectResults({
      {"1 + 0.5", "1.5"}, {"0.5 + 1", "1.5"}, {"16777217 + 0.0", "16777216"}, {"0.1 + 0.2", "0.3000000119"},
      {"1.0 / 0.0", "+Infinity"}, {"-1.0 / 0.0", "-Infinity"}, {"0.0 / 0.0", "NaN"}, {"1 / 0.0", "+Infinity"},
      {"1.0 / 3", "0.3333333433"}, {"10 / 4.0", "2.5"},
      {"Mod(7.5, 2.0)", "1.5"}, {"Mod(-7.5, 2.0)", "-1.5"}, {"Mod(1.0, 0.0)", "NaN"}, {"Mod(7, 2.5)", "2"},
      {"Mod(7.5, 2)", "1.5"}, {"Mod(1.0 / 0.0, 2.0)", "NaN"},
      {"2.0 ^ 0.5", "1.4142135382"}, {"-8.0 ^ 0.5", "NaN"}, {"2 ^ 0.5", "1.4142135382"},
      {"2.0 ^ 3", "8"}, {"0.0 ^ -1.0", "+Infinity"}, {"0.0 ^ 0.0", "1"},
      {"3.0 * 0.1", "0.3000000119"}, {"2 * 1.5", "3"}, {"1.5 * 2", "3"},
      {"16777216.0 + 1", "16777216"}, {"16777216.0 + 3", "16777220"},
      {"3.4e38", "error: Syntaktischer Fehler: Es wird ein Operator erwartet."},
      {"340282346638528859811704183484516925440.0 * 2.0", "+Infinity"},
  });
}

// Plus and two-operand Minus never give -0.0; Times, Divide and the unary Minus keep the sign.
TEST_F(LibraryTest, SignOfZeroResults) {
  ExpectResults({
      {"x.f = 0.0", "0"}, {"y.f = -x", "0"},
      {"1.0 / y", "-Infinity"}, {"1.0 / (y * 1.0)", "-Infinity"}, {"1.0 / (y - 0.0)", "+Infinity"},
      {"1.0 / (y + y)", "+Infinity"}, {"1.0 / (0.0 * -1.0)", "-Infinity"}, {"1.0 / (y / 1.0)", "-Infinity"},
      {"1.0 / (y - 0)", "+Infinity"}, {"1.0 / (0 + y)", "+Infinity"}, {"1.0 / (y * 0)", "-Infinity"},
      {"1.0 / -y", "+Infinity"}, {"1.0 / Mod(y, 2.0)", "-Infinity"},
  });
}

TEST_F(LibraryTest, TextsJoinAndCompareByCodeUnits) {
  ExpectResults({
      {"'ab' + 'cd'", "abcd"}, {"'abc' == 'ABC'", "0"}, {"'' == ''", "1"}, {"'ab' != 'ab'", "0"},
      {"'ab' != 'abc'", "1"}, {"'\u00e4' == '\u00c4'", "0"},
      {"'a' + 1", "error: Semantischer Fehler: Falscher Parameter-Typ f\u00fcr die Funktion \"Plus()\"."},
      {"'a' < 'b'", "error: Semantischer Fehler: Falscher Parameter-Typ f\u00fcr die Funktion \"Less()\"."},
      {"'1' == 1", "error: Semantischer Fehler: Falscher Parameter-Typ f\u00fcr die Funktion \"Equal()\"."},
      {"String(1) == '1'", "1"},
  });
}

// The operand order decides which side is converted: an Integer first rounds the Float to an Integer,
// a Float first compares with the Integer's exact value.
TEST_F(LibraryTest, MixedComparisonsConvertBySide) {
  ExpectResults({
      {"2 == 2.5", "1"}, {"3 == 2.5", "0"}, {"2.5 == 2", "0"}, {"2 < 2.4", "0"}, {"2.4 > 2", "1"},
      {"3 == 3.5", "0"}, {"4 == 3.5", "1"}, {"2 >= 2.5", "1"}, {"2 <= 1.6", "1"},
      {"16777217 == 16777216.0", "0"}, {"16777216.0 == 16777217", "0"}, {"16777216.0 < 16777217", "1"},
      {"9223372036854775807.0 > 9223372036854775807", "1"},
      {"9223372036854775807.0 == 9223372036854775807", "0"},
      {"-9223372036854775807.0 == -9223372036854775808", "1"},
      {"-9223372036854775807.0 < -9223372036854775807", "1"},
      {"100.0 > 9007199254740993", "0"}, {"-100.0 > -9007199254740993", "1"},
      // Out of range the Float rounds to -9223372036854775808, on purpose.
      {"9223372036854775807 == 9223372036854775807.0", "0"},
      {"-9223372036854775808 == 9223372036854775807.0", "1"},
      {"1 < 2", "1"}, {"2 <= 2", "1"}, {"3 > 2", "1"}, {"2 >= 3", "0"}, {"1 != 1", "0"}, {"1.5 != 1.5", "0"},
      {"-9223372036854775808 < 9223372036854775807", "1"}, {"-0.0 == 0.0", "1"},
      {"3 == 3", "1"}, {"Equal(3, 4)", "0"}, {"-9223372036854775808 == 9223372036854775807 + 1", "1"},
      {"1.5 <= 1.5", "1"}, {"1.5 >= 2.5", "0"}, {"2.5 <= 2", "0"}, {"2.0 >= 2", "1"}, {"2.5 < 3.5", "1"},
      {"2.5 > 3.5", "0"}, {"2.5 != 2", "1"}, {"2 != 2.4", "0"}, {"1.0 / 0.0 > 9223372036854775807", "1"},
  });
}

// Intended: a NaN Float operand makes Equal, Greater and GreaterEqual true and the other three
// false; an Integer first rounds the NaN to -9223372036854775808.
TEST_F(LibraryTest, NaNMakesEqualAndGreaterTrueOnPurpose) {
  ExpectResults({
      {"n.f = 0.0 / 0.0", "NaN"},
      {"n == 1.0", "1"}, {"n != 1.0", "0"}, {"n < 1.0", "0"}, {"n > 1.0", "1"}, {"n <= 1.0", "0"}, {"n >= 1.0", "1"},
      {"1.0 == n", "1"}, {"1.0 != n", "0"}, {"1.0 < n", "0"}, {"1.0 > n", "1"}, {"1.0 <= n", "0"}, {"1.0 >= n", "1"},
      {"n == n", "1"}, {"n != n", "0"}, {"n < n", "0"}, {"n > n", "1"},
      {"n == 1", "1"}, {"n != 1", "0"}, {"n < 1", "0"}, {"n > 1", "1"}, {"n <= 1", "0"}, {"n >= 1", "1"},
      {"1 == n", "0"}, {"1 != n", "1"}, {"1 > n", "1"}, {"1 < n", "0"},
      {"-9223372036854775808 == n", "1"}, {"-9223372036854775808 >= n", "1"},
  });
}

// Operands run left to right, except Power and the Float Mod, which run the right operand first.
TEST_F(LibraryTest, OperandEvaluationOrder) {
  ExpectResults({
      {"x.i = 1", "1"}, {"(x = 2) + x", "4"}, {"x = 1", "1"}, {"x - (x = 5)", "-4"},
      {"x = 1", "1"}, {"x * (x = 3)", "3"}, {"x = 8", "8"}, {"x / (x = 2)", "4"},
      {"x = 7", "7"}, {"Mod(x, x = 4)", "3"},
      {"x = 1", "1"}, {"x ^ (x = 2)", "4"},
      {"y.f = 1.0", "1"}, {"Mod(y, y = 4.0)", "0"}, {"y = 1.0", "1"}, {"y - (y = 3.0)", "-2"},
      {"x = 1", "1"}, {"x - Float(x = 5)", "-4"}, {"y = 2.0", "2"}, {"y ^ Integer(y = 3.0)", "27"},
      {"x = 1", "1"}, {"x < (x = 5)", "1"}, {"x = 1", "1"}, {"x == 1.0 + Float(x = 2)", "0"},
      {"y = 1.0", "1"}, {"y == Integer(y = 2.0)", "0"},
      {"s.s = 'a'", "a"}, {"s + (s = 'b')", "ab"}, {"s == (s = 'c')", "0"},
  });
}

}  // namespace

namespace {

// Operands read straight from their slot behave like the variable readers: a frame without the slot
// reads 0 and stores nothing.
TEST_F(LibraryTest, OperandsOfAFrameWithoutTheSlotReadZero) {
  Script* integer = CompileScript(-1, u"(x.i = 5) * 0 + x + 1", 0);
  Script* real = CompileScript(-1, u"(y.f = 2.5) * 0.0 + y + 1.0", 0);
  ASSERT_NE(integer, nullptr);
  ASSERT_NE(real, nullptr);
  VariableFrame empty;
  EXPECT_EQ(RunScript(integer, nullptr, false, 0), u"6");
  EXPECT_EQ(RunScript(integer, &empty, false, 0), u"1");
  EXPECT_EQ(RunScript(real, nullptr, false, 0), u"3.5");
  EXPECT_EQ(RunScript(real, &empty, false, 0), u"1");
  FreeScript(integer->id);
  FreeScript(real->id);
}

}  // namespace

namespace {

uint32_t Bits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Float operands computed in double and rounded once give exactly the IEEE single-precision result:
// checked against the processor's own float arithmetic on random operands of every magnitude.
TEST_F(LibraryTest, FloatOperatorsMatchSinglePrecisionArithmetic) {
  VariableSlot* p = DeclareVariable(nullptr, u"p", ValueType::Float);
  VariableSlot* q = DeclareVariable(nullptr, u"q", ValueType::Float);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(q, nullptr);
  const char16_t* sources[] = {u"p + q", u"p - q", u"p * q", u"p / q"};
  Script* scripts[4];
  for (int k = 0; k < 4; ++k) {
    scripts[k] = CompileScript(-1, sources[k], kCompileGlobalMap | kCompileGlobalFrame);
    ASSERT_NE(scripts[k], nullptr);
  }
  std::mt19937 random(7);
  for (int n = 0; n < 20000; ++n) {
    uint32_t a = random(), b = random();
    if (n % 4 == 1) b = (a & 0xFF800000u) | (b & 0x007FFFFFu);  // same exponent: cancellations
    float x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    p = DeclareVariable(nullptr, u"p", ValueType::Float);
    q = DeclareVariable(nullptr, u"q", ValueType::Float);
    p->value.real = x;
    q->value.real = y;
    volatile float vx = x, vy = y;
    float expected[4] = {vx + vy, vx - vy, vx * vy, vx / vy};
    for (int k = 0; k < 2; ++k) {
      if (expected[k] == 0.0f) expected[k] = 0.0f;  // Plus and Minus give +0.0
    }
    for (int k = 0; k < 4; ++k) {
      float got = EvaluateFloat(scripts[k], nullptr);
      if (std::isnan(expected[k])) {
        ASSERT_TRUE(std::isnan(got)) << Utf16ToUtf8(sources[k]) << " " << x << " " << y;
      } else {
        ASSERT_EQ(Bits(got), Bits(expected[k])) << Utf16ToUtf8(sources[k]) << " " << x << " " << y;
      }
    }
  }
  for (Script* script : scripts) FreeScript(script->id);
}

// Division by a power of two takes a shortcut; it must truncate toward zero like any division.
TEST_F(LibraryTest, IntegerDivisionByPowersOfTwoTruncatesTowardZero) {
  VariableSlot* a = DeclareVariable(nullptr, u"a", ValueType::Integer);
  VariableSlot* b = DeclareVariable(nullptr, u"b", ValueType::Integer);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  Script* divide = CompileScript(-1, u"a / b", kCompileGlobalMap | kCompileGlobalFrame);
  ASSERT_NE(divide, nullptr);
  std::mt19937_64 random(11);
  for (int n = 0; n < 20000; ++n) {
    int64_t x = static_cast<int64_t>(random()) >> (random() % 64);
    if (n % 3 == 0) x = -x;
    if (n == 0) x = INT64_MIN;
    int64_t y = int64_t(1) << (random() % 63);
    DeclareVariable(nullptr, u"a", ValueType::Integer)->value.integer = x;
    DeclareVariable(nullptr, u"b", ValueType::Integer)->value.integer = y;
    ASSERT_EQ(EvaluateInteger(divide, nullptr), x / y) << x << " / " << y;
  }
  FreeScript(divide->id);
}

}  // namespace
