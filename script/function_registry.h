// FunctionRegistry: every operator and function name a script can call, with its overloads.
//
// Overloads are kept per name in registration order; the compiler tries them in that order and the
// first whose signature fits wins. A signature is the result letter followed by one letter per
// parameter: i, f, s exact types; I, F, S any type, converted; * any type as it is; a final _ lets the
// letter before it occur zero or more times. A handler is stored only when the signature starts with
// i, f or s (the Set entry, with an empty signature, only makes the name known).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/node.h"

struct FunctionOverload {
  ScriptHandler handler;  // unset when the signature does not start with i, f or s
  std::u16string signature;
};

struct FunctionRegistry {
  std::unordered_map<std::u16string, std::vector<FunctionOverload>> functions;
};

// The one registry of the run.
FunctionRegistry& ScriptFunctionRegistry();

// Appends one overload of `name` (case-sensitive), registering the name when it is new.
void RegisterScriptFunction(std::u16string_view name, ScriptHandler handler, std::u16string_view signature);

// The overloads of `name` in registration order, or nullptr for a name that is not registered.
const std::vector<FunctionOverload>* FindScriptFunction(std::u16string_view name);

// How many names and overloads are registered.
size_t ScriptFunctionNameCount();
size_t ScriptFunctionOverloadCount();

// Forgets every registration; tests start from an empty registry.
void ClearScriptFunctions();
