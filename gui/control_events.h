// Control events: applying events and states to controls, the queue of named events the application
// reads after each input pass, key bindings, and the state operations (hide, show, disable, enable,
// activate) that fire the control type's four state slots.
//
// The queue keeps copies (the firing control's number and the event's name), never the control or
// the event, and a freed control's entries leave the queue: the application may free and rebuild the
// whole interface while it handles the events of one pass.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct Control;
struct StateSlot;

// One named event of the last pass: the number of the control that fired it (the owner's when an
// item fired) and the event's name.
struct QueuedEvent {
  int64_t source = 0;
  std::u16string name;
};

// Applies an event or a state: its design becomes the control's; the running effect is shown at its
// end (and ends, unless the event brings an effect that takes its place); the new effect runs its
// changes, plays its sounds and starts. A named event is queued for the application. The control's
// scripts run with it as the current control.
void FireControlEvent(Control& control, const StateSlot& event);

// Sets the control's "Time" variable (the running effect's progress, 0..1).
void SetControlTime(Control& control, float time);

// Called by FreeControl for every control and item just before its record is freed: clears the edited
// control, the pressed area, the current control, key bindings and queued events that name it.
void ForgetControlReferences(const Control& control);

// ---- The queue of named events -----------------------------------------------------------------
// Empties the queue (at the start of every input pass).
void ClearEventQueue();
// Makes the next NextEvent start at the first entry; gives the number of entries.
int64_t RewindEventQueue();
// The next queued event, which becomes the current one; nullptr when none is left.
const QueuedEvent* NextEvent();
// The current event's control number and name (0 and "" before the first NextEvent of a pass).
int64_t EventControl();
std::u16string EventName();

// ---- Key bindings ------------------------------------------------------------------------------
// Binds key 0..255 to the control's event named `name`: of several, the last one found walking the
// event areas from the last to the first. No such event (or control) leaves the binding as it was.
void BindKey(int64_t key, int64_t number, std::u16string_view name);

// ---- States ------------------------------------------------------------------------------------
// Hidden = hidden; showing applies the Visible state again (also when already shown). Hiding the
// edited control, or a control it sits in, ends the editing as SetActiveControl(-1) does.
void SetControlHidden(int64_t number, int64_t hidden);
void SetControlVisible(int64_t number, int64_t visible);
// -1: every top-level control. Disabling applies the Disable state and passes down to children and
// items; enabling applies Enable, and passes down only into controls not disabled by a call of
// their own.
void SetControlDisabled(int64_t number, int64_t disabled);
void SetControlEnabled(int64_t number, int64_t enabled);
void SetItemDisabled(int64_t number, int64_t index, int64_t disabled);
void EnableItem(int64_t number, int64_t index);
// A control number makes that control current and applies its Active state; a negative number ends
// text editing and applies the edited control's Visible state.
void SetActiveControl(int64_t number);
// 1 enabled or 2 disabled, plus 4 shown or 8 hidden; 0 for no control (or item).
int64_t ControlState(int64_t number);
int64_t ItemState(int64_t number, int64_t index);
void SetControlToolTip(int64_t number, std::u16string_view text);
