#include "tests/state/script_probes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "script/script.h"
#include "platform/core/utf.h"
#include "script/variables.h"
#include "tests/state/platform_core_probes.h"
#include "tests/state/state_check.h"

namespace {

// Every global variable as "name = value", by name: a value one test leaves is what the next one's
// scripts read.
std::string GlobalVariables() {
  std::vector<std::string> variables;
  for (const auto& [name, entry] : GlobalVariableMap())
    variables.push_back(Utf16ToUtf8(name) + " = " + Utf16ToUtf8(VariableText(nullptr, name)));
  std::sort(variables.begin(), variables.end());
  std::string text;
  for (const std::string& variable : variables) text += variable + "; ";
  return text;
}

}  // namespace

void AddScriptStateProbes() {
  AddPlatformCoreStateProbes();
  AddStateProbe("scripts", [] { return std::to_string(ScriptCount()); });
  AddStateProbe("global variables", GlobalVariables);
}
