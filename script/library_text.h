// Handlers of the text functions (Length, Part, Space, StringField), the list functions (List, Count,
// Take) and the colour function Blend.
//
// A list text is code 2, the elements separated by code 30, then code 3; a nested list's marks lie one
// level deeper. Positions count UTF-16 code units from 1; positions and counts saturate to 32 bits.
// Texts that these functions build are cut at kMaxScriptTextLength.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "script/node.h"

inline constexpr char16_t kListOpen = 2;
inline constexpr char16_t kListSeparator = 30;
inline constexpr char16_t kListClose = 3;

int64_t LengthIS(const ScriptNode* node);
std::u16string PartSSI(const ScriptNode* node);   // evaluates start, then the text
std::u16string PartSSII(const ScriptNode* node);  // evaluates count, start, then the text
std::u16string SpaceSIS(const ScriptNode* node);  // evaluates the text, then the count
std::u16string StringFieldSSIS(const ScriptNode* node);  // evaluates separator, number, then text

std::u16string ListSS(const ScriptNode* node);  // "sS_": any number of texts
int64_t CountIS(const ScriptNode* node);
std::u16string TakeSSI(const ScriptNode* node);

// Blend(colour1, colour2, factor): evaluates the factor first; factor x 255 is computed in double and
// rounded halves to even, then held within 0..255.
int64_t BlendIIIF(const ScriptNode* node);

// The list rules on plain texts, for the handlers above and for callers outside scripts.
int64_t CountListElements(std::u16string_view list);
std::u16string TakeListElement(std::u16string_view list, int64_t n);
std::u16string StringField(std::u16string_view text, int64_t n, std::u16string_view separator);
int64_t BlendColours(int64_t colour1, int64_t colour2, float factor);
