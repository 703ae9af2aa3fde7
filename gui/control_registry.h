// The registry every control and item lives in (for the control sources only; others use GetControl).
#pragma once

#include "gui/control.h"
#include "platform/core/registry.h"

Registry<Control>& ControlRegistry();
