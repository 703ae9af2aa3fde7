// Creating and freeing controls and items: a control's frame and containers, items' frames linked to
// their owner's, and freeing with everything below.
//
// CreateControl: type by name -> number check -> free the old control of that number -> new record
// in the registry -> append to the top container -> InitControl (frame, containers, Visible state).
// FreeControl: forget references -> children -> items -> out of its container -> out of the registry.
//
// Parameter texts are compiled against copies of the type's map and frame, so a text that declares a
// name changes no type: every control of a type keeps the same slots, and item links stay aligned.
#include "gui/control_lifecycle.h"

#include <algorithm>

#include "gui/control_events.h"
#include "gui/control_registry.h"
#include "gui/control_type.h"
#include "gui/design_state.h"
#include "script/evaluate.h"
#include "script/variables.h"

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

constexpr int64_t kParameterFlags = kCompileReserved | kCompileParentMapCopy | kCompileParentFrameCopy;

// A copy of the type's frame with the parameter text run into it from `first_slot`. A text that does
// not compile, or stops at a parameter of another type, leaves the type's values in place.
void ApplyParameters(const ControlType& type, VariableFrame& frame, std::u16string_view parameters, int64_t first_slot) {
  Script* compiled = CompileScript(-1, parameters, kParameterFlags, type.parameters->id);
  if (compiled == nullptr) return;
  RunScript(compiled, &frame, true, first_slot);
  FreeScript(compiled->id);
}

void GiveContainers(Control& control) {
  control.children.reset();
  control.items.reset();
  if (control.type->content_type == kContentControls) {
    control.children = std::make_shared<ControlContainer>();
    control.children->owner = &control;
  } else if (control.type->content_type == kContentItems && control.type->item_design) {
    control.items = std::make_shared<ControlContainer>();
    control.items->owner = &control;
  }
  control.inside_flags.assign(control.type->event_areas.size(), 0);
}

// Slots below the item design's first own slot name the owner's slots. An owner slot that is itself a
// link (the owner is an item) passes its target on, so no link ever names another link.
void LinkToOwner(VariableFrame& frame, VariableFrame& owner_frame, int64_t count) {
  for (int64_t i = 0; i < count; ++i) {
    VariableSlot* source = FrameSlot(&owner_frame, i);
    if (source == nullptr) break;
    if (source->link_frame != nullptr) SetLinkSlot(&frame, i, source->link_frame, source->value.integer);
    else SetLinkSlot(&frame, i, &owner_frame, i);
  }
}

}  // namespace

Control* InitControl(Control& control, ControlType& type, std::u16string_view parameters) {
  control.type = &type;
  control.frame = std::make_unique<VariableFrame>(*type.parameters->frame);
  ApplyParameters(type, *control.frame, parameters, 0);
  GiveContainers(control);
  FireControlEvent(control, type.visible);
  return &control;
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

int64_t AddItem(int64_t number, int64_t position, std::u16string_view parameters) {
  Control* owner = GetControl(number);
  if (owner == nullptr || !owner->items || !owner->type->item_design) return -1;
  ControlType& design = *owner->type->item_design;
  auto& list = owner->items->controls;
  size_t at = position >= 0 && static_cast<uint64_t>(position) < list.size() ? static_cast<size_t>(position) : list.size();

  auto record = std::make_unique<Control>();
  Control* item = record.get();
  item->number = ControlRegistry().Add(kNewNumber, std::move(record));
  item->owner = owner;
  item->type = &design;
  item->frame = std::make_unique<VariableFrame>(*design.parameters->frame);
  LinkToOwner(*item->frame, *owner->frame, design.first_own_slot);
  ApplyParameters(design, *item->frame, parameters, design.first_own_slot);
  GiveContainers(*item);
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), item);
  ++owner->items->changes;
  item->container = owner->items.get();
  FireControlEvent(*item, ControlDisabled(*owner) ? design.disable : design.visible);
  return static_cast<int64_t>(at);
}

void RemoveItem(int64_t number, int64_t index) {
  if (Control* item = GetItem(number, index)) FreeControl(item->number);
}
