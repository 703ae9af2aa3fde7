// Number-text rules: writing and reading Integers and Floats, and rounding a Float to an Integer.
#include "script/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/core/utf.h"

namespace {

constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr float kInf = std::numeric_limits<float>::infinity();

std::string Narrow(const std::u16string& text) { return Utf16ToUtf8(text); }

float FloatFromBits(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

uint32_t BitsOfFloat(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

TEST(NumberText, IntegerAsText) {
  struct Case { int64_t value; const char* text; };
  const Case cases[] = {
      {0, "0"}, {7, "7"}, {-42, "-42"}, {1000000, "1000000"},
      {kMax, "9223372036854775807"}, {kMin, "-9223372036854775808"},
  };
  for (const Case& c : cases) EXPECT_EQ(Narrow(IntegerAsText(c.value)), c.text) << c.value;
}

TEST(NumberText, FloatAsText) {
  struct Case { float value; const char* text; };
  const Case cases[] = {
      {1.5f, "1.5"}, {2.0f, "2"}, {0.1f, "0.1000000015"}, {-1e-11f, "-0"},
      {0.0001f, "0.0001"}, {1.0f / 3.0f, "0.3333333433"}, {100.25f, "100.25"}, {-0.5f, "-0.5"},
      {kInf, "+Infinity"}, {-kInf, "-Infinity"}, {std::nanf(""), "NaN"}, {-std::nanf(""), "NaN"},
      {0.0f, "0"}, {-0.0f, "0"}, {16777216.0f, "16777216"}, {-123456.0f, "-123456"},
      {std::numeric_limits<float>::max(), "340282346638528859811704183484516925440"},
      {std::numeric_limits<float>::denorm_min(), "0"}, {-std::numeric_limits<float>::denorm_min(), "-0"},
      {1e-10f, "0.0000000001"}, {0.00000000005f, "0.0000000001"},
  };
  for (const Case& c : cases) EXPECT_EQ(Narrow(FloatAsText(c.value)), c.text) << c.value;
}

// Tie rule at the tenth decimal: a value exactly halfway goes to the even digit (like "%.10f" in the
// C library). k / 2048 with odd k ends in a 5 at the eleventh decimal, so every one of them is a tie.
TEST(NumberText, FloatAsTextTieAtTenthDecimalGoesToEven) {
  EXPECT_EQ(Narrow(FloatAsText(1.0f / 2048)), "0.0004882812");
  EXPECT_EQ(Narrow(FloatAsText(3.0f / 2048)), "0.0014648438");
  EXPECT_EQ(Narrow(FloatAsText(-1.0f / 2048)), "-0.0004882812");
  for (int k = 1; k < 4096; k += 2) {
    // k / 2048 * 10^10 = k * 9765625 / 2, exactly an odd multiple of one half.
    int64_t lower = int64_t(k) * 9765625 / 2;
    int64_t rounded = lower % 2 == 0 ? lower : lower + 1;
    std::string digits = std::to_string(rounded);
    while (digits.size() < 11) digits.insert(digits.begin(), '0');
    std::string expected = digits.substr(0, digits.size() - 10) + "." + digits.substr(digits.size() - 10);
    while (expected.back() == '0') expected.pop_back();
    if (expected.back() == '.') expected.pop_back();
    ASSERT_EQ(Narrow(FloatAsText(float(k) / 2048)), expected) << k;
  }
}

TEST(NumberText, TextAsInteger) {
  struct Case { const char16_t* text; int64_t value; };
  const Case cases[] = {
      {u"-42abc", -42}, {u"  \t-42abc", -42}, {u"$FF", 255}, {u"$ff", 255}, {u"-$10", -16},
      {u"%101", 5}, {u"+7", 7}, {u"- 7", 0}, {u"1e3", 1}, {u"0x10", 0},
      {u"9223372036854775808", kMin}, {u"-9223372036854775808", kMin},
      {u"9223372036854775807", kMax}, {u"18446744073709551617", 1},
      {u"$FFFFFFFFFFFFFFFF", -1}, {u"$1FFFFFFFFFFFFFFFF", -1},
      {u"", 0}, {u"$", 0}, {u"%", 0}, {u"-", 0}, {u"$fg", 15}, {u"%102", 2}, {u"-%11", -3},
      {u" -$ff", -255}, {u"--5", 0}, {u"+-5", 0}, {u"\n5", 0}, {u"$-1", 0}, {u"007", 7},
      {u"\u0661", 0},  // digits of other scripts are not digits here
  };
  for (const Case& c : cases) EXPECT_EQ(TextAsInteger(c.text), c.value) << Narrow(c.text);
}

TEST(NumberText, TextAsFloat) {
  struct Case { const char16_t* text; float value; };
  const Case cases[] = {
      {u"3.25", 3.25f}, {u"1.5e2x", 150.0f}, {u" \t\n1.5e2x", 150.0f}, {u"1,5", 1.0f},
      {u"abc", 0.0f}, {u"-INFINITY", -kInf}, {u"+infinity", kInf}, {u"+Infinity", kInf},
      {u"Infinity", 0.0f}, {u"inf", 0.0f}, {u" +Infinity", 0.0f}, {u"-Infinityx", 0.0f},
      {u".5", 0.5f}, {u"5.", 5.0f}, {u"-.25", -0.25f}, {u".", 0.0f}, {u"-", 0.0f}, {u"+2", 2.0f},
      {u"1e", 1.0f}, {u"1e+", 1.0f}, {u"1E-2", 0.01f}, {u"2e+3", 2000.0f}, {u"0x1p3", 0.0f},
      {u"1e39", kInf}, {u"-1e39", -kInf}, {u"1e999999999999999999999", kInf},
      {u"0e999999999999", 0.0f}, {u"1e-50", 0.0f}, {u"0.00000000000000000000001e60", 1e37f},
      {u"3.4028235e38", std::numeric_limits<float>::max()}, {u"3.4028236e38", kInf},
      {u"1.4e-45", std::numeric_limits<float>::denorm_min()}, {u"0.7e-45", 0.0f},
      {u"16777217", 16777216.0f}, {u"16777219", 16777220.0f},
      // Read straight to the nearest Float: going through a double would round twice and give 16777216.
      {u"16777217.0000000001", 16777218.0f},
      {u"\u00A05", 0.0f}, {u"", 0.0f},
  };
  for (const Case& c : cases) {
    float got = TextAsFloat(c.text);
    EXPECT_EQ(BitsOfFloat(got), BitsOfFloat(c.value)) << Narrow(c.text) << " gave " << got;
  }
  EXPECT_TRUE(std::isnan(TextAsFloat(u"nan")));
  EXPECT_TRUE(std::isnan(TextAsFloat(u"NaN")));
  EXPECT_EQ(TextAsFloat(u"NaN "), 0.0f);
  EXPECT_TRUE(std::signbit(TextAsFloat(u"-0")));
  EXPECT_TRUE(std::signbit(TextAsFloat(u"-1e-60")));
  std::u16string longNumber = u"1." + std::u16string(100000, u'0') + u"1";
  EXPECT_EQ(TextAsFloat(longNumber), 1.0f);
}

// The point stays "." even when the process runs under a locale whose point is ",".
TEST(NumberText, ReadsAndWritesIgnoringTheLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  std::string saved = previous ? previous : "C";
  bool switched = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8");
  EXPECT_EQ(TextAsFloat(u"1.5"), 1.5f);
  EXPECT_EQ(TextAsFloat(u"1,5"), 1.0f);
  EXPECT_EQ(Narrow(FloatAsText(2.25f)), "2.25");
  std::setlocale(LC_ALL, saved.c_str());
  (void)switched;  // where no such locale is installed the test still checks the "C" locale
}

TEST(NumberText, FloatToInteger) {
  struct Case { double value; int64_t result; };
  const Case cases[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-0.4, 0}, {0.5, 0}, {1.5, 2}, {-1.5, -2}, {-0.5, 0},
      {0.49999999999999994, 0}, {-3.5, -4}, {2.6, 3}, {-2.6, -3}, {-0.0, 0},
      {std::nan(""), kMin}, {HUGE_VAL, kMin}, {-HUGE_VAL, kMin}, {1e300, kMin}, {-1e300, kMin},
      {9223372036854775808.0, kMin}, {-9223372036854775808.0, kMin},
      {9223372036854774784.0, 9223372036854774784}, {-9223372036854774784.0, -9223372036854774784},
      {4503599627370495.5, 4503599627370496}, {4503599627370494.5, 4503599627370494},
      {9007199254740993.0, 9007199254740992},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToInteger(c.value), c.result) << c.value;
}

// Writing an Integer and reading it back gives the same Integer, at the edges and in between.
TEST(NumberText, IntegerRoundTrip) {
  std::vector<int64_t> values = {0, 1, -1, kMin, kMax, kMin + 1, kMax - 1};
  for (int bit = 0; bit < 63; ++bit) {
    int64_t p = int64_t(1) << bit;
    values.insert(values.end(), {p, p - 1, p + 1, -p, -p - 1, -p + 1});
  }
  std::mt19937_64 random(20261212);
  for (int i = 0; i < 20000; ++i) values.push_back(static_cast<int64_t>(random()));
  for (int64_t v : values) ASSERT_EQ(TextAsInteger(IntegerAsText(v)), v) << v;
}

// Ten decimals keep at least nine significant digits from 0.1 upwards, which is enough to read back
// the same Float; below that the text is the value rounded to 1e-10 and never wrong by more.
TEST(NumberText, FloatRoundTrip) {
  std::vector<float> values = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                               0.1f, -0.1f, 1.0f, 16777215.0f, 16777216.0f, 1e7f, 9999999.0f,
                               std::nextafter(0.1f, 1.0f), std::nextafter(1e7f, 0.0f)};
  std::mt19937 random(20261212);
  for (int i = 0; i < 300000; ++i) values.push_back(FloatFromBits(static_cast<uint32_t>(random())));
  for (float v : values) {
    if (std::isnan(v)) {
      ASSERT_TRUE(std::isnan(TextAsFloat(FloatAsText(v))));
      continue;
    }
    std::u16string text = FloatAsText(v);
    for (char16_t c : text) ASSERT_TRUE(c == u'-' || c == u'.' || (c >= u'0' && c <= u'9') ||
                                        text == u"+Infinity" || text == u"-Infinity") << v;
    ASSERT_FALSE(text.find(u'.') != std::u16string::npos && (text.back() == u'0' || text.back() == u'.'))
        << Narrow(text);
    float back = TextAsFloat(text);
    if (std::isinf(v) || std::fabs(v) >= 0.1f) {
      ASSERT_EQ(BitsOfFloat(back), BitsOfFloat(v)) << Narrow(text);
    } else {
      // Off by the text's rounding plus the reading's rounding to a Float.
      double ulp = double(std::nextafter(std::fabs(back), kInf)) - double(std::fabs(back));
      ASSERT_LE(std::fabs(double(back) - double(v)), 0.5e-10 + ulp) << Narrow(text);
    }
  }
}

// Every Integer of a Float's exact range survives the trip through text, Float and rounding.
TEST(NumberText, IntegerThroughFloatAndBack) {
  for (int64_t n : {int64_t(0), int64_t(1), int64_t(-1), int64_t(16777216), int64_t(-16777216),
                    int64_t(123456), int64_t(-7654321)}) {
    EXPECT_EQ(FloatToInteger(TextAsFloat(IntegerAsText(n))), n);
  }
}

}  // namespace
