// The input pass: one per window event, and one more when none is pending, so hovering and a held
// button advance at least once a frame. It turns the event into the input state, fires the events
// bound to keys, edits the text of the edited control while that control is shown (editing left on
// one that is not ends instead), runs the control dispatch, and leaves the named events it fired in
// the queue for the application.
//
// Call flow: HandleWindowEvent { clear the queue -> flags, cursor -> by event: mouse bits, wheel,
// repeat time | typed character -> edited text | key -> bound event, then editing keys -> held-button
// repeat -> DispatchControlInput(root) -> editing ends on a field the walk did not reach -> release
// clears the pressed area -> rewind the queue }.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/window.h"

struct Control;
struct VariableSlot;

// One input pass; gives the number of named events queued, the queue rewound to its first entry.
int64_t HandleWindowEvent(const WindowEvent& event);

// For the main loop: takes the next queued event's control number and name; false when none is left.
bool TakeNextControlEvent(int64_t& control, std::u16string& name);

// Text editing works on the edited control's String variable itself, so its scripts see every change.
// The slot index of the control's String variable `name` (its own, or one linked to its owner's), or
// -1 when it has none of that name and type.
int64_t StringVariableSlot(const Control& control, std::u16string_view name);
// The slot holding the edited text (a linked slot resolved to its target), or nullptr when no
// control is edited.
VariableSlot* EditedTextSlot();
