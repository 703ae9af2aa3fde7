// Controls: the registry, the context stack, creation, freeing and finding.
//
// CreateControl: type by name -> number check -> free the old control of that number -> new record
// in the registry -> append to the top container -> InitControl (frame, containers, Visible state).
// FreeControl: forget references -> children -> items -> out of its container -> out of the registry.
#include "gui/control.h"

#include <algorithm>

#include "gui/control_events.h"
#include "gui/control_type.h"
#include "gui/design_file.h"
#include "gui/control_registry.h"

namespace {

Registry<Control>& Controls() { return ControlRegistry(); }

void Append(ControlContainer& container, Control* control) {
  container.controls.push_back(control);
  ++container.changes;
  control->container = &container;
}

void Detach(Control& control) {
  if (control.container == nullptr) return;
  auto& list = control.container->controls;
  auto it = std::find(list.begin(), list.end(), &control);
  if (it != list.end()) {
    list.erase(it);
    ++control.container->changes;
  }
  control.container = nullptr;
}

void FreeAll(ControlContainer* container);

void FreeRecord(Control* control) {
  ForgetControlReferences(*control);
  DesignState& design = CurrentDesign();
  if (design.tooltip_control == control) design.tooltip_control = nullptr;
  FreeAll(control->children.get());
  FreeAll(control->items.get());
  // A walk may still hold these containers: they stay, empty and ownerless.
  if (control->children) control->children->owner = nullptr;
  if (control->items) control->items->owner = nullptr;
  Detach(*control);
  Controls().Remove(control->number);
}

void FreeAll(ControlContainer* container) {
  if (container == nullptr) return;
  while (!container->controls.empty()) FreeRecord(container->controls.back());
}

Control* FindIn(const ControlContainer* container, int64_t number) {
  if (container == nullptr) return nullptr;
  for (Control* control : container->controls) {
    if (control->number == number) return control;
    if (Control* found = FindIn(control->children.get(), number)) return found;
    if (Control* found = FindIn(control->items.get(), number)) return found;
  }
  return nullptr;
}

}  // namespace

// Never destroyed: the records hold scripts, and the program's end must not free them after the
// script language is gone.
Registry<Control>& ControlRegistry() {
  static auto* controls = new Registry<Control>;
  return *controls;
}

ContextStack& CurrentContextStack() {
  static auto* stack = new ContextStack;
  if (stack->containers.empty()) stack->containers.push_back(std::make_shared<ControlContainer>());
  return *stack;
}

ControlContainer& RootContainer() { return *CurrentContextStack().containers.front(); }

void ResetRootContainer() {
  ContextStack& stack = CurrentContextStack();
  stack.containers.clear();
  stack.containers.push_back(std::make_shared<ControlContainer>());
}

Control* CreateControl(int64_t number, std::u16string_view type_name, std::u16string_view parameters) {
  ControlType* type = FindControlType(type_name);
  if (type == nullptr || !Registry<Control>::IsCreatableNumber(number)) return nullptr;
  // The old control goes first, with everything that refers to it.
  if (number != kNewNumber) FreeControl(number);
  auto record = std::make_unique<Control>();
  Control* control = record.get();
  control->number = Controls().Add(number, std::move(record));
  Append(*CurrentContextStack().containers.back(), control);
  return InitControl(*control, *type, parameters);
}

Control* CreateDetachedControl(ControlType& type, std::u16string_view parameters) {
  auto record = std::make_unique<Control>();
  Control* control = record.get();
  control->number = Controls().Add(kNewNumber, std::move(record));
  return InitControl(*control, type, parameters);
}

void FreeControl(int64_t number) {
  if (Control* control = GetControl(number)) FreeRecord(control);
}

void FreeChildControls(int64_t number) {
  if (number == -1) {
    FreeAll(&RootContainer());
    return;
  }
  if (Control* control = GetControl(number)) FreeAll(control->children.get());
}

void FreeItems(int64_t number) {
  if (Control* control = GetControl(number)) FreeAll(control->items.get());
}

Control* GetControl(int64_t number) { return Controls().Find(number); }

bool PushContext(int64_t number, int64_t index) {
  Control* control = GetControl(number);
  if (control == nullptr) return false;
  std::shared_ptr<ControlContainer> target;
  if (control->items && index >= 0 && static_cast<uint64_t>(index) < control->items->controls.size())
    target = control->items->controls[static_cast<size_t>(index)]->children;
  else
    target = control->children;
  if (!target) return false;
  CurrentContextStack().containers.push_back(std::move(target));
  return true;
}

bool PopContext() {
  ContextStack& stack = CurrentContextStack();
  if (stack.containers.size() <= 1) return false;
  stack.containers.pop_back();
  return true;
}

Control* FindControlInList(int64_t number, const ControlContainer* container) {
  return FindIn(container ? container : &RootContainer(), number);
}

bool ControlDisabled(const Control& control) {
  for (const Control* c = &control; c != nullptr;) {
    if (c->disabled != 0) return true;
    c = c->owner ? c->owner : (c->container ? c->container->owner : nullptr);
  }
  return false;
}

size_t ControlCount() { return Controls().Count(); }
