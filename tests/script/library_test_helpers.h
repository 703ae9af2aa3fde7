// Running script texts with the whole library registered, for the library's table tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/core/utf.h"
#include "script/evaluate.h"
#include "script/function_registry.h"
#include "script/library_table.h"
#include "script/script.h"

// Every test starts with an empty global scope and the registry as start-up fills it (host functions
// left to their stand-ins).
class LibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetScriptLanguage();
    ClearScriptFunctions();
    RegisterScriptLibrary(HostFunctions{});
  }
  void TearDown() override {
    g_script_loop_budget = -1;
    ResetScriptLanguage();
  }
};

// Compiles `source` in the global scope (so that variables persist from one call to the next), runs it
// and gives its value as UTF-8 text, or "error: " + the compiler's message.
inline std::string RunSource(std::string_view source) {
  Script* script = CompileScript(-1, Utf8ToUtf16(source), kCompileGlobalMap | kCompileGlobalFrame);
  if (script == nullptr) return "error: " + Utf16ToUtf8(ScriptErrorText());
  std::u16string text = RunScript(script, nullptr, false, 0);
  FreeScript(script->id);
  return Utf16ToUtf8(text);
}

struct SourceCase {
  const char* source;
  const char* result;
};

// Runs each case in order (earlier cases may declare variables that later ones read).
inline void ExpectResults(std::initializer_list<SourceCase> cases) {
  for (const SourceCase& c : cases) EXPECT_EQ(RunSource(c.source), c.result) << "source: " << c.source;
}
