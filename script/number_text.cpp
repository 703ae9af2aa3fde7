// The number-text rules. <charconv> only: printf and strtod follow the user's locale.
#include "script/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/utf.h"

namespace {

std::u16string Widen(const char* begin, const char* end) {
  return std::u16string(begin, end);
}

bool IsWhiteSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool IsDecimalDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Digit value of c in the given base, or -1.
int DigitValue(char16_t c, int base) {
  int v = -1;
  if (c >= u'0' && c <= u'9') v = c - u'0';
  else if (c >= u'a' && c <= u'f') v = c - u'a' + 10;
  else if (c >= u'A' && c <= u'F') v = c - u'A' + 10;
  return v < base ? v : -1;
}

}  // namespace

std::u16string IntegerAsText(int64_t value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return Widen(buffer, result.ptr);
}

std::u16string FloatAsText(float value) {
  if (std::isnan(value)) return u"NaN";
  if (std::isinf(value)) return value > 0 ? u"+Infinity" : u"-Infinity";
  if (value == 0.0f) return u"0";
  // The largest Float has 39 integral digits; a double is formatted so that the exact binary value
  // is rounded once, at the tenth decimal.
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                              std::chars_format::fixed, 10);
  const char* end = result.ptr;
  while (end > buffer && end[-1] == '0') --end;
  if (end > buffer && end[-1] == '.') --end;
  return Widen(buffer, end);
}

int64_t TextAsInteger(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
    negative = text[i] == u'-';
    ++i;
  }
  int base = 10;
  if (i < text.size() && text[i] == u'$') {
    base = 16;
    ++i;
  } else if (i < text.size() && text[i] == u'%') {
    base = 2;
    ++i;
  }
  // Unsigned arithmetic gives the wrap-around without undefined behaviour.
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    int digit = DigitValue(text[i], base);
    if (digit < 0) break;
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
  }
  if (negative) value = 0 - value;
  return static_cast<int64_t>(value);
}

float TextAsFloat(std::u16string_view text) {
  if (EqualIgnoringAsciiCase(text, u"+infinity")) return std::numeric_limits<float>::infinity();
  if (EqualIgnoringAsciiCase(text, u"-infinity")) return -std::numeric_limits<float>::infinity();
  if (EqualIgnoringAsciiCase(text, u"nan")) return std::numeric_limits<float>::quiet_NaN();

  size_t i = 0;
  while (i < text.size() && IsWhiteSpace(text[i])) ++i;
  // The leading number is copied as ASCII for from_chars, which takes no "+" and no white space.
  std::string number;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
    negative = text[i] == u'-';
    ++i;
  }
  if (negative) number.push_back('-');
  // Decimal position of the first significant digit, to tell an overflow from an underflow.
  int64_t leading = 0;
  bool significant = false;
  size_t mantissaDigits = 0;
  for (; i < text.size() && IsDecimalDigit(text[i]); ++i, ++mantissaDigits) {
    number.push_back(static_cast<char>(text[i]));
    if (significant) ++leading;
    else if (text[i] != u'0') significant = true;
  }
  if (i < text.size() && text[i] == u'.') {
    number.push_back('.');
    for (++i; i < text.size() && IsDecimalDigit(text[i]); ++i, ++mantissaDigits) {
      number.push_back(static_cast<char>(text[i]));
      if (!significant) {
        --leading;
        if (text[i] != u'0') significant = true;
      }
    }
  }
  if (mantissaDigits == 0) return 0.0f;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    size_t j = i + 1;
    bool exponentNegative = false;
    if (j < text.size() && (text[j] == u'-' || text[j] == u'+')) {
      exponentNegative = text[j] == u'-';
      ++j;
    }
    if (j < text.size() && IsDecimalDigit(text[j])) {
      number.push_back('e');
      if (exponentNegative) number.push_back('-');
      int64_t exponent = 0;
      for (; j < text.size() && IsDecimalDigit(text[j]); ++j) {
        number.push_back(static_cast<char>(text[j]));
        if (exponent < 1000000000) exponent = exponent * 10 + (text[j] - u'0');
      }
      leading += exponentNegative ? -exponent : exponent;
    }
  }

  float value = 0.0f;
  auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone when it does not fit; the nearest Float is then an
    // infinity or a zero of the number's sign.
    value = (significant && leading > 0) ? std::numeric_limits<float>::infinity() : 0.0f;
    if (negative) value = -value;
  }
  return value;
}

int64_t FloatToInteger(double value) {
  // -2^63 is the only in-range value at the lower edge; 2^63 and above do not fit.
  if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0)) {
    return std::numeric_limits<int64_t>::min();
  }
  double below = std::floor(value);
  double fraction = value - below;  // exact: below and value share their exponent range
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) below += 1.0;
  if (below >= 9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(below);
}
