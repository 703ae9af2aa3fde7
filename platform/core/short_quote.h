// A text that a message quotes from a file (a number, a name, a file name, an attribute value, a
// type), cut to a length the fatal report's small window shows in a line or two. A damaged file can
// hold such a text of any length; quoted whole, it would bury the message's own words and take the
// report window as long to lay out as the file is long.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Units of UTF-16 a quote keeps before its cut: two lines of the report, room for any number just
// beyond a 64-bit field even in binary (a prefix and 65 digits) and for any sensible name.
inline constexpr size_t kShortQuoteLength = 80;
// What stands where a quote was cut, so that the reader knows there was more.
inline constexpr std::u16string_view kShortQuoteMark = u"\u2026";

// `text` as it is when it has at most kShortQuoteLength units; else its first kShortQuoteLength units
// (one less where the last would split a surrogate pair) followed by kShortQuoteMark.
std::u16string ShortQuote(std::u16string_view text);
