// Conversions, mathematics, Time, Debug and Get, run from script texts.
#include "tests/script/library_test_helpers.h"

#include "platform/core/clock.h"

namespace {

// As the cases show, leading blanks are skipped and $ and % select hex and binary. A sign counts
// only right before the digits, and reading stops at the first character that does not fit. A
// Float converts to an Integer by rounding halves to even (2.5 gives 2, 3.5 gives 4), and an
// infinity gives -9223372036854775808.
TEST_F(LibraryTest, ConversionsFollowTheNumberTextRules) {
  ExpectResults({
      {"Integer('-42abc')", "-42"}, {"Integer(' \t-42abc')", "-42"}, {"Integer('$FF')", "255"},
      {"Integer('-$10')", "-16"}, {"Integer('%101')", "5"}, {"Integer('+7')", "7"}, {"Integer('- 7')", "0"},
      {"Integer('1e3')", "1"}, {"Integer('0x10')", "0"}, {"Integer('9223372036854775808')", "-9223372036854775808"},
      {"Integer(2.5)", "2"}, {"Integer(3.5)", "4"}, {"Integer(-2.5)", "-2"}, {"Integer(-0.4)", "0"},
      {"Integer(1.0 / 0.0)", "-9223372036854775808"}, {"Integer(7)", "7"},
      {"Float('3.25')", "3.25"}, {"Float('1.5e2x')", "150"}, {"Float('  1.5e2x')", "150"}, {"Float('1,5')", "1"},
      {"Float('abc')", "0"}, {"Float('nan')", "NaN"}, {"Float('-INFINITY')", "-Infinity"}, {"Float(2.5)", "2.5"},
      {"Float(16777217)", "16777216"}, {"Float(16777219)", "16777220"},
      {"String(-42)", "-42"}, {"String(0.0001)", "0.0001"}, {"String(1.0 / 3.0)", "0.3333333433"},
      {"String(100.25)", "100.25"}, {"String(-0.5)", "-0.5"}, {"String(1.0 / 0.0)", "+Infinity"},
      {"String('x')", "x"}, {"Length(String(0.1))", "12"},
  });
}

// Abs(-9223372036854775808) stays negative because the negation wraps, and Sign(-0.0) gives +0.
// The Limit cases fit clamping to the upper bound first and then the lower: Limit(9, 5, 1) becomes
// 1, then 5. A NaN first becomes the upper bound, so Limit(NaN, 2.0, 1.5) ends at 2.
TEST_F(LibraryTest, Mathematics) {
  ExpectResults({
      {"Sin(0)", "0"}, {"Cos(0)", "1"}, {"Tan(0)", "0"}, {"Sin(0.5)", "0.4794255495"}, {"Cos(1)", "0.5403022766"}, {"Cos(0.5)", "0.87758255"},
      {"Tan(0.7853981634)", "1"}, {"Sin(1.0 / 0.0)", "NaN"},
      {"Abs(-7)", "7"}, {"Abs(7)", "7"}, {"Abs(-9223372036854775808)", "-9223372036854775808"},
      {"Abs(-2.5)", "2.5"}, {"1.0 / Abs(-0.0)", "+Infinity"}, {"Abs(0.0 / 0.0)", "NaN"},
      {"Sign(-5)", "-1"}, {"Sign(0)", "0"}, {"Sign(9223372036854775807)", "1"},
      {"Sign(-0.0)", "0"}, {"1.0 / Sign(-0.0)", "+Infinity"}, {"Sign(2.5)", "1"}, {"Sign(-1.5)", "-1"},
      {"Sign(0.0 / 0.0)", "-1"},
      {"Max(3, 9, 4)", "9"}, {"Max(7)", "7"}, {"Min(3, 9, 4)", "3"}, {"Min(5, -3000000000)", "-3000000000"},
      {"Max()", "error: Semantischer Fehler: Falsche Parameter-Anzahl f\u00fcr die Funktion \"Max()\"."},
      {"Limit(5, 0, 3)", "3"}, {"Limit(-1, 0, 3)", "0"}, {"Limit(2, 5, 1)", "5"}, {"Limit(9, 5, 1)", "5"},
      {"Limit(2, 0, 3)", "2"}, {"Limit(2.5, 0.0, 1.5)", "1.5"}, {"Limit(-2.5, 0.0, 1.5)", "0"},
      {"Limit(0.0 / 0.0, 0.0, 1.5)", "1.5"}, {"Limit(0.0 / 0.0, 2.0, 1.5)", "2"}, {"Limit(0.75, 0.0, 1.5)", "0.75"},
      {"Debug(7)", "7"}, {"Debug(2.5)", "error: Semantischer Fehler: Falscher Parameter-Typ f\u00fcr die Funktion \"Debug()\"."},
  });
}

// Intended: Max starts from -2147483648 and Min from 2147483647, so arguments beyond the 32-bit range
// on the far side never win.
TEST_F(LibraryTest, MaxAndMinStartAtThe32BitLimitsOnPurpose) {
  // An argument only wins if it beats the start value: -3000000000 is below -2147483648, so Max
  // gives the start value, while Max(3000000000) exceeds it and wins.
  ExpectResults({
      {"Max(-3000000000)", "-2147483648"}, {"Min(3000000000, 4000000000)", "2147483647"},
      {"Max(-5, -3000000000)", "-5"}, {"Max(3000000000)", "3000000000"}, {"Min(-3000000000)", "-3000000000"},
  });
}

// Because arguments run in order, x + 5 sees x = 1 and gives 6 before the last argument sets x to
// 2. In Limit, x is read as 2 before the bounds 5 and 6 are evaluated, so the result is 5.
TEST_F(LibraryTest, ArgumentsRunLeftToRight) {
  ExpectResults({
      {"x.i = 0", "0"}, {"Max(x = 1, x + 5, x = 2)", "6"}, {"x", "2"}, {"Limit(x, x = 5, x + 1)", "5"},
      {"Debug(x = 11)", "11"}, {"x", "11"},
  });
}

// The fake clock stays installed for as long as the ScopedClock lives.
TEST_F(LibraryTest, TimeReadsTheInstalledClock) {
  FakeClock clock;
  clock.now = 123456;
  ScopedClock installed(clock);
  ExpectResults({{"Time()", "123456"}});
  // Advancing by 16 between runs shows that Time() reads the clock on each run.
  clock.Advance(16);
  ExpectResults({{"Time() - 123456", "16"}});
}

// Scripts are never handed addresses: Get gives "" for every number and reads no memory, but its
// argument still runs.
TEST_F(LibraryTest, GetNeverReadsMemory) {
  ExpectResults({{"Get(0)", ""}, {"Get(4096)", ""}, {"Get(-1)", ""}, {"x.i = 0", "0"}, {"Get(x = 3)", ""}, {"x", "3"}});
}

}  // namespace
