// Probes of the client: the session, its window sizes, the tables of procedures the client installs,
// the interface scale and the display; with the probes below them.
#pragma once

void AddClientStateProbes();
