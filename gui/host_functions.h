// The script functions bound to the interface: measuring texts in the design's typefaces, the size of
// the drawing surface, the drawing origin, the item count, the mouse, and starting, stopping and
// steering text editing. They act on the current control (the one whose scripts run).
#pragma once

#include <cstddef>

struct HostFunctions;

// Fills every interface-bound entry of the script library's registration.
void FillGuiHostFunctions(HostFunctions& host);

// SetCursor with a text and an x looks for the nearest place among this many first positions; a
// longer text's cursor lands at most here (the search measures every prefix).
inline constexpr size_t kMaxCursorSearchLength = 2048;
