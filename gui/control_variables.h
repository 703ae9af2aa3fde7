// Control and item variables by name, and the integer values the application keeps per control.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct Control;

// ---- Variables and values -----------------------------------------------------------------------
// A name the control's type does not declare is neither set nor read ("").
void SetControlVariable(int64_t number, std::u16string_view name, std::u16string_view text);
std::u16string GetControlVariable(int64_t number, std::u16string_view name);
void SetItemVariable(int64_t number, int64_t index, std::u16string_view name, std::u16string_view text);
std::u16string GetItemVariable(int64_t number, int64_t index, std::u16string_view name);
// The global scope, declaring the name when needed.
void SetGlobalVariable(std::u16string_view name, std::u16string_view text);
void SetControlValue(int64_t number, int64_t value);
int64_t GetControlValue(int64_t number);
void SetItemValue(int64_t number, int64_t index, int64_t value);
int64_t GetItemValue(int64_t number, int64_t index);

// The same on a record (for the dispatch, the drawing and the host functions).
void SetVariableOf(Control& control, std::u16string_view name, std::u16string_view text);
std::u16string VariableOf(Control& control, std::u16string_view name);
