// Background, main-menu decoration and title.
#include "client/menu_drawing.h"

#include <cmath>
#include <numbers>

#include "client/client_session.h"
#include "client/display.h"
#include "client/ui_scale.h"
#include "game/cards.h"
#include "game/match.h"
#include "game/random.h"
#include "gui/graphic.h"
#include "gui/text.h"
#include "gui/typeface.h"
#include "platform/surface.h"

namespace {

constexpr float kDepth = -200.0f;
constexpr int64_t kTitleTypeface = 0;

// The fan: thirteen cards tilted 5° apart, standing on an arc around a point below the board.
constexpr int kFanHalf = 6;
constexpr double kFanStepDegrees = 5.0;

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace

void DrawBackground() {
  CurrentSurface().Clear(kBackgroundColour);
  const ClientSession& session = Session();
  SetGraphicSize(kBackgroundPicture, static_cast<float>(session.Width), static_cast<float>(session.Height));
  DisplayGraphic(kBackgroundPicture, 0, 0, kDepth);
}

void DrawMenuDecoration() {
  const Match& match = CurrentMatch();
  const double s = CurrentUiScale().scale;
  const double W = static_cast<double>(match.board_width);
  const double H = static_cast<double>(match.board_height);
  const double Y = static_cast<double>(match.board_top);
  const double grow = s / 2 + 0.5;

  SetGraphicSize(kMenuLogoPicture, static_cast<float>(grow * 600), -1);
  DisplayGraphic(kMenuLogoPicture, static_cast<float>(0.65 * W), static_cast<float>(Y + 0.3 * H), kDepth);

  RandomSetSeed(1);
  const auto& definitions = GetCardTables().definitions;
  for (int i = -kFanHalf; i <= kFanHalf; ++i) {
    // The number is drawn whether or not the card exists, so every card keeps its place in the
    // sequence; short card data leaves gaps in the fan instead of failing.
    const int64_t index = static_cast<int64_t>(i + kFanHalf) * 3 + RandomUpTo(2);
    if (index >= static_cast<int64_t>(definitions.size())) continue;
    const int64_t picture = definitions[static_cast<size_t>(index)]->Image;
    const double angle = kFanStepDegrees * i;
    // A match's banner may have left the picture faded: the fan shows every card whole.
    SetGraphicColor(picture, -1, 0);
    SetGraphicRotation(picture, static_cast<float>(angle), 0, 0);
    SetGraphicSize(picture, static_cast<float>(grow * 120), -1);
    DisplayGraphic(picture, static_cast<float>(W * (0.65 + 0.3 * std::sin(Radians(angle)))),
                   static_cast<float>(Y + H * (1 - 0.3 * std::cos(Radians(angle)))), kDepth);
  }
}

void DrawWindowTitle() {
  SetTypefaceAlignment(kTitleTypeface, 0, 0.5f);
  DrawText(kTitleTypeface, 10, 14, kMainWindowTitle, 255, 0x000000, 0.5f, kOwnValue);
}
