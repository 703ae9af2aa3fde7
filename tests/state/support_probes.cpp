/*
 * Registers the support layer's probes after the script layer's: the translations by one
 * fingerprint number, and the counts of tasks and network messages.
 */
#include "tests/state/support_probes.h"

#include <string>

#include "support/localisation.h"
#include "support/network_message.h"
#include "support/tasks.h"
#include "tests/state/script_probes.h"
#include "tests/state/state_check.h"

void AddSupportStateProbes() {
  AddScriptStateProbes();
  AddStateProbe("the translations", [] { return std::to_string(TranslationsFingerprint()); });
  AddStateProbe("tasks", [] { return std::to_string(CountTasks(-1)); });
  AddStateProbe("network messages", [] { return std::to_string(CountMessages()); });
}
