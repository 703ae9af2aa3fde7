// A text that a message quotes from a file (a number, a name, a file name, an attribute value, a
// type), cut to a length the fatal report's small window shows in a line or two. A damaged file can
// hold such a text of any length; quoted whole, it would bury the message's own words and take the
// report window as long to lay out as the file is long. A quoted path is bounded alike as a whole.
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

// Units of UTF-16 a quoted path keeps, its mark included: room for a file's own name and the folder
// it is in, each at the longest a quote keeps, and for the folders of most installations whole. A path
// a file names can hold any number of folders, each cut short, and would otherwise still run on past
// what the report window lays out before the message's own words.
inline constexpr size_t kShortPathLength = 3 * kShortQuoteLength;

// How one part of a path (the text between two separators) is quoted.
using PathPartQuote = std::u16string (*)(std::u16string_view part);

// `path` with each part between separators ("/" or "\") quoted by `quote_part` and the separators
// kept, as it is when that has at most kShortPathLength units. Else its end: as many of its last parts
// as fit in kShortPathLength units behind kShortQuoteMark and the separator before the first of them
// ("…/Cards/1H.png"). The last part stays even where it alone is longer. Parts are kept whole or left
// out, so the cut never falls inside a name, nor between the halves of a surrogate pair.
std::u16string ShortPath(std::u16string_view path, PathPartQuote quote_part = ShortQuote);
