// UTF-8 <-> UTF-16 conversion at the program's edges (files, the wire, SDL). Inside, text is UTF-16.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-16 surrogates: a high one (D800-DBFF) followed by a low one (DC00-DFFF) stands for one code
// point above U+FFFF; either one alone stands for nothing.
constexpr bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
constexpr bool IsSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
// The code point of a high surrogate followed by a low one.
constexpr char32_t CodePointOfSurrogates(char32_t high, char32_t low) {
  return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}
// The code point that starts at `at` in `text` (a surrogate pair taken whole), moving `at` past it; an
// unpaired surrogate gives U+FFFD.
char32_t NextCodePoint(std::u16string_view text, size_t& at);

// An ASCII capital as its small letter, every other unit as it is: names of keys, files and number
// words compare so whatever the user's locale.
constexpr char16_t LowerAscii(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit; }
// Whether two texts are the same when their ASCII letters are compared ignoring case. The UTF-8 one
// compares bytes, as file names are found: the bytes of other letters are parts of UTF-8 sequences.
bool EqualIgnoringAsciiCase(std::u16string_view a, std::u16string_view b);
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

// Invalid or truncated sequences, overlong forms and encoded surrogates become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
// Whether every sequence is one that Utf8ToUtf16 takes without replacing it.
bool IsValidUtf8(std::string_view bytes);
// An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);
// Plain ASCII text (for literals and identifiers); bytes above 0x7F are taken as Latin-1.
std::u16string AsciiToUtf16(std::string_view text);
