// The function registry: order of overloads, which registrations keep a handler.
#include "script/function_registry.h"

#include <gtest/gtest.h>

#include "script/script.h"

namespace {

// One and Half are handlers with an integer and a float result, compared below by address against
// the handler fields the registry stored.
int64_t One(const ScriptNode*) { return 1; }
float Half(const ScriptNode*) { return 0.5f; }

// Overloads of one name stay in registration order, while "Minus" and "minus" are separate names;
// as the test expects, the empty signature and "xi" keep no handler.
TEST(FunctionRegistry, KeepsOrderAndStoresHandlersOnlyForTypedResults) {
  // Clearing first makes the counts start from an empty registry, whatever earlier tests
  // registered.
  ClearScriptFunctions();
  RegisterScriptFunction(u"Minus", One, u"ii");
  RegisterScriptFunction(u"Minus", Half, u"ff");
  RegisterScriptFunction(u"Set", One, u"");
  RegisterScriptFunction(u"minus", One, u"xi");
  const auto* minus = FindScriptFunction(u"Minus");
  ASSERT_NE(minus, nullptr);
  ASSERT_EQ(minus->size(), 2u);
  EXPECT_EQ((*minus)[0].signature, u"ii");
  EXPECT_EQ((*minus)[1].signature, u"ff");
  EXPECT_EQ((*minus)[0].handler.integer, &One);
  EXPECT_EQ((*minus)[1].handler.real, &Half);
  EXPECT_FALSE((*FindScriptFunction(u"Set"))[0].handler.IsSet());
  EXPECT_FALSE((*FindScriptFunction(u"minus"))[0].handler.IsSet());  // names are case-sensitive
  EXPECT_EQ(FindScriptFunction(u"Plus"), nullptr);
  // Three names (Minus, Set, minus) but four overloads, because both Minus registrations share one
  // name entry.
  EXPECT_EQ(ScriptFunctionNameCount(), 3u);
  EXPECT_EQ(ScriptFunctionOverloadCount(), 4u);
  ClearScriptFunctions();
  EXPECT_EQ(ScriptFunctionNameCount(), 0u);
}

}  // namespace
