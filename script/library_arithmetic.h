// Handlers of the arithmetic operators Plus, Minus, Times, Divide, Power and Mod.
//
// Suffixes name the signature (result, operands): III Integer; FIF / FFI / FFF Float results with an
// Integer first / second operand or none. Float work is done in double and rounded once to a Float.
#pragma once

#include <cstdint>
#include <string>

#include "script/node.h"

int64_t PlusIII(const ScriptNode* node);
float PlusFIF(const ScriptNode* node);
float PlusFFI(const ScriptNode* node);
float PlusFFF(const ScriptNode* node);
std::u16string PlusSSS(const ScriptNode* node);  // joined texts, cut at kMaxScriptTextLength

int64_t MinusIII(const ScriptNode* node);
float MinusFIF(const ScriptNode* node);
float MinusFFI(const ScriptNode* node);
float MinusFFF(const ScriptNode* node);
int64_t MinusII(const ScriptNode* node);  // unary
float MinusFF(const ScriptNode* node);    // unary: the sign flipped, also of a zero

int64_t TimesIII(const ScriptNode* node);
float TimesFIF(const ScriptNode* node);
float TimesFFI(const ScriptNode* node);
float TimesFFF(const ScriptNode* node);

// Integer division by 0 gives 0; INT64_MIN / -1 wraps to INT64_MIN.
int64_t DivideIII(const ScriptNode* node);
float DivideFIF(const ScriptNode* node);
float DivideFFI(const ScriptNode* node);
float DivideFFF(const ScriptNode* node);

// Every Power evaluates its exponent first.
int64_t PowerIII(const ScriptNode* node);
float PowerFIF(const ScriptNode* node);
float PowerFFI(const ScriptNode* node);
float PowerFFF(const ScriptNode* node);

// Integer Mod by 0 gives 0. The Float overloads evaluate the divisor first.
int64_t ModIII(const ScriptNode* node);
float ModFIF(const ScriptNode* node);
float ModFFI(const ScriptNode* node);
float ModFFF(const ScriptNode* node);
