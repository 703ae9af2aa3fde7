// The match screen: panels, pile frames, badge rows, score boxes, the lifted hand card, cards and
// three-card stack marks.
//
// Sections: panel players; panels (texts, turn, pile frames, badges, score boxes); lifting; cards.
#include "client/match_screen.h"

#include <cmath>
#include <numbers>

#include "client/interface_access.h"
#include "client/ui_scale.h"
#include "game/board.h"
#include "gui/animated_value.h"
#include "gui/graphic.h"
#include "gui/input_state.h"
#include "gui/text.h"
#include "gui/typeface.h"
#include "platform/core/clock.h"
#include "script/number_text.h"
#include "support/text_helpers.h"

namespace {

// Every graphic this file displays, through PlaceGraphic or directly, goes to this one depth.
constexpr float kDepth = -200.0f;
// All panel texts share this typeface, so each drawing section sets its colour, size, transparency
// and alignment before drawing instead of relying on what the section before it left.
constexpr int64_t kPanelTypeface = 0;
constexpr int64_t kWhite = 0xFFFFFF;
constexpr int64_t kGrey = 0x808080;
constexpr int64_t kExperienceColour = 0xFFC040;
constexpr int64_t kCoinsColour = 0x00E0FF;
constexpr int64_t kScoreColour = 0x40C0FF;
constexpr int64_t kPendingScoreColour = 0xE0E0E0;
// Points at which a player may end the match.
constexpr int64_t kWinningPoints = 7;
// The match id of the offline tutorial.
constexpr int64_t kTutorialMatchId = -1;

// A picture colour: white with this alpha.
int64_t WhiteWithAlpha(int64_t alpha) { return alpha << 24 | 0xFFFFFF; }

// The sizes every part of the screen is measured in.
struct Sizes {
  // Copied from the current UI scale: s is its scale, fs its font scale, cw and ch the card width
  // and height, g the gap.
  float s, fs, cw, ch, g;
};
// Read again on every drawing or lifting call, so the sizes follow the current UI scale; the
// integer card sizes and gap become floats once here.
Sizes CurrentSizes() {
  const UiScale& ui = CurrentUiScale();
  return {ui.scale, ui.font_scale, static_cast<float>(ui.card_width), static_cast<float>(ui.card_height),
          static_cast<float>(ui.gap)};
}

// The size is set before each display because one graphic is placed many times with different
// sizes, such as the pile frame.
void PlaceGraphic(int64_t graphic, float width, float height, float x, float y) {
  SetGraphicSize(graphic, width, height);
  DisplayGraphic(graphic, x, y, kDepth);
}

void Text(float x, float y, std::u16string_view text, int64_t colour, float size) {
  DrawText(kPanelTypeface, x, y, text, 255, colour, size, kOwnValue);
}

}  // namespace

// ---- Panel players ------------------------------------------------------------------------------

PanelPlayer PanelPlayerOf(const Match& match, int64_t player) {
  // player & 1 keeps the index inside the two seats, so 2 reads seat 0 and 3 reads seat 1.
  const MatchPlayer& record = match.players[static_cast<size_t>(player & 1)];
  if (match.id != kTutorialMatchId) return {record.kind, record.profile};
  // A static default profile outlives the call, so the pointer handed back stays valid after the
  // return.
  static const PlayerProfile tutorial_opponent;
  // In the tutorial, seat 0 is always the local profile as a human; every other value gets the
  // computer with the empty profile.
  if (player == 0) return {kPlayerHuman, &OwnProfile()};
  return {kPlayerComputer, &tutorial_opponent};
}

// ---- Panels --------------------------------------------------------------------------------------

