// The board's layout for a window size, the table stack lookup and the drawing of one card.
//
// Sections: metrics; BoardGeometry (draw pile, table stacks, players' piles, banner values);
// FindTableStack; UpdateCardVisual (card, play highlight, tutorial tip).
#include "game/board.h"

#include <cmath>

#include "gui/animated_value.h"
#include "gui/graphic.h"
#include "platform/core/clock.h"
#include "script/number_text.h"

namespace {

BoardMetrics current_metrics;

// ---- BoardGeometry helpers -----------------------------------------------------------------------

struct Layout {
  float s, g, w, h, a, b;  // scale, gap, card width and height, and the unrounded 60 s and 30 s
  float W, H;              // window width, board height
  float draw_x, draw_y;
};

void SetPile(CardPile& pile, float x, float y, int64_t width, int64_t height, int64_t capacity, int64_t spacing,
             int64_t row_step) {
  pile.x = x;
  pile.y = y;
  pile.width = width;
  pile.height = height;
  pile.capacity = capacity;
  pile.spacing = spacing;
  pile.row_step = row_step;
}

int64_t Round(float value) { return FloatToInteger(static_cast<double>(value)); }

// Table stacks stand in columns at W/2 ± 2w, ± 4w and ± 6w, the innermost first, each column with an
// upper and a lower stack.
void LayOutTableStacks(Match& match, const Layout& l) {
  match.table_stacks.clear();
  match.table_stacks.resize(kTableStackCount);
  float d = l.h - 2 * l.g;
  for (int64_t k = 1; k <= kTableStackCount; ++k) {
    float c = static_cast<float>((k - 1) / 4 + 1);
    int64_t within = (k - 1) % 4;
    float side = within < 2 ? -1.0f : 1.0f;
    float up = within % 2 == 0 ? -1.0f : 1.0f;
    CardPile& stack = match.table_stacks[static_cast<size_t>(k - 1)];
    SetPile(stack, l.draw_x - l.g + side * 2 * l.w * c, l.draw_y + up * d, Round(l.w + 2 * l.b), 0, 6, Round(l.b), 0);
    stack.three_stack_owner = -1;
  }
}

void LayOutPlayer(MatchPlayer& player, float q, const Layout& l) {
  int64_t w = static_cast<int64_t>(l.w);
  float hand_x = l.draw_x - 3 * l.w - l.g / 2;
  SetPile(player.hand, hand_x, kBoardTop + l.h + q * (l.H - 2 * l.h), 7 * w, static_cast<int64_t>(l.h), 10, w, 0);
  player.panel_x = hand_x - l.w / 2;
  player.panel_y = kBoardTop + 2 * l.h + q * (l.H - 4 * l.h);
  float soldiers_y = kBoardTop + 2 * l.g + l.h / 2 + q * (l.H - 4 * l.g - l.h - 2 * l.a);
  SetPile(player.soldiers, l.W - 6 * l.w + l.w / 2 - 2 * l.g, soldiers_y, 6 * w, Round(l.h + 2 * l.a), 9, w,
          Round(l.a));
  SetPile(player.heroes, l.w / 2 + 2 * l.g, soldiers_y, 3 * w, 0, 5, w, 0);
  SetPile(player.officers, player.heroes.x + static_cast<float>(player.heroes.width) + l.g, soldiers_y, 3 * w, 0, 9,
          w, 0);
  SetPile(player.kings, player.officers.x, player.officers.y + l.h + l.g, 3 * w, 0, 10, w, 0);
}

// The banner's animated values exist once per run; a later layout keeps them (and where they stand).
void CreateBannerValues(Match& match, const Layout& l) {
  AnnouncementBanner& banner = match.banner;
  if (FindAnimatedValue(banner.x)) return;
  auto create = [](EasingFunction easing, float value) {
    AnimatedValue* created = CreateAnimatedValue(-1, easing, value);
    return created ? created->number : kNoAnimatedValue;
  };
  banner.x = create(EaseSquare, l.W / 2);
  banner.y = create(EaseSquare, kBoardTop + l.H / 2);
  banner.intensity = create(EaseLateSquare, 0.0f);
  banner.scale = create(EaseSquare, 3.0f);
  for (int k = 0; k < kBannerSlots; ++k) {
    banner.slot_intensity[static_cast<size_t>(k)] = create(EaseSine, 0.0f);
    banner.slot_scale[static_cast<size_t>(k)] = create(EaseSine, 3.0f);
  }
}

}  // namespace

// ---- Metrics -------------------------------------------------------------------------------------

