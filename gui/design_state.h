// The state a design load builds: the event and content type names, the named control types, the
// tooltip's type and control, and what starting the sound service gave. Loading fills it
// (design_file.h); creating controls reads it, so it sits below both.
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

