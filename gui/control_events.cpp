// Control events: FireControlEvent, the queue of named events, key bindings and the state operations.
//
// FireControlEvent: design -> the running effect shown at its end (and ended when nothing replaces
// it) -> the new effect's changes and sounds, its start -> (named events) the queue.
// ForgetControlReferences: input state, key bindings, queue.
#include "gui/control_events.h"

#include <algorithm>
#include <vector>

#include "gui/control.h"
#include "gui/control_type.h"
#include "gui/input_state.h"
#include "platform/core/clock.h"
#include "platform/sound.h"
#include "script/evaluate.h"
#include "script/variables.h"

namespace {

struct EventQueue {
  std::vector<QueuedEvent> entries;
  size_t position = 0;  // the entry NextEvent gives next
  QueuedEvent current;  // what EventControl and EventName read
};

EventQueue& Queue() {
  static auto* queue = new EventQueue;
  return *queue;
}

void RemoveQueuedEventsOf(int64_t number) {
  EventQueue& queue = Queue();
  size_t kept = 0;
  size_t position = queue.position;
  for (size_t i = 0; i < queue.entries.size(); ++i) {
    if (queue.entries[i].source == number) {
      if (i < queue.position) --position;
      continue;
    }
    if (kept != i) queue.entries[kept] = std::move(queue.entries[i]);
    ++kept;
  }
  queue.entries.resize(kept);
  queue.position = position;
}

void ApplyDisabled(Control& control, int64_t disabled, bool explicit_call);

// Passes a disabling or enabling on to the children, then the items, as calls not of their own.
void PassDown(Control& control, int64_t disabled) {
  // Holding the containers keeps them alive whatever the state scripts do.
  std::shared_ptr<ControlContainer> children = control.children, items = control.items;
  for (const std::shared_ptr<ControlContainer>& container : {children, items}) {
    if (!container) continue;
    for (size_t i = 0; i < container->controls.size(); ++i) ApplyDisabled(*container->controls[i], disabled, false);
  }
}

void ApplyDisabled(Control& control, int64_t disabled, bool explicit_call) {
  if (disabled != 0) {
    if (control.disabled != 0) return;
    FireControlEvent(control, control.type->disable);
  } else {
    // A control disabled by a call of its own stays disabled when its parent is enabled.
    if (!explicit_call && control.disabled != 0) return;
    FireControlEvent(control, control.type->enable);
  }
  if (explicit_call) control.disabled = disabled;
  PassDown(control, disabled);
}

int64_t StateBits(const Control& control) {
  return (control.disabled != 0 ? 2 : 1) | (control.hidden != 0 ? 8 : 4);
}

}  // namespace

void SetControlTime(Control& control, float time) {
  if (VariableSlot* slot = FrameSlot(control.frame.get(), control.type->time_slot))
    if (slot->type == ValueType::Float) slot->value.real = time;
}

void FireControlEvent(Control& control, const StateSlot& event) {
  CurrentControlScope current(&control);
  VariableFrame* frame = control.frame.get();
  if (event.design != nullptr) control.design = event.design;
  if (control.effect != nullptr) {
    for (const EffectFunction& function : control.effect->functions) {
      SetControlTime(control, 1.0f);
      ExecuteScript(function.term, frame);
    }
    // Shown at its end, it ends there: running on would make the look jump back to where the
    // effect's clock stands.
    if (event.effect == nullptr) control.effect = nullptr;
  }
  if (event.effect != nullptr) {
    for (const EffectChange& change : event.effect->changes) ExecuteScript(change.term, frame);
    SoundService& sound = CurrentSoundService();
    for (const EffectSound& effect_sound : event.effect->sounds) {
      if (effect_sound.sound == 0) continue;
      int64_t volume = std::clamp<int64_t>(EvaluateInteger(effect_sound.volume, frame), 0, 100);
      sound.PlaySound(effect_sound.sound, kPlayOverlap, static_cast<int>(volume));
    }
    control.effect_start = NowMilliseconds();
    control.effect = event.effect;
  }
  if (!event.name.empty()) {
    const Control& source = control.owner != nullptr ? *control.owner : control;
    Queue().entries.push_back(QueuedEvent{source.number, event.name});
  }
}

