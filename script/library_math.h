// Handlers of the same-type conversions, the mathematical functions, Time, Debug and Get.
//
// Suffixes name the signature (result, parameters). The six conversions between different types are
// in script/convert.h.
#pragma once

#include <cstdint>
#include <string>

#include "script/node.h"

int64_t IntegerII(const ScriptNode* node);
float FloatFF(const ScriptNode* node);
std::u16string StringSS(const ScriptNode* node);

// Scripts are never handed addresses, so no address names a text: always "" without reading memory.
std::u16string GetSI(const ScriptNode* node);

float SinFI(const ScriptNode* node);
float SinFF(const ScriptNode* node);
float CosFI(const ScriptNode* node);
float CosFF(const ScriptNode* node);
float TanFI(const ScriptNode* node);
float TanFF(const ScriptNode* node);

int64_t AbsII(const ScriptNode* node);  // INT64_MIN stays INT64_MIN
float AbsFF(const ScriptNode* node);
int64_t SignII(const ScriptNode* node);
float SignFF(const ScriptNode* node);  // NaN gives -1.0

// Max starts at -2147483648 and Min at 2147483647, on purpose, whatever the arguments.
int64_t MaxIII(const ScriptNode* node);
int64_t MinIII(const ScriptNode* node);

// Limit(v, low, high): low below low; high above high unless high < low (then low); NaN as above.
float LimitFFFF(const ScriptNode* node);
int64_t LimitIIII(const ScriptNode* node);

int64_t TimeI(const ScriptNode* node);    // the current clock's milliseconds
int64_t DebugII(const ScriptNode* node);  // its argument
