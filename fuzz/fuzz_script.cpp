// Fuzz target: arbitrary UTF-16 text (two bytes per code unit) through the whole compiler, then every
// entry point on the compiled script, with a loop budget so that endless loops end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "script/evaluate.h"
#include "script/library_table.h"
#include "script/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = [] {
    RegisterScriptLibrary(HostFunctions{});
    return true;
  }();
  (void)registered;
  if (size < 1) return 0;
  // The first byte picks the requested result type; the rest is the source text.
  static const int64_t kResults[4] = {0, kCompileResultInteger, kCompileResultFloat, kCompileResultString};
  int64_t flags = kResults[data[0] & 3];
  std::u16string source;
  for (size_t i = 1; i + 1 < size; i += 2) source.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

  g_script_loop_budget = 16;
  Script* script = CompileScript(-1, source, flags, -1);
  if (script != nullptr) {
    int64_t id = script->id;
    RunScript(script, nullptr, false, 0);
    EvaluateInteger(script, nullptr);
    EvaluateFloat(script, nullptr);
    EvaluateString(script, nullptr);
    ExecuteScript(script, nullptr);
    RunScript(script, nullptr, true, 0);
    VariableFrame empty;
    ExecuteScript(script, &empty);
    FreeScript(id);
  }
  g_script_loop_budget = -1;
  return 0;
}
