// The frame: the order of its layers, and the waiting spinners.
#include "client/frame_drawing.h"

#include <string>

#include "client/banner_drawing.h"
#include "client/client_session.h"
#include "client/hint_labels.h"
#include "client/interface_access.h"
#include "client/match_screen.h"
#include "client/menu_drawing.h"
#include "client/window_updates.h"
#include "game/interface_numbers.h"
#include "game/match.h"
#include "game/scoring.h"
#include "gui/control.h"
#include "gui/control_drawing.h"
#include "gui/control_variables.h"
#include "gui/graphic.h"
#include "platform/core/clock.h"

namespace {

constexpr float kDepth = -200.0f;
constexpr float kSpinnerWidth = 36.0f;

// The spinner turns in steps of 45° every 100 ms, tilted towards the viewer.
void DrawSpinnerOn(int64_t window) {
  const int64_t x = ReadNumber(window, u"X"), y = ReadNumber(window, u"Y");
  const int64_t width = ReadNumber(window, u"Width"), height = ReadNumber(window, u"Height");
  SetGraphicSize(kSpinnerPicture, kSpinnerWidth, -1);
  const int64_t now = NowMilliseconds();
  const int64_t steps = now >= 0 ? now / 100 : (now - 99) / 100;
  SetGraphicRotation(kSpinnerPicture, static_cast<float>(45 * steps), -20, -40);
  DisplayGraphic(kSpinnerPicture, static_cast<float>(static_cast<double>(x) - static_cast<double>(width) / 2 + 20),
                 static_cast<float>(static_cast<double>(y) - static_cast<double>(height) / 2 - 2), kDepth);
}

}  // namespace

void DrawSpinners() {
  // The progress window spins only while it waits (its button cancels); with "ok" it only reports.
  if (!IsHidden(kProgressWindow) && GetControlVariable(kProgressButton, u"Text") == Tr(u"cancel"))
    DrawSpinnerOn(kProgressWindow);
  if (!IsHidden(kDecisionWaitWindow)) DrawSpinnerOn(kDecisionWaitWindow);
}

void DrawFrame() {
  DrawBackground();
  if (!IsHidden(kMainMenuWindow)) DrawMenuDecoration();
  DrawWindowTitle();
  const Match& match = CurrentMatch();
  if (match.id != 0) {
    DrawPlayerPanels();
    LiftHandCard();
    DrawMatchCards();
    DrawBonusBadges();
    DrawBanner();
    UpdateCountdowns();
  }
  CopySlidingWindowPositions();
  if (match.id != 0) {
    DrawTutorialLabels(Session().TutorialStep);
    // Drawn before the windows, so an open window covers it.
    DrawBonusHint();
  }
  DrawControls();
  DrawSpinners();
}
