// The registry of script functions: a name map to overload lists in registration order.
#include "script/function_registry.h"

FunctionRegistry& ScriptFunctionRegistry() {
  // A function-local static, so every caller shares one registry that is built on first use.
  static FunctionRegistry registry;
  return registry;
}

void RegisterScriptFunction(std::u16string_view name, ScriptHandler handler, std::u16string_view signature) {
  FunctionOverload overload;
  overload.signature = std::u16string(signature);
  bool typed = !signature.empty() && (signature[0] == u'i' || signature[0] == u'f' || signature[0] == u's');
  // An overload with an untyped signature is still appended. The name is then known, but
  // MatchOverload skips that entry.
  if (typed) overload.handler = handler;
  // operator[] creates the list the first time a name appears.
  ScriptFunctionRegistry().functions[std::u16string(name)].push_back(std::move(overload));
}

const std::vector<FunctionOverload>* FindScriptFunction(std::u16string_view name) {
  auto& functions = ScriptFunctionRegistry().functions;
  auto it = functions.find(std::u16string(name));
  // Inserting other names keeps this pointer valid, while ClearScriptFunctions destroys the list
  // it points to.
  return it == functions.end() ? nullptr : &it->second;
}

size_t ScriptFunctionNameCount() { return ScriptFunctionRegistry().functions.size(); }

size_t ScriptFunctionOverloadCount() {
  size_t count = 0;
  for (const auto& [name, overloads] : ScriptFunctionRegistry().functions) count += overloads.size();
  return count;
}

void ClearScriptFunctions() { ScriptFunctionRegistry().functions.clear(); }
