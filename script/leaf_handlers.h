// Handlers of the leaf nodes: constants and the nine variable readers (scope x type).
#pragma once

#include <cstdint>
#include <string>

#include "script/node.h"

int64_t IntegerConstant(const ScriptNode* node);
float FloatConstant(const ScriptNode* node);
std::u16string StringConstant(const ScriptNode* node);

int64_t ReadLocalInteger(const ScriptNode* node);
float ReadLocalFloat(const ScriptNode* node);
std::u16string ReadLocalString(const ScriptNode* node);
int64_t ReadGlobalInteger(const ScriptNode* node);
float ReadGlobalFloat(const ScriptNode* node);
std::u16string ReadGlobalString(const ScriptNode* node);
int64_t ReadLinkInteger(const ScriptNode* node);
float ReadLinkFloat(const ScriptNode* node);
std::u16string ReadLinkString(const ScriptNode* node);

// The reader for a scope (0 local, 1 global, 2 link) and type.
ScriptHandler VariableReader(int64_t scope, ValueType type);
