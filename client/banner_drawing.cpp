// The announcement banner with its card rows.
//
// Call flow: DrawBanner -> (fade out when due) -> death kiss frame -> banner pictures and text ->
// BannerCards (which cards the banner's value names) -> one card picture per slot of its row.
#include "client/banner_drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "client/interface_access.h"
#include "client/lobby.h"
#include "client/match_screen.h"
#include "client/ui_scale.h"
#include "game/card_movement.h"
#include "game/cards.h"
#include "game/match.h"
#include "gui/animated_value.h"
#include "gui/graphic.h"
#include "gui/text.h"
#include "gui/typeface.h"
#include "platform/core/clock.h"
#include "script/number_text.h"

namespace {

constexpr float kDepth = -200.0f;

int64_t WhiteWithAlpha(int64_t alpha) { return alpha << 24 | 0xFFFFFF; }

// A row of card pictures under the banner: the slots it fills in order and where each stands, in
// unscaled pixels from the banner's centre.
struct CardRow {
  std::vector<int> slots;
  std::vector<double> offsets;
};

CardRow RowFor(int64_t value) {
  switch (value) {
    case kComboRedKings:
    case kComboGreenKings:
    case kComboBlueKings:
    case kComboGoldenOfficers:
      return {{0, 3, 6}, {-150, 0, 150}};
    case kComboFiveHeroes:
      return {{0, 2, 4, 6, 8}, {-200, -100, 0, 100, 200}};
    case kComboOfficerPower:
      return {{0, 1, 2, 3, 4, 5, 6, 7, 8}, {-200, -150, -100, -50, 0, 50, 100, 150, 200}};
    case kComboFourCardVictory:
      return {{0, 1, 2, 3}, {-1.5 * 75, -0.5 * 75, 0.5 * 75, 1.5 * 75}};
    case kBannerDoubleChanceCards:
      return {{0, 1, 2}, {-125, 0, 125}};
    default:
      return {};
  }
}

// The cards the banner's value names, in the order their slots take them.
std::vector<const CardDefinition*> BannerCards(int64_t value, int64_t slot_value) {
  std::vector<const CardDefinition*> cards;
  const CardTables& tables = GetCardTables();
  switch (value) {
    case kComboRedKings:
    case kComboGreenKings:
    case kComboBlueKings:
    case kComboGoldenOfficers:
      for (const auto& definition : tables.definitions)
        if (definition->Set & value) cards.push_back(definition.get());
      break;
    case kComboFiveHeroes:
    case kComboOfficerPower: {
      const int64_t type = value == kComboFiveHeroes ? kTypeHero : kTypeOfficer;
      for (const auto& definition : tables.definitions)
        if (definition->Type == type) cards.push_back(definition.get());
      break;
    }
    case kComboFourCardVictory:
      // Every copy: a Number with two copies of one card shows that card twice.
      for (size_t id = 1; id < tables.deck.size(); ++id)
        if (tables.deck[id]->Number == slot_value) cards.push_back(tables.deck[id]);
      break;
    case kBannerDoubleChanceCards:
      for (int k = 0; k < 3; ++k) cards.push_back(DeckDefinition((slot_value >> (8 * k)) & 0xFF));
      break;
    default:
      break;
  }
  return cards;
}

void DrawBannerCards(const AnnouncementBanner& banner, float bx, float y, double s, double card_width) {
  const CardRow row = RowFor(banner.value);
  const std::vector<const CardDefinition*> cards = BannerCards(banner.value, banner.slot_value);
  // A set with more cards than its row has slots shows the first ones: a slot holds one card.
  const size_t shown = std::min(cards.size(), row.slots.size());
  for (size_t n = 0; n < shown; ++n) {
    const size_t slot = static_cast<size_t>(row.slots[n]);
    const double scale = AnimatedValueNow(banner.slot_scale[slot]);
    const int64_t picture = cards[n]->Image;
    SetGraphicColor(picture, WhiteWithAlpha(FloatToInteger(AnimatedValueNow(banner.slot_intensity[slot]))), 0);
    SetGraphicSize(picture, static_cast<float>(card_width * 1.5 * scale), -1);
    SetGraphicRotation(picture, 0, 0, 0);
    DisplayGraphic(picture, static_cast<float>(bx + row.offsets[n] * s * scale), y, kDepth);
  }
}

}  // namespace

void DrawBanner() {
  const Match& match = CurrentMatch();
  const AnnouncementBanner& banner = match.banner;
  if (banner.end_time != 0 && banner.end_time < NowMilliseconds()) ResetSlotTweens();

  const UiScale& ui = CurrentUiScale();
  const double s = ui.scale;
  const double cw = static_cast<double>(ui.card_width), ch = static_cast<double>(ui.card_height);
  const double g = static_cast<double>(ui.gap);
  const double W = static_cast<double>(match.board_width), H = static_cast<double>(match.board_height);
  const float bx = AnimatedValueNow(banner.x), by = AnimatedValueNow(banner.y);
  const double bi = AnimatedValueNow(banner.intensity), bs = AnimatedValueNow(banner.scale);
  const int64_t alpha = static_cast<int64_t>(std::trunc(bi));

  if (banner.text == Tr(u"death kiss")) {
    // The frame of a table stack, grown with the banner (which grows to 0.75 over a stack).
    const double stack_width = static_cast<double>(FloatToInteger(cw + 60 * s));
    SetGraphicSize(kThreeStackFrame, static_cast<float>((stack_width + 2 * g) * bs / 0.75),
                   static_cast<float>((ch + 2 * g) * bs / 0.75));
    SetGraphicColor(kThreeStackFrame, WhiteWithAlpha(alpha), 0);
    DisplayGraphic(kThreeStackFrame, bx, static_cast<float>(by + ch / 2), kDepth);
    SetGraphicColor(kThreeStackFrame, WhiteWithAlpha(0xFF), 0);
  }

  SetTypefaceAlignment(kBannerTypeface, 0.5f, 0.5f);
  SetTypefaceSize(kBannerTypeface, static_cast<float>(bs * 0.6 * s), 1);
  SetTypefaceColor(kBannerTypeface, -1);
  const double th = RoundToMultiple(MeasureTextHeight(kBannerTypeface, banner.text, kOwnValue), 2);
  SetGraphicSize(kBannerPicture, static_cast<float>(W * 0.5 * bs), static_cast<float>(th * bs + 64));
  SetGraphicSize(kBannerBackPicture, static_cast<float>(W * 0.75 * bs),
                 static_cast<float>(RoundToMultiple(static_cast<float>(1.5 * ch), 2) * bs + 128));
  SetGraphicColor(kBannerPicture, WhiteWithAlpha(alpha), 0);
  SetGraphicColor(kBannerBackPicture, WhiteWithAlpha(alpha), 0);

  if (banner.value == 0) {
    DisplayGraphic(kBannerPicture, bx, by, kDepth);
    DrawText(kBannerTypeface, bx, by, banner.text, alpha, -65535, kOwnValue, kOwnValue);
    return;
  }
  const float text_y = static_cast<float>(by - 0.13 * H), cards_y = static_cast<float>(by + 0.05 * H);
  DisplayGraphic(kBannerPicture, bx, text_y, kDepth);
  DisplayGraphic(kBannerBackPicture, bx, cards_y, kDepth);
  DrawText(kBannerTypeface, bx, text_y, banner.text, alpha, -65535, kOwnValue, kOwnValue);
  DrawBannerCards(banner, bx, cards_y, s, cw + 2 * g);
}
