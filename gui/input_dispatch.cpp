// The control dispatch over the control trees.
//
// Per control c of a container, from the last (drawn on top) to the first:
//   hidden -> skip | c current, relative mouse -> effect advance -> "Item" = index -> Condition ->
//   ContentCondition: children (taken flag carried), items (taken flag not taken over) ->
//   disabled -> skip areas | per used area: rectangle, inside -> each event: Condition, rule, fire ->
//   tooltip, taken flag, inside flag.
#include "gui/input_dispatch.h"

#include <memory>

#include "gui/control.h"
#include "gui/control_events.h"
#include "gui/control_type.h"
#include "gui/control_variables.h"
#include "gui/design_file.h"
#include "gui/input_state.h"
#include "platform/core/clock.h"
#include "script/evaluate.h"
#include "script/number_text.h"
#include "script/variables.h"

namespace {

void MakeCurrent(Control& control, int64_t origin_x, int64_t origin_y) {
  InputState& input = CurrentInput();
  input.CurrentControl = &control;
  input.RelativeMouseX = static_cast<int64_t>(uint64_t(input.CursorX) - uint64_t(origin_x));
  input.RelativeMouseY = static_cast<int64_t>(uint64_t(input.CursorY) - uint64_t(origin_y));
}

// Whether an event of `type` fires, by the rules of the event types.
bool RuleHolds(int64_t type, int64_t flags, bool taken, bool inside, bool was_inside, bool pressed, bool any_pressed) {
  switch (type) {
    case kMouseMove: return !taken && inside && (flags & kInputMouseMove);
    case kMouseWheel: return !taken && inside && (flags & kInputMouseWheel);
    case kMouseEnter: return !taken && inside && !was_inside && !any_pressed;
    case kMouseLeave:
      return (!inside && was_inside && !any_pressed) || ((flags & kInputMouseUp) && pressed && !inside);
    case kMouseDown:
      return (!taken && inside && (flags & kInputMouseDown)) || (!taken && inside && pressed && !was_inside);
    case kMouseUp: return (!taken && inside && (flags & kInputMouseUp)) || (!inside && pressed && was_inside);
    case kMouseClick: return !taken && inside && (flags & kInputMouseUp) && pressed;
    case kMouseDoubleClick: return !taken && inside && (flags & kInputMouseDoubleClick) && pressed;
    case kMousePushed: return !taken && inside && (flags & kInputMousePushed) && pressed;
    case kMousePulled: return (flags & kInputMouseMove) && pressed;
    default: return false;
  }
}

// The tooltip control, when the design defines a tooltip.
Control* Tooltip() {
  DesignState& design = CurrentDesign();
  return design.tooltip_type != nullptr ? design.tooltip_control : nullptr;
}

void ShowTooltip(const Control& over) {
  Control* tooltip = Tooltip();
  if (tooltip == nullptr) return;
  const InputState& input = CurrentInput();
  SetVariableOf(*tooltip, u"X", IntegerAsText(input.CursorX));
  SetVariableOf(*tooltip, u"Y", IntegerAsText(input.CursorY));
  SetVariableOf(*tooltip, u"Text", over.tooltip);
  SetControlVisible(tooltip->number, 1);
}

void HideTooltip() {
  if (Control* tooltip = Tooltip()) SetControlHidden(tooltip->number, 1);
}

// The event areas of one control; gives the taken flag.
bool DispatchAreas(Control& c, int64_t ox, int64_t oy, bool taken, int64_t now) {
  InputState& input = CurrentInput();
  const ControlType& type = *c.type;
  VariableFrame* frame = c.frame.get();
  for (size_t i = 0; i < type.event_areas.size() && i < c.inside_flags.size(); ++i) {
    const EventArea& area = type.event_areas[i];
    if (area.used == 0) continue;
    const int64_t x = AddOffset(ox, EvaluateInteger(area.x, frame));
    const int64_t y = AddOffset(oy, EvaluateInteger(area.y, frame));
    const int64_t w = EvaluateInteger(area.width, frame);
    const int64_t h = EvaluateInteger(area.height, frame);
    const bool inside = InsideSpan(input.CursorX, x, w) && InsideSpan(input.CursorY, y, h);
    const bool was_inside = c.inside_flags[i] != 0;
    for (const ControlEvent& event : area.events) {
      if (event.condition != nullptr && EvaluateInteger(event.condition, frame) == 0) continue;
      // Read for every event: a MouseDown earlier in the list presses this area for the ones after it.
      const bool pressed = input.Pressed.control == &c && input.Pressed.area == static_cast<int64_t>(i);
      const bool any_pressed = input.Pressed.control != nullptr;
      if (!RuleHolds(event.type, input.InputFlags, taken, inside, was_inside, pressed, any_pressed)) continue;
      if (event.type == kMouseDown) input.Pressed = PressedArea{&c, static_cast<int64_t>(i)};
      FireControlEvent(c, event);
    }
    if (inside) {
      if (now - input.HoverStart > kTooltipDelayMs && !c.tooltip.empty()) ShowTooltip(c);
      taken = true;
    }
    if (inside && !was_inside) {
      c.inside_flags[i] = 1;
    } else if (!inside && was_inside) {
      c.inside_flags[i] = 0;
      HideTooltip();
    }
  }
  return taken;
}

}  // namespace

