// Points, multipliers and the bonus badges.
#include "game/scoring.h"

#include <algorithm>
#include <string>

#include "game/board.h"
#include "game/saturating.h"
#include "gui/graphic.h"
#include "gui/text.h"
#include "gui/typeface.h"
#include "script/number_text.h"

namespace {

// 2 to the power of `exponent`, held below the 64-bit limit for counts no real match reaches.
int64_t PowerOfTwo(int64_t exponent) { return int64_t{1} << std::clamp<int64_t>(exponent, 0, 62); }

// Card count and valence total of a pile, as the point rules and the pile counters read them.
int64_t CountAll(const CardPile& pile) { return CountCards(pile, kCountAll, -1); }
int64_t ValenceSum(const CardPile& pile) { return CountCards(pile, kSumValence, -1); }

bool Has(const MatchPlayer& player, ComboFlags bit) { return (player.combo_flags & bit) != 0; }

// The mission's multiplier; a factor below 1 (such as a mission that never had one) never lowers the
// score.
int64_t MissionMultiplier(float factor, bool complete) {
  float m = complete ? 1.0f : 0.0f;
  int64_t multiplier = FloatToInteger(static_cast<double>((factor - 1.0f) * m + 1.0f));
  return std::max<int64_t>(multiplier, 1);
}

// Rebuilds the player's points and multiplier from scratch on each call, keeping the last total in
// previous_points; it reads only the opponent's piles and attacks, never the opponent's score.
void ScorePlayer(const Match& match, MatchPlayer& p, const MatchPlayer& o, int64_t end) {
  p.previous_points = p.points;

  std::array<int64_t, 7>& points = p.points_by_source;
  points[kPointsFourCardVictory] = Has(p, kComboFourCardVictory) ? 4 : 0;
  int64_t soldiers = ValenceSum(p.soldiers);
  // Soldiers count from a valence of 10: a valence of 10 gives 1 point, 15 gives 6.
  points[kPointsSoldiers] = soldiers >= 10 ? soldiers - 9 : 0;
  int64_t kings = CountAll(p.kings);
  // Each king set adds 3 (a set bit counts as 1), and kings count from the fifth: two sets and 6
  // kings give 6 + 2 = 8.
  points[kPointsKings] = 3 * (Has(p, kComboRedKings) + Has(p, kComboGreenKings) + Has(p, kComboBlueKings)) +
                         (kings >= 5 ? kings - 4 : 0);
  int64_t officers = CountAll(p.officers);
  points[kPointsOfficers] = (Has(p, kComboGoldenOfficers) ? 5 : 0) + (officers >= 5 ? officers - 4 : 0);
  int64_t heroes = CountAll(p.heroes);
  // Heroes count in full once there are three: 3 heroes give 3 points, 2 give none.
  points[kPointsHeroes] = (Has(p, kComboFiveHeroes) ? 10 : 0) + (heroes >= 3 ? heroes : 0);
  points[kPointsAttacks] = p.attacks;
  points[kPointsThreeStacks] = p.three_card_stacks >= 3 ? 3 : 0;

  const bool final_score = end == 1;
  const bool four_card_victory = Has(p, kComboFourCardVictory);
  std::array<int64_t, 7>& multipliers = p.multipliers_by_source;
  // Only the final score (end 1) doubles for an opponent without heroes or with soldier valence of
  // 7 or less, and a four-card victory takes neither doubling.
  multipliers[kMultiplierNoHero] = final_score && !four_card_victory && o.heroes.cards.empty() ? 2 : 1;
  multipliers[kMultiplierFewSoldiers] = final_score && !four_card_victory && ValenceSum(o.soldiers) <= 7 ? 2 : 1;
  multipliers[kMultiplierCounterattack] = final_score && o.attacks >= 1 ? 2 : 1;
  multipliers[kMultiplierMission] = MissionMultiplier(match.mission.factor, Has(p, kComboMission));
  multipliers[kMultiplierOfficerPower] = Has(p, kComboOfficerPower) ? 2 : 1;
  // Each double chance doubles: 3 give ×8; a count below 0 gives ×1.
  multipliers[kMultiplierDoubleChance] = PowerOfTwo(p.double_chances);
  // From the third attack on, each one doubles: 3 attacks give ×2, 4 give ×4.
  multipliers[kMultiplierAttacks] = p.attacks >= 3 ? PowerOfTwo(p.attacks - 2) : 1;

  // Sums and products stop at the 64-bit ends, so extreme counts from a match-end message cannot
  // wrap.
  p.points = 0;
  for (int64_t value : points) p.points = SaturatingSum(p.points, value);
  p.multiplier = 1;
  for (int64_t value : multipliers) p.multiplier = SaturatingProduct(p.multiplier, value);
}

// The badge row's combination badges: value and whether it multiplies, by combo bit 2^k.
struct Badge {
  int64_t value;
  bool multiplier;
};

// The badge for combo bit k; bits 0 to 2 fall to the default and are the three king sets.
Badge CombinationBadge(const Match& match, const MatchPlayer& player, int k) {
  switch (k) {
    case 3: return {5, false};
    case 4: return {2, true};
    case 5: return {10, false};
    case 6: return {PowerOfTwo(player.double_chances), true};
    // The mission factor rounded, halves to even: 2.5 shows ×2.
    case 7: return {FloatToInteger(static_cast<double>(match.mission.factor)), true};
    default: return {3, false};  // the three king sets
  }
}

}  // namespace

