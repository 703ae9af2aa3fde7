// Probes of the script language: the scripts and the global variables with their values; with the
// probes below them. The function registrations are not among them: every suite that calls scripts
// registers the set it needs itself, whatever ran before.
#pragma once

void AddScriptStateProbes();
