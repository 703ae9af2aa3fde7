// Fuzz target: arbitrary UTF-16 text (two bytes per code unit) through the whole compiler, then every
// entry point on the compiled script, with a loop budget so that endless loops end. The first byte
// picks the result type and the scope the text compiles in (own, global, linked to a parent, parent's).
#include <cstddef>
#include <cstdint>
#include <string>

#include "script/evaluate.h"
#include "script/library_table.h"
#include "script/script.h"
#include "script/variables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = [] {
    RegisterScriptLibrary(HostFunctions{});
    return true;
  }();
  (void)registered;
  if (size < 1) return 0;
  static const int64_t kResults[4] = {0, kCompileResultInteger, kCompileResultFloat, kCompileResultString};
  static const int64_t kScopes[4] = {0, kCompileGlobalMap | kCompileGlobalFrame, kCompileLinkParent,
                                     kCompileParentMap | kCompileParentFrame};
  int64_t flags = kResults[data[0] & 3] | kScopes[(data[0] >> 2) & 3];
  std::u16string source;
  for (size_t i = 1; i + 1 < size; i += 2) source.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

  g_script_loop_budget = 16;
  DeclareVariable(nullptr, u"g", ValueType::Integer);
  Script* parent = CompileScript(1, u"p.i = 1, q.f = 2.5, r.s = 'r'", 0);
  Script* script = CompileScript(-1, source, flags, 1);
  if (script != nullptr) {
    VariableFrame* frame = script->frame.get();
    if (flags & kCompileLinkParent)
      for (int64_t k = 0; k < 3; ++k) SetLinkSlot(frame, k, parent->frame.get(), k);
    RunScript(script, nullptr, false, 0);
    EvaluateInteger(script, nullptr);
    EvaluateFloat(script, nullptr);
    EvaluateString(script, nullptr);
    ExecuteScript(script, nullptr);
    RunScript(script, parent->frame.get(), true, 0);
    VariableFrame empty;
    ExecuteScript(script, &empty);
  }
  ResetScriptLanguage();
  g_script_loop_budget = -1;
  return 0;
}
