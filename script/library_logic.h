// Handlers of the logic operators And, Or, XOr and Not and of the control functions If and While.
//
// Suffixes name the signature: And / Or / XOr I + left + right operand letters; Not I + operand;
// If result + condition + the two branches; While I + condition + body. These are the only handlers
// that skip or repeat an argument: And and Or stop early, If evaluates one branch, While loops.
#pragma once

#include <cstdint>
#include <string>

#include "script/node.h"

int64_t AndIII(const ScriptNode* node);
int64_t AndIIF(const ScriptNode* node);
int64_t AndIFI(const ScriptNode* node);
int64_t AndIFF(const ScriptNode* node);
int64_t AndIIS(const ScriptNode* node);
int64_t AndIFS(const ScriptNode* node);
int64_t AndISI(const ScriptNode* node);
int64_t AndISF(const ScriptNode* node);
int64_t AndISS(const ScriptNode* node);

int64_t OrIII(const ScriptNode* node);
int64_t OrIIF(const ScriptNode* node);
int64_t OrIFI(const ScriptNode* node);
int64_t OrIFF(const ScriptNode* node);
int64_t OrIIS(const ScriptNode* node);
int64_t OrIFS(const ScriptNode* node);
int64_t OrISI(const ScriptNode* node);
int64_t OrISF(const ScriptNode* node);
int64_t OrISS(const ScriptNode* node);

int64_t XOrIII(const ScriptNode* node);
int64_t XOrIIF(const ScriptNode* node);
int64_t XOrIFI(const ScriptNode* node);
int64_t XOrIFF(const ScriptNode* node);
int64_t XOrIIS(const ScriptNode* node);
int64_t XOrIFS(const ScriptNode* node);
int64_t XOrISI(const ScriptNode* node);
int64_t XOrISF(const ScriptNode* node);
int64_t XOrISS(const ScriptNode* node);

int64_t NotII(const ScriptNode* node);
int64_t NotIF(const ScriptNode* node);
int64_t NotIS(const ScriptNode* node);  // the text's own truth, on purpose

int64_t IfIIII(const ScriptNode* node);
float IfFIFF(const ScriptNode* node);
std::u16string IfSISS(const ScriptNode* node);
int64_t IfIFII(const ScriptNode* node);
float IfFFFF(const ScriptNode* node);
std::u16string IfSFSS(const ScriptNode* node);
int64_t IfISII(const ScriptNode* node);
float IfFSFF(const ScriptNode* node);
std::u16string IfSSSS(const ScriptNode* node);

int64_t WhileIII(const ScriptNode* node);
int64_t WhileIIF(const ScriptNode* node);
int64_t WhileIIS(const ScriptNode* node);
int64_t WhileIFI(const ScriptNode* node);
int64_t WhileIFF(const ScriptNode* node);
int64_t WhileIFS(const ScriptNode* node);
int64_t WhileISI(const ScriptNode* node);
int64_t WhileISF(const ScriptNode* node);
int64_t WhileISS(const ScriptNode* node);