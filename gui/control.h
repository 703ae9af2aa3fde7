// Controls and items: live instances of control types in control trees, numbered by the registry rule,
// the context stack that says where new controls go, items linked to their owner, and the variables
// and values the application reads and writes by name.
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
// The control or item with that number, or nullptr.
Control* GetControl(int64_t number);
// Makes a child container of the control the target of CreateControl: the children of item `index`
// when the control has items and that item exists (nothing when the item has no children), else the
// control's own children when it has any. Whether something was pushed.
bool PushContext(int64_t number, int64_t index);
// Returns to the previous target; the root container stays. Whether something was popped.
bool PopContext();
// The control with that number in `container` (nullptr: the root), searched depth first through
// children and items; nullptr when it is not there.
Control* FindControlInList(int64_t number, const ControlContainer* container);

// ---- Items --------------------------------------------------------------------------------------
// Adds an item before the item at `position` (-1 or no such item: at the end); gives its index, or -1
// when the control does not exist or has no item list.
int64_t AddItem(int64_t number, int64_t position, std::u16string_view parameters);
void RemoveItem(int64_t number, int64_t index);
int64_t ItemCount(int64_t number);
// Item `index` of the control, or nullptr.
Control* GetItem(int64_t number, int64_t index);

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
// The item's index in its owner's list, -1 for a control that is no item.
int64_t ItemIndexOf(const Control& control);
// Whether the control or one of its ancestors (owners and parents) was disabled by an explicit call.
bool ControlDisabled(const Control& control);

// Counts for tests: controls and items alive in the registry.
size_t ControlCount();