void AdvanceControlEffect(Control& control, int64_t now) {
  const Effect* effect = control.effect;
  if (effect == nullptr) return;
  bool finished = true;
  const int64_t elapsed = now - control.effect_start;
  for (const EffectFunction& function : effect->functions) {
    float time = 1.0f;
    if (function.length > elapsed) {
      time = static_cast<float>(elapsed) / static_cast<float>(function.length);
      finished = false;
    }
    SetControlTime(control, time);
    ExecuteScript(function.term, control.frame.get());
  }
  if (finished) control.effect = nullptr;
}

int64_t DispatchControlInput(ControlContainer* container, int64_t ox, int64_t oy, int64_t disabled_above,
                             int64_t taken) {
  if (container == nullptr) container = &RootContainer();
  const int64_t now = NowMilliseconds();
  bool is_taken = taken != 0;
  for (size_t k = container->controls.size(); k-- > 0;) {
    if (k >= container->controls.size()) continue;
    Control& c = *container->controls[k];
    if (c.hidden != 0) continue;
    const ControlType& type = *c.type;
    VariableFrame* frame = c.frame.get();
    // Every script of c, its conditions and content offsets included, sees c as the current control.
    MakeCurrent(c, ox, oy);
    AdvanceControlEffect(c, now);
    if (type.is_item_design)
      if (VariableSlot* item = FrameSlot(frame, type.item_slot); item && item->type == ValueType::Integer)
        item->value.integer = static_cast<int64_t>(k);
    if (!TypeConditionHolds(type, frame)) continue;
    // Past every condition above it and its own: c is drawn, and the player can see a text edited in it.
    if (&c == CurrentInput().EditedControl) CurrentInput().EditedReached = true;

    if (type.content_condition == nullptr || EvaluateInteger(type.content_condition, frame) == 1) {
      const int64_t cx = AddOffset(ox, EvaluateInteger(type.content_x, frame));
      const int64_t cy = AddOffset(oy, EvaluateInteger(type.content_y, frame));
      const int64_t below = c.disabled != 0 ? c.disabled : disabled_above;
      // Held here, so the walk below keeps its lists whatever happens to c.
      std::shared_ptr<ControlContainer> children = c.children, items = c.items;
      if (children) is_taken = DispatchControlInput(children.get(), cx, cy, below, is_taken) != 0;
      // Items never keep their owner's own areas from reacting (a wheel over a row scrolls the list).
      if (items) DispatchControlInput(items.get(), cx, cy, below, is_taken);
      if (k >= container->controls.size() || container->controls[k] != &c) continue;
      MakeCurrent(c, ox, oy);
    }
    if (c.disabled != 0 || disabled_above != 0) continue;
    is_taken = DispatchAreas(c, ox, oy, is_taken, now);
  }
  return is_taken ? 1 : 0;
}
