// The design file: loading it (resources first, then control types and the tooltip), the global state a
// load builds, and freeing everything before the next load.
//
// LoadDesignFile: read the XML -> free the previous load (controls, then control types, then
// resources) -> start the sound service -> new root container -> "Pi" -> EventTypes, ContentTypes ->
// pass 1: every Resources element -> pass 2: every ControlType and the ToolTip -> done.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "gui/control_type.h"

struct Control;

struct DesignState {
  std::map<std::u16string, int64_t> event_types;    // EventTypes: name -> EventTypeBit
  std::map<std::u16string, int64_t> content_types;  // ContentTypes: "Controls" 1, "Items" 2
  std::map<std::u16string, std::unique_ptr<ControlType>> control_types;
  std::unique_ptr<ControlType> tooltip_type;  // null when the design has no ToolTip
  // The tooltip control: numbered like every control but in no container; null without a ToolTip.
  Control* tooltip_control = nullptr;
  int64_t sound_started = 0;  // what starting the sound service gave on the last load
};

DesignState& CurrentDesign();

// The control type of that name, or nullptr.
ControlType* FindControlType(std::u16string_view name);

// Loads the design file at `path` (a file path; the design's resource files are found beside it).
// Every failure is reported through the design error report, which ends the program; gives 1, or 0
// after a report (only when a test has installed a recording report window).
int64_t LoadDesignFile(const std::string& path);

// The same for a design already read into memory; `path` names it in reports and its folder holds the
// resource files. For the fuzzer and measurements.
int64_t LoadDesignText(std::string_view text, const std::string& path);

// Frees everything a load built: every control (the tooltip too), every control type and every
// resource. LoadDesignFile does this first; tests and shutdown call it directly.
void FreeDesign();
