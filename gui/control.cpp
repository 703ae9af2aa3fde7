// Controls: the registry, the context stack and finding controls and items.
#include "gui/control.h"

#include <algorithm>

#include "gui/control_registry.h"

namespace {

Registry<Control>& Controls() { return ControlRegistry(); }

// Depth first: each control is checked, then its children's subtree, then its items' subtree,
// before its next sibling. The first match in that order wins, and a null container ends that
// branch.
Control* FindIn(const ControlContainer* container, int64_t number) {
  if (container == nullptr) return nullptr;
  for (Control* control : container->controls) {
    if (control->number == number) return control;
    if (Control* found = FindIn(control->children.get(), number)) return found;
    if (Control* found = FindIn(control->items.get(), number)) return found;
  }
  return nullptr;
}

// The control an item belongs to, or the one whose children hold a control; nullptr at the top.
const Control* Parent(const Control& control) {
  // For an item, the owner wins. A top-level control's container is the root, whose owner is null,
  // and the tooltip has no container, so both end an upward walk here.
  if (control.owner != nullptr) return control.owner;
  return control.container != nullptr ? control.container->owner : nullptr;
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
  // Refills an empty stack so the front() calls in this file always find a root.
  if (stack->containers.empty()) stack->containers.push_back(std::make_shared<ControlContainer>());
  return *stack;
}

ControlContainer& RootContainer() { return *CurrentContextStack().containers.front(); }

void ResetRootContainer() {
  ContextStack& stack = CurrentContextStack();
  // Clearing also drops every pushed context, so after a reset new controls go to the fresh root.
  stack.containers.clear();
  stack.containers.push_back(std::make_shared<ControlContainer>());
}

Control* GetControl(int64_t number) { return Controls().Find(number); }

bool PushContext(int64_t number, int64_t index) {
  Control* control = GetControl(number);
  if (control == nullptr) return false;
  std::shared_ptr<ControlContainer> target;
  // A negative or out-of-range index falls back to the control's own children. For example, with 3
  // items, index 5 uses the control's children. The unsigned cast comes only after the index >= 0
  // test.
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
  // The bottom element is the root; with only it left, nothing is popped.
  if (stack.containers.size() <= 1) return false;
  stack.containers.pop_back();
  return true;
}

Control* FindControlInList(int64_t number, const ControlContainer* container) {
  return FindIn(container ? container : &RootContainer(), number);
}

bool ControlDisabled(const Control& control) {
  // Walks the owner and parent chain upward; an explicit disabled flag on any ancestor makes the
  // control disabled.
  for (const Control* c = &control; c != nullptr; c = Parent(*c))
    if (c->disabled != 0) return true;
  return false;
}

bool ControlShown(const Control& control) {
  for (const Control* c = &control; c != nullptr; c = Parent(*c))
    if (c->hidden != 0) return false;
  return true;
}

bool ControlWithin(const Control& control, const Control& ancestor) {
  // Compares addresses, so only that exact record counts as the ancestor.
  for (const Control* c = &control; c != nullptr; c = Parent(*c))
    if (c == &ancestor) return true;
  return false;
}

size_t ControlCount() { return Controls().Count(); }

Control* GetItem(int64_t number, int64_t index) {
  Control* owner = GetControl(number);
  // Returns nullptr for a missing control, a control without items, or an index outside
  // 0..count-1.
  if (owner == nullptr || !owner->items || index < 0 || static_cast<uint64_t>(index) >= owner->items->controls.size())
    return nullptr;
  return owner->items->controls[static_cast<size_t>(index)];
}

int64_t ItemCount(int64_t number) {
  Control* owner = GetControl(number);
  return owner && owner->items ? static_cast<int64_t>(owner->items->controls.size()) : 0;
}

int64_t ItemIndexOf(const Control& control) {
  // A top-level control or child has no owner, so it gets -1. An item is found by a linear search
  // of its container for its own address.
  if (control.owner == nullptr || control.container == nullptr) return -1;
  const auto& list = control.container->controls;
  auto it = std::find(list.begin(), list.end(), &control);
  return it == list.end() ? -1 : static_cast<int64_t>(it - list.begin());
}
