// Sliding windows and countdown captions.
#include "client/window_updates.h"

#include <cstdint>

#include "client/interface_access.h"
#include "game/interface_numbers.h"
#include "gui/animated_value.h"
#include "gui/control.h"
#include "gui/control_variables.h"
#include "platform/core/clock.h"
#include "script/number_text.h"

namespace {

struct Countdown {
  int64_t window;
  int64_t button;
  const char16_t* key;
};
constexpr Countdown kCountdowns[] = {
    {kAttackWindow, kInstantVictoryButton, u"instant victory"},
    {kNinthOfficerWindow, kNinthOfficerNoButton, u"no"},
    {kCardChoiceWindow, kCardChoiceSecondButton, u"pick"},
    {kSmashWindow, kSmashHoldButton, u"hold"},
    {kDoubleChanceWindow, kDoubleChanceHideButton, u"hide"},
};

// Whole seconds, rounded down: the last second before the deadline shows 0, the first after it -1.
int64_t FloorDivide(int64_t a, int64_t b) {
  const int64_t quotient = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? quotient - 1 : quotient;
}

}  // namespace

void CopySlidingWindowPositions() {
  SetNumber(kMissionWindow, u"X", FloatToInteger(AnimatedValueNow(kMissionSlideValue)));
  SetNumber(kHintWindow, u"X", FloatToInteger(AnimatedValueNow(kHintSlideValue)));
  SetNumber(kJoinRequestWindow, u"Y", FloatToInteger(AnimatedValueNow(kJoinRequestSlideValue)));
}

void UpdateCountdowns() {
  const int64_t now = NowMilliseconds();
  for (const Countdown& countdown : kCountdowns) {
    if (IsHidden(countdown.window)) continue;
    const int64_t seconds = FloorDivide(GetControlValue(countdown.button) - now, 1000);
    // The caption is stored as it is shown (no script reads it), so it is the plain translation.
    std::u16string caption = Tr(countdown.key);
    if (seconds >= 0) caption += u" (" + IntegerAsText(seconds) + u")";
    SetText(countdown.button, u"Text", caption);
  }
}
