// UTF-8 <-> UTF-16 conversion at the program's edges (files, the wire, SDL). Inside, text is UTF-16.
#pragma once

#include <string>
#include <string_view>

// Invalid or truncated sequences, overlong forms and encoded surrogates become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
// Whether every sequence is one that Utf8ToUtf16 takes without replacing it.
bool IsValidUtf8(std::string_view bytes);
// An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);
// Plain ASCII text (for literals and identifiers); bytes above 0x7F are taken as Latin-1.
std::u16string AsciiToUtf16(std::string_view text);
