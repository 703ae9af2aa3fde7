// The number-text rules shared by the script language, the design loader and the typeface reader:
// Integers and Floats written as text and read back, and the one Float-to-Integer rounding.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Signed decimal digits, "-" before a negative value; no "+", no leading zeros, no grouping.
std::u16string IntegerAsText(int64_t value);

// The value with 10 decimals ("." always), trailing zeros and then a trailing point removed;
// "+Infinity", "-Infinity", "NaN"; both zeros give "0". A tie at the tenth decimal goes to the even
// digit (0.00048828125 gives "0.0004882812"), as the C library's "%.10f" does.
std::u16string FloatAsText(float value);

// Blanks and tabs are skipped, then one optional sign, then "$" hexadecimal, "%" base-2 or decimal
// digits up to the first non-digit. The value wraps modulo 2^64; a text without digits gives 0.
int64_t TextAsInteger(std::u16string_view text);

// "+Infinity", "-Infinity" and "NaN" in any letter case and alone; otherwise the longest leading
// decimal number (white space, sign, digits, ".", fraction, exponent) rounded to the nearest Float,
// with "." as the point whatever the locale. A text that does not begin with a number gives 0.
float TextAsFloat(std::u16string_view text);

// Nearest Integer, halves to the even neighbour; outside the 64-bit range, infinities and NaN give
// INT64_MIN. Independent of the floating-point rounding mode.
int64_t FloatToInteger(double value);
