// The one design state of the program, and finding a control type by name.
#include "gui/design_state.h"

// Never destroyed: its types hold scripts, which must not be freed after the script language is gone
// at the program's end.
DesignState& CurrentDesign() {
  static auto* design = new DesignState;
  return *design;
}

ControlType* FindControlType(std::u16string_view name) {
  auto& types = CurrentDesign().control_types;
  auto it = types.find(std::u16string(name));
  return it == types.end() ? nullptr : it->second.get();
}