// The two calls can run in either order, because neither one writes what the other reads.
void ScoreMatch(Match& match, int64_t end) {
  ScorePlayer(match, match.players[0], match.players[1], end);
  ScorePlayer(match, match.players[1], match.players[0], end);
}

void DrawBonusBadges() {
  const Match& match = CurrentMatch();
  const float scale = CurrentBoardMetrics().scale;
  // Set once here, then used by every badge drawn below.
  SetTypefaceColor(kBadgeTypeface, 0x000000);
  SetTypefaceSize(kBadgeTypeface, scale / 2.0f + 0.15f, 1);
  SetTypefaceTransparency(kBadgeTypeface, 255);
  SetTypefaceAlignment(kBadgeTypeface, 0.5f, 0.5f);
  for (const MatchPlayer& player : match.players) {
    // Pile counters show the points above each threshold: a soldier valence of 12 shows "+3".
    // Values of 0 or below draw nothing.
    DrawBonusBadge(&player.soldiers, ValenceSum(player.soldiers) - 9, 0, 0, false);
    DrawBonusBadge(&player.kings, CountAll(player.kings) - 4, 0, 0, false);
    DrawBonusBadge(&player.officers, CountAll(player.officers) - 4, 0, 0, false);
    int64_t heroes = CountAll(player.heroes);
    // Heroes score their full count, so the counter shows all of them, but only once there are
    // three.
    if (heroes > 2) DrawBonusBadge(&player.heroes, heroes, 0, 0, false);
    for (int k = 0; k < 8; ++k) {
      if (!(player.combo_flags & (ComboFlags{1} << k))) continue;
      Badge badge = CombinationBadge(match, player, k);
      // Each bit has a fixed slot 50 × scale apart, so cleared bits leave gaps: at scale 1, bit 4
      // sits at panel_x + 210.
      float x = player.panel_x + static_cast<float>(k) * 50.0f * scale + 10.0f;
      DrawBonusBadge(nullptr, badge.value, x, player.panel_y - 20.0f, badge.multiplier);
    }
  }
}

void DrawBonusBadge(const CardPile* pile, int64_t value, float x, float y, bool multiplier) {
  if (value <= 0) return;
  if (pile) {
    const BoardMetrics& metrics = CurrentBoardMetrics();
    // With a pile, x and y become offsets from half a card inside the pile's upper right corner.
    x += pile->x + static_cast<float>(pile->width) - static_cast<float>(metrics.card_width) / 2.0f;
    y += pile->y - static_cast<float>(metrics.card_height) / 2.0f;
  }
  std::u16string text = (multiplier ? u"×" : u"+") + IntegerAsText(value);
  float width = 0, height = 0;
  MeasureText(kBadgeTypeface, text, width, height, kOwnValue);
  // The badge picture is the text's measured size plus 26 by 18 of padding.
  SetGraphicSize(kBadgePicture, width + 26.0f, height + 18.0f);
  DisplayGraphic(kBadgePicture, x, y, kCardDepth);
  DrawText(kBadgeTypeface, x, y - 4.0f, text, static_cast<int64_t>(kOwnValue), static_cast<int64_t>(kOwnValue),
           kOwnValue, kOwnValue);
}
