// Handlers of assignment and sequence: SetLocal / SetGlobal / SetLink for every type pair, Compound.
//
// Signatures (result, variable, value): III "iii", IIF "iif", FFI "ffi", FFF "fff", SSS "sss";
// Compound "i**_". The first argument of an assignment is always a variable node (the compiler
// guarantees it); a store outside the frame is dropped and reads back 0 / "".
#pragma once

#include <cstdint>
#include <string>

#include "script/node.h"

int64_t SetLocalIII(const ScriptNode* node);
int64_t SetLocalIIF(const ScriptNode* node);
float SetLocalFFI(const ScriptNode* node);
float SetLocalFFF(const ScriptNode* node);
std::u16string SetLocalSSS(const ScriptNode* node);

int64_t SetGlobalIII(const ScriptNode* node);
int64_t SetGlobalIIF(const ScriptNode* node);
float SetGlobalFFI(const ScriptNode* node);
float SetGlobalFFF(const ScriptNode* node);
std::u16string SetGlobalSSS(const ScriptNode* node);

int64_t SetLinkIII(const ScriptNode* node);
int64_t SetLinkIIF(const ScriptNode* node);
float SetLinkFFI(const ScriptNode* node);
float SetLinkFFF(const ScriptNode* node);
std::u16string SetLinkSSS(const ScriptNode* node);

// Evaluates every argument in order, drops the values, gives 0.
int64_t CompoundStatements(const ScriptNode* node);
