// Controls and items: the records of live instances of control types in control trees, numbered by
// the registry rule, the context stack that says where new controls go, and finding a control or an
// item. Creating and freeing them is control_lifecycle.h; their variables and values by name,
// control_variables.h; events and states, control_events.h.
//
// Ownership: every control and item is owned by the control registry (a slot 0..65535, or a handle
// for -1 and for every item); a container lists its controls in drawing order and owns none of them.
// Containers are shared, so a walk that holds one stays valid while a reaction frees its owner (the
// container is then emptied); `changes` tells such a walk that the list moved under it.
//
// Frames: a control always has a frame (a copy of its type's frame, with the parameters applied when
// its parameter text runs). An item's first slots link to its owner's slots; an owner outlives its
// items (freeing frees children and items first), and names are never declared into a type's map
// after creation, so a link always names a live slot of the right variable.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "script/script.h"

struct ControlType;
struct Design;
struct Effect;
struct Control;

struct ControlContainer {
  std::vector<Control*> controls;  // drawing order: first drawn first
  int64_t changes = 0;             // counts every insertion and removal
  Control* owner = nullptr;        // the control whose children or items these are; null for the root
};

struct Control {
  ControlContainer* container = nullptr;         // the list holding it; null for the tooltip
  std::shared_ptr<ControlContainer> children;    // content kind Controls
  std::shared_ptr<ControlContainer> items;       // content kind Items
  Control* owner = nullptr;                      // items only
  int64_t number = 0;                            // registry number (a handle above 65535 for -1 and items)
  ControlType* type = nullptr;                   // for an item: its owner type's item design
  std::unique_ptr<VariableFrame> frame;          // never null once initialised
  const Design* design = nullptr;                // shown now; none before the first state
  const Effect* effect = nullptr;                // running now, or none
  std::vector<int64_t> inside_flags;             // one per event area of the type
  int64_t effect_start = 0;                      // clock milliseconds
  int64_t disabled = 0;                          // set by an explicit call
  int64_t hidden = 0;
  int64_t value = 0;                             // free for the application
  std::u16string tooltip;
};

// A stack of containers; its top receives new controls. The bottom is the root container (the
// top-level controls), which is never popped.
struct ContextStack {
  std::vector<std::shared_ptr<ControlContainer>> containers;
};

ContextStack& CurrentContextStack();
// The root container; created empty on first use and replaced by every design load.
ControlContainer& RootContainer();
// Makes a new empty root container the only element of the context stack. The old root's controls
// must already be freed.
void ResetRootContainer();

// Makes a child container of the control the target of CreateControl: the children of item `index`
// when the control has items and that item exists (nothing when the item has no children), else the
// control's own children when it has any. Whether something was pushed.
bool PushContext(int64_t number, int64_t index);
// Returns to the previous target; the root container stays. Whether something was popped.
bool PopContext();

// ---- Finding controls and items -----------------------------------------------------------------
// The control or item with that number, or nullptr.
Control* GetControl(int64_t number);
// The control with that number in `container` (nullptr: the root), searched depth first through
// children and items; nullptr when it is not there.
Control* FindControlInList(int64_t number, const ControlContainer* container);
// Item `index` of the control, or nullptr.
Control* GetItem(int64_t number, int64_t index);
int64_t ItemCount(int64_t number);
// The item's index in its owner's list, -1 for a control that is no item.
int64_t ItemIndexOf(const Control& control);
// Whether the control or one of its ancestors (owners and parents) was disabled by an explicit call.
bool ControlDisabled(const Control& control);
// Whether neither the control nor any of its ancestors (owners and parents) is hidden.
bool ControlShown(const Control& control);
// Whether `control` is `ancestor` itself or sits inside it, through parents and owners.
bool ControlWithin(const Control& control, const Control& ancestor);

// Counts for tests: controls and items alive in the registry.
size_t ControlCount();
