// Applying events and states to a control.
//
// FireControlEvent: design -> the running effect shown at its end -> the new effect's changes and
// sounds -> (named events) the queue.
#include "gui/control_events.h"

#include <algorithm>

#include "gui/control.h"
#include "gui/control_type.h"
#include "platform/core/clock.h"
#include "platform/sound.h"
#include "script/evaluate.h"
#include "script/variables.h"

namespace {

void SetTime(Control& control, float time) {
  if (VariableSlot* slot = FrameSlot(control.frame.get(), control.type->time_slot))
    if (slot->type == ValueType::Float) slot->value.real = time;
}

}  // namespace

void FireControlEvent(Control& control, const StateSlot& event) {
  if (event.design != nullptr) control.design = event.design;
  if (control.effect != nullptr) {
    for (const EffectFunction& function : control.effect->functions) {
      SetTime(control, 1.0f);
      ExecuteScript(function.term, control.frame.get());
    }
  }
  if (event.effect != nullptr) {
    for (const EffectChange& change : event.effect->changes) ExecuteScript(change.term, control.frame.get());
    SoundService& sound = CurrentSoundService();
    for (const EffectSound& effect_sound : event.effect->sounds) {
      if (effect_sound.sound == 0) continue;
      int64_t volume = std::clamp<int64_t>(EvaluateInteger(effect_sound.volume, control.frame.get()), 0, 100);
      sound.PlaySound(effect_sound.sound, kPlayOverlap, static_cast<int>(volume));
    }
    control.effect_start = NowMilliseconds();
    control.effect = event.effect;
  }
}

void SetControlHidden(int64_t number, int64_t hidden) {
  Control* control = GetControl(number);
  if (control == nullptr) return;
  control->hidden = hidden;
  if (hidden == 0) FireControlEvent(*control, control->type->visible);
}

void ForgetControlReferences(const Control&) {}