namespace {

void DrawPanelTexts(const PanelPlayer& who, float px, float rx, float py, const Sizes& z) {
  // Nothing is written for a missing profile or for a kind that is neither human nor computer.
  if (!who.profile || (who.kind != kPlayerHuman && who.kind != kPlayerComputer)) return;
  const PlayerProfile& profile = *who.profile;
  const float size = z.fs * 0.45f;
  Text(px, py + 0.15f * z.ch, profile.name, kWhite, z.fs * 0.6f);
  if (who.kind == kPlayerHuman) {
    Text(px, py + 0.35f * z.ch, u"(" + Tr(u"level") + u" " + IntegerAsText(PlayerLevel(profile.experience)) + u")",
         kGrey, size);
    Text(px, py + 0.65f * z.ch, Tr(u"experience"), kExperienceColour, size);
    Text(px, py + 0.85f * z.ch, Tr(u"coins"), kCoinsColour, size);
    // The values are anchored at rx, the panel's inner right edge, opposite the labels at px.
    SetTypefaceAlignment(kPanelTypeface, 1, 0.5f);
    Text(rx, py + 0.65f * z.ch, FormatThousands(profile.experience, u""), kExperienceColour, size);
    Text(rx, py + 0.85f * z.ch, FormatThousands(profile.coins, u""), kCoinsColour, size);
    return;
  }
  // A computer player shows no level or experience, and its coins only when they are not zero.
  Text(px, py + 0.35f * z.ch, u"(" + Tr(u"artificial intelligence") + u")", kGrey, size);
  if (profile.coins != 0) {
    Text(px, py + 0.85f * z.ch, Tr(u"coins"), kCoinsColour, size);
    SetTypefaceAlignment(kPanelTypeface, 1, 0.5f);
    Text(rx, py + 0.85f * z.ch, FormatThousands(profile.coins, u""), kCoinsColour, size);
  }
}

// The light around the panel of the player to move, and the seconds left: each second's number starts
// large and opaque and shrinks and fades until the next one.
void DrawTurn(const MatchPlayer& player, float rx, float py, const Sizes& z) {
  const Match& match = CurrentMatch();
  // Seconds left until the deadline; after the deadline this goes negative.
  const double t = static_cast<double>(match.turn_deadline - NowMilliseconds()) / 1000.0;
  // Alpha is 192 minus 63 times sin(2πt), one cycle per second between 129 and 255: at t = 2.25 it
  // is 129, at t = 2.75 it is 255.
  SetGraphicColor(kTurnFrame, WhiteWithAlpha(static_cast<int64_t>(std::trunc(-std::sin(2 * std::numbers::pi * t) * 63 + 192))), 0);
  // The frame spans the hero pile's width plus 6 pixels on each side, starting at the pile's left
  // edge, since heroes.x is a card centre.
  PlaceGraphic(kTurnFrame, static_cast<float>(player.heroes.width) + 12, z.ch + 12, player.heroes.x - z.cw / 2 - 6, py - 6);
  SetTypefaceAlignment(kPanelTypeface, 1, 0.5f);
  // f is the fraction of the second raised to the fifth power: just under 4 seconds it is near 1
  // and a large 3 shows; at t = 3.5 it is about 0.03. Once t is negative, fmod is negative, f is
  // negative and nothing is drawn.
  const double f = std::pow(std::fmod(t, 1.0), 5);
  if (f > 0)
    DrawText(kPanelTypeface, rx, py + 15, IntegerAsText(static_cast<int64_t>(std::trunc(t))),
             FloatToInteger(255 * f), kCoinsColour, static_cast<float>(0.3 * f + 0.5), kOwnValue);
}

void DrawPileFrames(const MatchPlayer& player, const Sizes& z) {
  SetTypefaceColor(kPanelTypeface, kWhite);
  SetTypefaceSize(kPanelTypeface, z.fs * 0.75f, 1);
  SetTypefaceTransparency(kPanelTypeface, 48);
  SetTypefaceAlignment(kPanelTypeface, 1, 1);
  // The label is anchored at the frame's right and bottom edge, with a trailing space keeping it
  // off the border.
  auto label = [](float x, float y, std::u16string_view key) {
    DrawText(kPanelTypeface, x, y, Tr(key) + u" ", -65535, -65535, kOwnValue, kOwnValue);
  };
  const struct {
    const CardPile& pile;
    const char16_t* key;
  } rows[] = {{player.heroes, u"heroes"}, {player.officers, u"officers"}, {player.kings, u"kings"}};
  for (const auto& row : rows) {
    const CardPile& pile = row.pile;
    const float width = static_cast<float>(pile.width);
    // The frame reaches 4 pixels beyond the pile on each side; pile.x and pile.y are card centres.
    PlaceGraphic(kPileFrame, width + 8, z.ch + 8, pile.x - z.cw / 2 - 4, pile.y - z.ch / 2 - 4);
    label(pile.x - z.cw / 2 + width, pile.y + z.ch / 2, row.key);
  }
  const struct {
    const CardPile& pile;
    const char16_t* key;
  } tall[] = {{player.soldiers, u"soldiers"}, {player.hand, u"hand"}};
  for (const auto& row : tall) {
    const CardPile& pile = row.pile;
    const float width = static_cast<float>(pile.width), height = static_cast<float>(pile.height);
    PlaceGraphic(kPileFrame, width + 8, height + 8, pile.x - z.cw / 2 - 4, pile.y - z.ch / 2 - 4);
    label(pile.x - z.cw / 2 + width, pile.y + height - z.ch / 2, row.key);
  }
}

// The eight set badges: faint when the set is lost to the player (nobody can complete it, or the
// opponent has), full when the player completed it, pulsing when the player almost has it.
void DrawBadgeRow(const Match& match, int64_t p, const Sizes& z) {
  // p must be 0 or 1; the other seat is the opponent.
  const MatchPlayer& player = match.players[static_cast<size_t>(p)];
  const MatchPlayer& opponent = match.players[static_cast<size_t>(1 - p)];
  const float back = 35 * z.s + 24;
  SetGraphicSize(kBadgeBackground, back, back);
  const int64_t now = NowMilliseconds();
  for (int k = 0; k < kSetBadges; ++k) {
    const ComboFlags bit = ComboFlags{1} << k;
    const int64_t badge = kFirstSetBadge + k;
    int64_t colour = WhiteWithAlpha(0x40);
    // The lost case is tested first, so a set the opponent completed looks lost even when this
    // player also has its flag.
    if ((match.lost_sets | opponent.combo_flags) & bit)
      colour = 0x20000000;
    else if (player.combo_flags & bit)
      colour = WhiteWithAlpha(0xFF);
    else if (player.almost_flags & bit)
      colour = WhiteWithAlpha(FloatToInteger(std::sin(static_cast<double>(now) * 0.01) * 85 + 160));
    SetGraphicSize(badge, 32 * z.s, 32 * z.s);
    SetGraphicColor(badge, colour, 0);
    // Badges sit 50 scaled units apart, starting at the panel position.
    const float x = player.panel_x + static_cast<float>(k) * 50 * z.s;
    DisplayGraphic(kBadgeBackground, x, player.panel_y, kDepth);
    DisplayGraphic(badge, x, player.panel_y, kDepth);
  }
}

// The points out of seven needed (or, past them, the points earned) and the multiplier beside them.
void DrawScoreBoxes(const MatchPlayer& player, const Sizes& z) {
  SetTypefaceColor(kPanelTypeface, kScoreColour);
  SetTypefaceSize(kPanelTypeface, 0.6f * z.s, 1);
  SetTypefaceTransparency(kPanelTypeface, 255);
  SetTypefaceAlignment(kPanelTypeface, 0.5f, 0.5f);
  const float ax = player.panel_x, ay = player.panel_y;
  // The points box sits 410 scaled units right of the panel position, the multiplier box 485.
  const float points_x = ax + 400 * z.s + 10 * z.s, multiplier_x = ax + 450 * z.s + 35 * z.s;
  // The background graphic is also used by the badge row, which sets only its size, so its colour
  // is set to opaque white here.
  SetGraphicColor(kBadgeBackground, WhiteWithAlpha(0xFF), 0);
  PlaceGraphic(kBadgeBackground, 55 * z.s + 24, 35 * z.s + 24, points_x, ay);
  PlaceGraphic(kBadgeBackground, 65 * z.s + 24, 35 * z.s + 24, multiplier_x, ay);
  // Below seven points the box shows progress, so 5 reads "5/7"; at seven or more it shows the
  // points earned, so 9 reads "+ 9".
  const bool pending = player.points < kWinningPoints;
  auto text = [](float x, float y, std::u16string_view shown, int64_t colour) {
    DrawText(kPanelTypeface, x, y, shown, -65535, colour, kOwnValue, kOwnValue);
  };
  if (pending)
    text(points_x, ay, IntegerAsText(player.points) + u"/7", kPendingScoreColour);
  else
    text(points_x, ay, u"+ " + IntegerAsText(player.points), kScoreColour);
  // A multiplier of 1 or less is not shown; it takes the pending colour while the points are still
  // short.
  if (player.multiplier > 1)
    text(multiplier_x, ay, u"× " + IntegerAsText(player.multiplier), pending ? kPendingScoreColour : kScoreColour);
}

}  // namespace

