// Small text helpers shared by the card game and the application: fields of a row, coin amounts,
// choosing between two numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The text with its field n (counted from 1, fields split by `separator`) replaced by `value`; the text
// unchanged when it has fewer than n fields or n is below 1.
std::u16string ReplaceField(std::u16string_view text, int64_t n, char16_t separator, std::u16string_view value);

// The number's digits in groups of three separated by U+00A0; "-" before a negative number, otherwise
// `prefix` before the digits.
std::u16string FormatThousands(int64_t value, std::u16string_view prefix);

// a when condition is not 0, otherwise b.
inline int64_t PickIf(int64_t condition, int64_t a, int64_t b) { return condition != 0 ? a : b; }
