// Probes of what every program has: the connections, the clock, the file reader's calls, the
// environment, the C locale, the program folder and the working folder.
#pragma once

void AddPlatformCoreStateProbes();
