// The table of client steps as far as they exist, and the dispatch of named control events.
#include "client/client_steps.h"

#include <array>

namespace {

ClientStepTable& StepTable() {
  static ClientStepTable table = DefaultClientSteps();
  return table;
}

std::array<ControlEventHandler, kControlCount> control_handlers{};

}  // namespace

ClientStepTable DefaultClientSteps() {
  ClientStepTable steps;
  return steps;
}

ClientStepTable& ClientSteps() { return StepTable(); }

ControlEventHandler* ControlEventHandlers() { return control_handlers.data(); }

void HandleControlEvent(int64_t control, const std::u16string& event_name) {
  if (control < 0 || control >= kControlCount) return;
  if (ControlEventHandler handler = control_handlers[static_cast<size_t>(control)]) handler(control, event_name);
}