void DrawPlayerPanels() {
  const Match& match = CurrentMatch();
  const Sizes z = CurrentSizes();
  for (int64_t p = 0; p < 2; ++p) {
    const MatchPlayer& player = match.players[static_cast<size_t>(p)];
    const PanelPlayer who = PanelPlayerOf(match, p);
    // The sections of the previous player changed the shared typeface, so it is reset for each
    // player.
    SetTypefaceColor(kPanelTypeface, kWhite);
    SetTypefaceSize(kPanelTypeface, z.fs * 0.45f, 1);
    SetTypefaceTransparency(kPanelTypeface, 255);
    SetTypefaceAlignment(kPanelTypeface, 0, 0.5f);
    // The panel's left edge is the hero pile's left edge; its top is the top of the kings row.
    const float left = player.heroes.x - z.cw / 2;
    const float py = player.kings.y - z.ch / 2;
    const float frame_width = static_cast<float>(player.heroes.width) + 8;
    // PlaceGraphic has already displayed the frame once.
    PlaceGraphic(kPileFrame, frame_width, z.ch + 8, left - 4, py - 4);
    // A seated player's panel is framed twice, so it stands out from an empty seat's.
    if (who.kind != kPlayerNotSet) DisplayGraphic(kPileFrame, left - 4, py - 4, kDepth);
    const float px = left + 5, rx = left + static_cast<float>(player.heroes.width) - 5;
    DrawPanelTexts(who, px, rx, py, z);
    // The turn light and countdown show only while that player is asked for a hand card.
    if (match.current_player == p && match.state == MatchState::WaitForHandCard) DrawTurn(player, rx, py, z);
    DrawPileFrames(player, z);
    DrawBadgeRow(match, p, z);
    DrawScoreBoxes(player, z);
  }
}

