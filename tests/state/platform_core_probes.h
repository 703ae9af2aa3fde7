// Probes of what every program has: the connections, the clock, the file reader's calls, the
// environment, the C locale, the program folder, the working folder and the open file descriptors.
#pragma once

void AddPlatformCoreStateProbes();
