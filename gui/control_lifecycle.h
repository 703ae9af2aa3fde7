// Creating and freeing controls and items: a control's frame (a copy of its type's frame with the
// parameter text run into it), its containers, the Visible state it starts in, items linked to their
// owner's frame, and freeing a control with everything below it.
#pragma once

#include <cstdint>
#include <string_view>

#include "gui/control.h"

// ---- Creation and freeing -----------------------------------------------------------------------
// Creates a control of the named type under `number` (0..65535, or -1 for a new handle) at the end of
// the top container, with `parameters` passed to its type's parameters. A control already under that
// number is freed first. Gives nullptr for an unknown type name or another number.
Control* CreateControl(int64_t number, std::u16string_view type_name, std::u16string_view parameters);
// Gives the record its type, frame, containers and inside flags, and applies the Visible state.
Control* InitControl(Control& control, ControlType& type, std::u16string_view parameters);
// A control under a new handle in no container (the tooltip): drawn and freed only by its keeper.
Control* CreateDetachedControl(ControlType& type, std::u16string_view parameters);
// Frees the control with its children and items, its frame and its number, and removes it from its
// container. Every reference other parts keep to it is cleared first (ForgetControlReferences).
void FreeControl(int64_t number);
// Frees every child of the control; -1: every top-level control.
void FreeChildControls(int64_t number);
void FreeItems(int64_t number);

// ---- Items --------------------------------------------------------------------------------------
// Adds an item before the item at `position` (-1 or no such item: at the end); gives its index, or -1
// when the control does not exist or has no item list.
int64_t AddItem(int64_t number, int64_t position, std::u16string_view parameters);
void RemoveItem(int64_t number, int64_t index);
