#include "tests/state/gui_probes.h"

#include <cstdio>
#include <string>

#include "gui/animated_value.h"
#include "gui/control.h"
#include "gui/design_state.h"
#include "gui/graphic.h"
#include "gui/input_services.h"
#include "gui/typeface.h"
#include "tests/state/platform_probes.h"
#include "tests/state/script_probes.h"
#include "tests/state/state_check.h"

namespace {

// Each value with where it moves and when: a value left moving is drawn by whoever comes next.
std::string AnimatedValues() {
  std::string text;
  char one[160];
  for (const AnimatedValue& value : LiveAnimatedValues()) {
    std::snprintf(one, sizeof one, "%lld: %g to %g from %lld to %lld; ", static_cast<long long>(value.number),
                  static_cast<double>(value.from), static_cast<double>(value.to),
                  static_cast<long long>(value.start), static_cast<long long>(value.end));
    text += one;
  }
  return text;
}

// The control types and the tooltip a design made. (The event and content type names are not: every
// load fills them with the same names, and they stay after the first.)
std::string LoadedDesign() {
  const DesignState& design = CurrentDesign();
  return std::to_string(design.control_types.size()) + " control types, tooltip " +
         (design.tooltip_control ? "made" : "none");
}

}  // namespace

void AddGuiStateProbes() {
  AddPlatformStateProbes();
  AddScriptStateProbes();
  AddStateProbe("controls", [] { return std::to_string(ControlCount()); });
  AddStateProbe("graphics", [] { return std::to_string(GraphicCount()); });
  AddStateProbe("typefaces", [] { return std::to_string(TypefaceCount()); });
  AddStateProbe("animated values", AnimatedValues);
  AddStateProbe("the design", LoadedDesign);
  AddStateProbe("the input services", [] { return TableText(CurrentGuiInputServices()); });
}
