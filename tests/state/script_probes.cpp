#include "tests/state/script_probes.h"

#include <string>

#include "script/script.h"
#include "script/variables.h"
#include "tests/state/platform_core_probes.h"
#include "tests/state/state_check.h"

void AddScriptStateProbes() {
  AddPlatformCoreStateProbes();
  AddStateProbe("scripts", [] { return std::to_string(ScriptCount()); });
  AddStateProbe("global variables", [] { return std::to_string(VariableCount(nullptr)); });
}