// ---- Lifting -------------------------------------------------------------------------------------

namespace {

void Sink(CardInstance* card) {
  // A null card is ignored, so both lifted-card pointers can be passed without checks.
  if (card) AnimateValue(card->lift, 0, kLiftSeconds, nullptr, 0);
}

// Whether the mouse lies strictly inside the card's rectangle (bounds rounded to whole pixels).
bool UnderMouse(const CardInstance& card, const Sizes& z) {
  const InputState& input = CurrentInput();
  // The animated position is used, so a moving card is tested where it is shown.
  const double x = AnimatedValueNow(card.x), y = AnimatedValueNow(card.y);
  // The comparisons are strict, so a cursor on a rounded border pixel lifts nothing.
  const int64_t left = FloatToInteger(x - z.cw / 2), right = FloatToInteger(x + z.cw / 2);
  const int64_t top = FloatToInteger(y - z.ch / 2), bottom = FloatToInteger(y + z.ch / 2);
  return input.CursorX > left && input.CursorX < right && input.CursorY > top && input.CursorY < bottom;
}

}  // namespace

void LiftHandCard() {
  Match& match = CurrentMatch();
  if (match.current_player != 0 || match.state != MatchState::WaitForHandCard) {
    // Outside the local player's turn nothing stays up: neither the card lifted last nor the one
    // before it, which a quick move between two cards can leave lifted.
    Sink(PreviousLiftedCard);
    Sink(LiftedCard);
    return;
  }
  const Sizes z = CurrentSizes();
  PreviousLiftedCard = LiftedCard;
  LiftedCard = nullptr;
  for (CardInstance* card : match.players[0].hand.cards)
    if (card->stays == 0 && UnderMouse(*card, z)) LiftedCard = card;
  // When the same card, or no card, is still under the mouse, no animation is restarted.
  if (LiftedCard == PreviousLiftedCard) return;
  if (LiftedCard) AnimateValue(LiftedCard->lift, kLiftHeight, kLiftSeconds, nullptr, 0);
  Sink(PreviousLiftedCard);
}

// ---- Cards ---------------------------------------------------------------------------------------

void DrawMatchCards() {
  const Match& match = CurrentMatch();
  const Sizes z = CurrentSizes();
  // Unplayed cards are updated before the stack marks, and played cards after them.
  for (const CardInstance* card : match.cards)
    if (card->played == 0) UpdateCardVisual(*card);
  const double now = static_cast<double>(NowMilliseconds());
  // Glow alpha is 128 plus 127 times sin(πt/500), a one-second cycle between 1 and 255.
  const int64_t glow = WhiteWithAlpha(FloatToInteger(std::sin(now / 500 * std::numbers::pi) * 127 + 128));
  for (const CardPile& stack : match.table_stacks) {
    // Only stacks holding exactly three table cards get the frame and glow.
    if (CountCards(stack, kCountTableCards, -1) != 3) continue;
    // The mark reaches one gap beyond the stack on every side.
    const float width = static_cast<float>(stack.width) + 2 * z.g, height = z.ch + 2 * z.g;
    // The mark is centred on the stack's spread: with stack.x 500, card width 100 and stack width
    // 300, x is 500 − 50 + 150 = 600.
    const float x = stack.x - z.cw / 2 + static_cast<float>(stack.width) / 2;
    PlaceGraphic(kThreeStackFrame, width, height, x, stack.y);
    SetGraphicColor(kThreeStackGlow, glow, 0);
    PlaceGraphic(kThreeStackGlow, width, height, x, stack.y);
  }
  for (const CardInstance* card : match.cards)
    if (card->played != 0) UpdateCardVisual(*card);
}