void ForgetControlReferences(const Control& control) {
  InputState& input = CurrentInput();
  const Control* target = &control;
  if (input.Pressed.control == target) input.Pressed = PressedArea{};
  if (input.EditedControl == target) {
    input.EditedControl = nullptr;
    input.EditedSlot = 0;
  }
  if (input.CurrentControl == target) input.CurrentControl = nullptr;
  for (KeyBinding& binding : input.KeyBindings)
    if (binding.control == target) binding = KeyBinding{};
  // An item's events carry its owner's number; they go when the owner goes.
  if (control.owner == nullptr) RemoveQueuedEventsOf(control.number);
}

// ---- Queue ------------------------------------------------------------------------------------

void ClearEventQueue() {
  EventQueue& queue = Queue();
  queue.entries.clear();
  queue.position = 0;
  queue.current = QueuedEvent{};
}

int64_t RewindEventQueue() {
  EventQueue& queue = Queue();
  queue.position = 0;
  return static_cast<int64_t>(queue.entries.size());
}

const QueuedEvent* NextEvent() {
  EventQueue& queue = Queue();
  if (queue.position >= queue.entries.size()) return nullptr;
  queue.current = queue.entries[queue.position++];
  return &queue.current;
}

int64_t EventControl() { return Queue().current.source; }

std::u16string EventName() { return Queue().current.name; }

// ---- Key bindings -----------------------------------------------------------------------------

void BindKey(int64_t key, int64_t number, std::u16string_view name) {
  if (key < 0 || key >= kKeyBindingCount) return;
  Control* control = GetControl(number);
  if (control == nullptr) return;
  KeyBinding& binding = CurrentInput().KeyBindings[static_cast<size_t>(key)];
  const auto& areas = control->type->event_areas;
  for (size_t a = areas.size(); a-- > 0;)
    for (const ControlEvent& event : areas[a].events)
      if (event.name == name) binding = KeyBinding{control, &event};
}

// ---- States -----------------------------------------------------------------------------------

void SetControlHidden(int64_t number, int64_t hidden) {
  Control* control = GetControl(number);
  if (control == nullptr) return;
  control->hidden = hidden != 0 ? 1 : 0;
  if (control->hidden == 0) {
    FireControlEvent(*control, control->type->visible);
    return;
  }
  // The player can no longer see a text edited in this control or anywhere inside it: its editing
  // ends as the application ends it, or typing would change what goes out or is saved unseen.
  const Control* edited = CurrentInput().EditedControl;
  if (edited != nullptr && ControlWithin(*edited, *control)) SetActiveControl(-1);
}

void SetControlVisible(int64_t number, int64_t visible) { SetControlHidden(number, 1 - visible); }

void SetControlDisabled(int64_t number, int64_t disabled) {
  if (number == -1) {
    std::shared_ptr<ControlContainer> root = CurrentContextStack().containers.front();
    for (size_t i = 0; i < root->controls.size(); ++i) ApplyDisabled(*root->controls[i], disabled, true);
    return;
  }
  if (Control* control = GetControl(number)) ApplyDisabled(*control, disabled, true);
}

void SetControlEnabled(int64_t number, int64_t enabled) { SetControlDisabled(number, 1 - enabled); }

void SetItemDisabled(int64_t number, int64_t index, int64_t disabled) {
  Control* item = GetItem(number, index);
  if (item == nullptr) return;
  if (disabled != 0 && item->disabled == 0) FireControlEvent(*item, item->type->disable);
  else if (disabled == 0 && item->disabled != 0) FireControlEvent(*item, item->type->enable);
  item->disabled = disabled;
  PassDown(*item, disabled);
}

void EnableItem(int64_t number, int64_t index) { SetItemDisabled(number, index, 0); }

void SetActiveControl(int64_t number) {
  InputState& input = CurrentInput();
  if (number < 0) {
    if (Control* edited = input.EditedControl) {
      FireControlEvent(*edited, edited->type->visible);
      input.EditedControl = nullptr;
    }
    return;
  }
  Control* control = GetControl(number);
  if (control == nullptr) return;
  input.CurrentControl = control;
  FireControlEvent(*control, control->type->active);
}

int64_t ControlState(int64_t number) {
  Control* control = GetControl(number);
  return control ? StateBits(*control) : 0;
}

int64_t ItemState(int64_t number, int64_t index) {
  Control* item = GetItem(number, index);
  return item ? StateBits(*item) : 0;
}

void SetControlToolTip(int64_t number, std::u16string_view text) {
  if (Control* control = GetControl(number)) control->tooltip = std::u16string(text);
}
