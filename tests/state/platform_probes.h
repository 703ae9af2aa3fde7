// Probes of the window and drawing layer: the installed surface, sound service and report window, and
// the main window; with the probes below them.
#pragma once

void AddPlatformStateProbes();
