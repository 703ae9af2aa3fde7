// Probes of what every program has: the connections, the clock, the file reader's calls, the
// environment, the C locale, the program folder, the working folder, the open file descriptors, the
// file-creation mask, and the signals' dispositions and those the main thread blocks.
#pragma once

void AddPlatformCoreStateProbes();

// The handler a layer above keeps on `signal` for the rest of the process once it has put it there,
// nullptr for none: the video system's on the signals that ask a program to quit, from its start.
// Where there is one, it is the signal's disposition a test leaves as it found it, as the default is
// elsewhere, and the default in its place is a change. Told by that layer's probes.
using KeptSignalHandler = const void* (*)(int signal);
void KeepSignalHandlers(KeptSignalHandler kept);