BoardMetrics ComputeBoardMetrics(int64_t window_width, int64_t window_height, float scale) {
  BoardMetrics m;
  m.window_width = window_width;
  m.window_height = window_height;
  m.scale = scale;
  m.gap = Round(12.0f * scale);
  m.card_width = Round(72.0f * scale);
  m.card_height = Round(108.0f * scale);
  return m;
}

const BoardMetrics& CurrentBoardMetrics() { return current_metrics; }

// ---- BoardGeometry -------------------------------------------------------------------------------

void BoardGeometry(int64_t window_width, int64_t window_height, float scale) {
  current_metrics = ComputeBoardMetrics(window_width, window_height, scale);
  const BoardMetrics& m = current_metrics;
  Match& match = CurrentMatch();
  match.board_top = kBoardTop;
  match.board_width = window_width;
  match.board_height = window_height - kBoardTop;

  Layout l;
  l.s = scale;
  l.g = static_cast<float>(m.gap);
  l.w = static_cast<float>(m.card_width);
  l.h = static_cast<float>(m.card_height);
  l.a = 60.0f * scale;
  l.b = 30.0f * scale;
  l.W = static_cast<float>(match.board_width);
  l.H = static_cast<float>(match.board_height);
  l.draw_x = l.W / 2 + l.g;
  l.draw_y = kBoardTop + l.H / 2;

  match.draw_pile.x = l.draw_x;
  match.draw_pile.y = l.draw_y;
  LayOutTableStacks(match, l);
  LayOutPlayer(match.players[0], 1.0f, l);
  LayOutPlayer(match.players[1], 0.0f, l);
  match.coins_per_point = 50.0f;
  match.players[0].profile = &OwnProfile();
  match.players[1].profile = &OpponentProfile();
  CreateBannerValues(match, l);
}

// ---- FindTableStack ------------------------------------------------------------------------------

CardPile* FindTableStack(Match& match, int64_t number, bool allow_empty) {
  CardPile* first_empty = nullptr;
  for (CardPile& stack : match.table_stacks) {
    if (stack.cards.empty()) {
      if (!first_empty) first_empty = &stack;
      continue;
    }
    const CardDefinition* bottom = stack.cards.front()->definition;
    if (bottom && bottom->Number == number) return &stack;
  }
  return allow_empty ? first_empty : nullptr;
}

// ---- UpdateCardVisual ----------------------------------------------------------------------------

namespace {

// The play highlight: while the local player chooses a hand card, the lifted card and every face-up
// card of its Number (not a joker's, and not for an extra card) light up.
bool IsHighlighted(const CardInstance& card) {
  const Match& match = CurrentMatch();
  const CardInstance* lifted = LiftedCard;
  if (match.state != MatchState::WaitForHandCard || match.current_player != 0 || !lifted) return false;
  if (&card == lifted) return true;
  const CardDefinition* mine = card.definition;
  const CardDefinition* theirs = lifted->definition;
  if (!mine || !theirs) return false;
  return mine->Number == theirs->Number && theirs->Number != 0 && !lifted->extra &&
         AnimatedValueNow(card.flip) == 0.0f;
}

// Between 193 and 255 with a period of about 1.26 s.
int64_t TipIntensity(int64_t now) {
  return FloatToInteger(224.0 + 31.0 * std::sin(static_cast<double>(now) / 200.0));
}

}  // namespace

void UpdateCardVisual(const CardInstance& card) {
  const BoardMetrics& m = CurrentBoardMetrics();
  float width = static_cast<float>(m.card_width + 2 * m.gap);
  float height = static_cast<float>(m.card_height + 2 * m.gap);
  float x = AnimatedValueNow(card.x);
  float y = AnimatedValueNow(card.y) + AnimatedValueNow(card.lift);
  int64_t picture = card.definition ? card.definition->Image : kNoCardPicture;

  SetGraphicColor(picture, -1, 0);
  SetGraphicSize(picture, width, height);
  SetGraphicRotation(picture, 0, AnimatedValueNow(card.flip), 0);
  DisplayGraphic(picture, x, y, kCardDepth);

  if (IsHighlighted(card)) {
    SetGraphicSize(kCardHighlightPicture, width, height);
    DisplayGraphic(kCardHighlightPicture, x, y, kCardDepth);
  }
  if (card.highlight) {
    SetGraphicColor(kTipPicture, TipIntensity(NowMilliseconds()) << 24 | 0xFFFFFF, 0);
    SetGraphicSize(kTipPicture, width, height);
    DisplayGraphic(kTipPicture, x, y, kCardDepth);
  }
}
