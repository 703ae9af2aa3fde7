// Handlers of the comparison operators Equal, Unequal, Less, Greater, LessEqual and GreaterEqual.
//
// Suffixes name the signature: III two Integers; IIF an Integer and a Float rounded to an Integer
// first; IFI a Float and an Integer compared exactly; IFF two Floats; ISS two texts (Equal and
// Unequal only). A NaN in IFI or IFF makes Equal, Greater and GreaterEqual 1 and the others 0.
#pragma once

#include <cstdint>

#include "script/node.h"

int64_t EqualIII(const ScriptNode* node);
int64_t EqualIIF(const ScriptNode* node);
int64_t EqualIFI(const ScriptNode* node);
int64_t EqualIFF(const ScriptNode* node);
int64_t EqualISS(const ScriptNode* node);

int64_t UnequalIII(const ScriptNode* node);
int64_t UnequalIIF(const ScriptNode* node);
int64_t UnequalIFI(const ScriptNode* node);
int64_t UnequalIFF(const ScriptNode* node);
int64_t UnequalISS(const ScriptNode* node);

int64_t LessIII(const ScriptNode* node);
int64_t LessIIF(const ScriptNode* node);
int64_t LessIFI(const ScriptNode* node);
int64_t LessIFF(const ScriptNode* node);

int64_t GreaterIII(const ScriptNode* node);
int64_t GreaterIIF(const ScriptNode* node);
int64_t GreaterIFI(const ScriptNode* node);
int64_t GreaterIFF(const ScriptNode* node);

int64_t LessEqualIII(const ScriptNode* node);
int64_t LessEqualIIF(const ScriptNode* node);
int64_t LessEqualIFI(const ScriptNode* node);
int64_t LessEqualIFF(const ScriptNode* node);

int64_t GreaterEqualIII(const ScriptNode* node);
int64_t GreaterEqualIIF(const ScriptNode* node);
int64_t GreaterEqualIFI(const ScriptNode* node);
int64_t GreaterEqualIFF(const ScriptNode* node);
