// Control and item variables by name, and the integer values the application keeps per control.
//
// Names are looked up in the type's own map only and never declared: a name the design does not give
// the type is neither stored (no frame grows, no other control shifts) nor read.
#include "gui/control_variables.h"

#include "gui/control.h"
#include "gui/control_type.h"
#include "script/variables.h"

void SetVariableOf(Control& control, std::u16string_view name, std::u16string_view text) {
  if (control.type == nullptr || control.frame == nullptr) return;
  Script* scope = control.type->parameters;
  if (FindVariableSlot(scope, name, ValueType::None, control.frame.get()) == nullptr) return;
  SetVariableText(scope, name, text, control.frame.get());
}

std::u16string VariableOf(Control& control, std::u16string_view name) {
  if (control.type == nullptr || control.frame == nullptr) return {};
  return VariableText(control.type->parameters, name, control.frame.get());
}

void SetControlVariable(int64_t number, std::u16string_view name, std::u16string_view text) {
  if (Control* control = GetControl(number)) SetVariableOf(*control, name, text);
}

std::u16string GetControlVariable(int64_t number, std::u16string_view name) {
  Control* control = GetControl(number);
  return control ? VariableOf(*control, name) : std::u16string();
}

void SetItemVariable(int64_t number, int64_t index, std::u16string_view name, std::u16string_view text) {
  if (Control* item = GetItem(number, index)) SetVariableOf(*item, name, text);
}

std::u16string GetItemVariable(int64_t number, int64_t index, std::u16string_view name) {
  Control* item = GetItem(number, index);
  return item ? VariableOf(*item, name) : std::u16string();
}

void SetGlobalVariable(std::u16string_view name, std::u16string_view text) { SetVariableText(nullptr, name, text); }

void SetControlValue(int64_t number, int64_t value) {
  if (Control* control = GetControl(number)) control->value = value;
}

int64_t GetControlValue(int64_t number) {
  Control* control = GetControl(number);
  return control ? control->value : 0;
}

void SetItemValue(int64_t number, int64_t index, int64_t value) {
  if (Control* item = GetItem(number, index)) item->value = value;
}

int64_t GetItemValue(int64_t number, int64_t index) {
  Control* item = GetItem(number, index);
  return item ? item->value : 0;
}
