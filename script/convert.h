// The six conversions between different value types: the handlers of Integer "if" / "is", Float "fi" /
// "fs", String "si" / "sf", and of every conversion node the compiler inserts.
#pragma once

#include <cstdint>
#include <string>

#include "script/node.h"

int64_t IntegerFromFloat(const ScriptNode* node);
int64_t IntegerFromString(const ScriptNode* node);
float FloatFromInteger(const ScriptNode* node);
float FloatFromString(const ScriptNode* node);
std::u16string StringFromInteger(const ScriptNode* node);
std::u16string StringFromFloat(const ScriptNode* node);
