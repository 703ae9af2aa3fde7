// Applying events and states to controls, and forgetting a control that is being freed.
#pragma once

#include <cstdint>

struct Control;
struct StateSlot;

// Applies an event or a state: its design becomes the control's, the running effect is shown at its
// end, the new effect starts with its changes and sounds. Named events are queued for the application.
void FireControlEvent(Control& control, const StateSlot& event);

// Hidden = hidden; showing applies the Visible state again.
void SetControlHidden(int64_t number, int64_t hidden);

// Called by FreeControl for every control and item just before its record is freed: every reference
// the input state, the key bindings and the event queue keep to it must be cleared here.
void ForgetControlReferences(const Control& control);
