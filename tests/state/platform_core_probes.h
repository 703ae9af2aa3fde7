// Probes of what every program has: the connections, the clock, the file reader's calls, the
// environment, the C locale, the program folder, the working folder, the open file descriptors, the
// file-creation mask, and the signals' dispositions and those the main thread blocks.
#pragma once

void AddPlatformCoreStateProbes();
