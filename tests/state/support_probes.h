// Probes of the support layer: the translations, tasks and task groups, network messages; with the
// probes below them.
#pragma once

void AddSupportStateProbes();
