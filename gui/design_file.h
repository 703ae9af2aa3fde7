// The design file: loading it (resources first, then control types and the tooltip), the global state a
// load builds, and freeing everything before the next load.
//
// LoadDesignFile: read the XML -> free the previous load (controls, then control types, then
// resources) -> start the sound service -> new root container -> "Pi" -> EventTypes, ContentTypes ->
// pass 1: every Resources element -> pass 2: every ControlType and the ToolTip -> done.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gui/design_state.h"

// Ours is tens of kilobytes; a larger file than this is no design and is reported as unreadable.
inline constexpr uint64_t kLargestDesignFile = uint64_t{64} << 20;

// Loads the design file at `path` (as the data names it: "\" or "/", a relative one under the program's
// folder, which is taken as it is; the design's resource files are found beside it).
// Every failure is reported through the design error report, which ends the program; gives 1, or 0
// after a report (only when a test has installed a recording report window).
int64_t LoadDesignFile(const std::string& path);

// The same for a design already read into memory; `path` names it in reports and its folder holds the
// resource files. For the fuzzer and measurements.
int64_t LoadDesignText(std::string_view text, const std::string& path);

// Frees everything a load built: every control (the tooltip too), every control type and every
// resource. LoadDesignFile does this first; tests and shutdown call it directly.
void FreeDesign();
