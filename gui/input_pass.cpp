// The input pass over the window events, and the edited text.
#include "gui/input_pass.h"

#include "gui/control.h"
#include "gui/control_events.h"
#include "gui/control_type.h"
#include "gui/input_dispatch.h"
#include "gui/input_services.h"
#include "gui/input_state.h"
#include "gui/text_editing.h"
#include "platform/core/clock.h"
#include "script/variables.h"

namespace {

bool CarriesPosition(WindowEventKind kind) {
  switch (kind) {
    case kWindowMouseMove:
    case kWindowLeftDown:
    case kWindowLeftUp:
    case kWindowLeftDoubleClick:
    case kWindowRightUp:
      return true;
    default:
      return false;
  }
}

void ReadCursor(const WindowEvent& event, InputState& input) {
  int x = -1, y = -1;
  // A mouse event says where it happened; for the others the mouse is asked where it is now.
  if (CarriesPosition(event.kind)) {
    x = event.x;
    y = event.y;
  } else if (auto position = CurrentGuiInputServices().mouse_position) {
    position(x, y);
  }
  input.CursorX = x;
  input.CursorY = y;
}

// The edited text, for a keystroke to change: only while its control is shown. Hiding ends editing,
// but a script may have started it in a control already hidden (made active inside a hidden window);
// that editing ends here, its Visible state applied, and the keystroke goes nowhere.
VariableSlot* ShownEditedTextSlot() {
  const Control* edited = CurrentInput().EditedControl;
  if (edited != nullptr && !ControlShown(*edited)) SetActiveControl(-1);
  return EditedTextSlot();
}

std::u16string Clipboard() {
  auto clipboard = CurrentGuiInputServices().clipboard_text;
  return clipboard ? clipboard() : std::u16string();
}

void PressKey(const WindowEvent& event, InputState& input) {
  if (event.key >= 0 && event.key < kKeyBindingCount) {
    const KeyBinding binding = input.KeyBindings[static_cast<size_t>(event.key)];
    // A bound key fires whatever the state of editing, and still edits afterwards.
    if (binding.control != nullptr && binding.event != nullptr) FireControlEvent(*binding.control, *binding.event);
  }
  // Looked up after the bound event, whose effect may have ended or moved the editing.
  if (VariableSlot* edited = ShownEditedTextSlot())
    EditWithKey(edited->text, input.TextCursor, event.key, event.control, Clipboard);
}

}  // namespace

int64_t StringVariableSlot(const Control& control, std::u16string_view name) {
  if (control.type == nullptr || control.type->parameters == nullptr) return -1;
  const Script& scope = *control.type->parameters;
  std::u16string key(name);
  for (const VariableMap* map : {scope.variables.get(), scope.link_map.get()}) {
    if (map == nullptr) continue;
    auto it = map->find(key);
    if (it == map->end()) continue;
    return it->second.type == ValueType::String ? it->second.slot : -1;
  }
  return -1;
}

VariableSlot* EditedTextSlot() {
  const InputState& input = CurrentInput();
  if (input.EditedControl == nullptr) return nullptr;
  VariableSlot* slot = FrameSlot(input.EditedControl->frame.get(), input.EditedSlot);
  if (slot != nullptr && slot->link_frame != nullptr) slot = FrameSlot(slot->link_frame, slot->value.integer);
  return slot != nullptr && slot->type == ValueType::String ? slot : nullptr;
}

int64_t HandleWindowEvent(const WindowEvent& event) {
  InputState& input = CurrentInput();
  const int64_t now = NowMilliseconds();
  // Emptied before anything can fire, so an event bound to a key reaches the application.
  ClearEventQueue();
  input.InputFlags = 0;
  ReadCursor(event, input);

  switch (event.kind) {
    case kWindowMouseMove:
      input.InputFlags |= kInputMouseMove;
      input.HoverStart = now;
      break;
    case kWindowWheel:
      input.InputFlags |= kInputMouseWheel;
      input.WheelSteps = event.wheel_steps;
      break;
    case kWindowLeftDown:
      input.InputFlags |= kInputMouseDown;
      input.RepeatDue = now + kPushRepeatDelayMs;
      break;
    case kWindowLeftUp:
      input.InputFlags |= kInputMouseUp;
      input.RepeatDue = 0;
      break;
    case kWindowLeftDoubleClick:
      input.InputFlags |= kInputMouseDown | kInputMouseDoubleClick;
      break;
    case kWindowCharacter:
      if (VariableSlot* edited = ShownEditedTextSlot()) TypeCharacter(edited->text, input.TextCursor, event.character);
      break;
    case kWindowKeyDown:
      PressKey(event, input);
      break;
    default:
      break;
  }

  // A held button repeats after the delay, then at every interval, on the passes after those times.
  if (input.RepeatDue != 0 && now - input.RepeatDue > 0) {
    input.InputFlags = kInputMousePushed;
    input.RepeatDue += kPushRepeatIntervalMs;
  }

  input.EditedReached = false;
  DispatchControlInput(nullptr, 0, 0, 0, 0);
  // A field the walk did not come to is not drawn (a panel's page left for another, a condition that
  // no longer holds): its editing ends, as hiding it would end it, before a later keystroke could
  // change it unseen.
  if (input.EditedControl != nullptr && !input.EditedReached) SetActiveControl(-1);

  if (input.InputFlags & kInputMouseUp) input.Pressed = PressedArea{};
  return RewindEventQueue();
}

bool TakeNextControlEvent(int64_t& control, std::u16string& name) {
  const QueuedEvent* next = NextEvent();
  if (next == nullptr) return false;
  control = next->source;
  name = next->name;
  return true;
}
