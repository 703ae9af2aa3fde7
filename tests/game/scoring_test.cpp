// Scoring: every point and multiplier rule, the end-only multipliers, totals; and the bonus badges
// drawn on the recording surface.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/match_setup.h"
#include "game/scoring.h"
#include "gui/graphic.h"
#include "gui/text.h"
#include "gui/typeface.h"
#include "tests/game/rules_test_support.h"

namespace {

using rules_test::RulesTest;

// A fixture for scoring tests that adds Fill, so a row can put several copies of one definition on
// a pile in one call.
class Scoring : public RulesTest {
 public:
  void Fill(CardPile& pile, const CardDefinition& d, int count) {
    for (int i = 0; i < count; ++i) Put(pile, d);
  }
};

// Each row builds one board and names the single point source it should score. All other sources
// must stay 0, and the total must equal that one value.
TEST_F(Scoring, EachPointRule) {
  struct Row {
    const char* name;
    std::function<void(Scoring&)> board;
    PointSource source;
    int64_t points;
  };
  const Row rows[] = {
      {"five heroes with their bonus", [](Scoring& t) {
         // Five heroes alone do not reach 15; the five-heroes flag must also be set, as the next
         // line does.
         t.Fill(t.Player(0).heroes, t.Def(u"H", 1, kTypeHero), 5);
         t.Player(0).combo_flags |= kComboFiveHeroes;
       }, kPointsHeroes, 15},
      {"four heroes", [](Scoring& t) { t.Fill(t.Player(0).heroes, t.Def(u"H", 1, kTypeHero), 4); }, kPointsHeroes, 4},
      {"three heroes", [](Scoring& t) { t.Fill(t.Player(0).heroes, t.Def(u"H", 1, kTypeHero), 3); }, kPointsHeroes, 3},
      {"two heroes", [](Scoring& t) { t.Fill(t.Player(0).heroes, t.Def(u"H", 1, kTypeHero), 2); }, kPointsHeroes, 0},
      {"ten soldier points", [](Scoring& t) { t.Fill(t.Player(0).soldiers, t.Soldier(3), 10); }, kPointsSoldiers, 1},
      {"nine soldier points", [](Scoring& t) { t.Fill(t.Player(0).soldiers, t.Soldier(3), 9); }, kPointsSoldiers, 0},
      {"a double soldier counts its Valence", [](Scoring& t) {
         // Valences sum to 8 × 1 + 2 + 3 = 13, which scores 4. Ten points score 1 and nine score
         // 0, so each valence point from ten onward adds one.
         t.Fill(t.Player(0).soldiers, t.Soldier(3), 8);
         t.Fill(t.Player(0).soldiers, t.Soldier(11, 2), 1);
         // A soldier numbered 0 still counts its valence of 3.
         t.Fill(t.Player(0).soldiers, t.Def(u"xxx", 0, kTypeSoldier, kSetNone, 3), 1);
       }, kPointsSoldiers, 4},
      {"a king set and five kings", [](Scoring& t) {
         // The red-kings set flag gives 3 and five kings give 1. The next row shows each of three
         // sets giving 3, for 9.
         t.Fill(t.Player(0).kings, t.Def(u"K", 1, kTypeKing, kSetRedKings), 5);
         t.Player(0).combo_flags |= kComboRedKings;
       }, kPointsKings, 3 + 1},
      {"three king sets", [](Scoring& t) {
         t.Player(0).combo_flags |= kComboRedKings | kComboGreenKings | kComboBlueKings;
       }, kPointsKings, 9},
      {"four kings", [](Scoring& t) { t.Fill(t.Player(0).kings, t.Def(u"K", 1, kTypeKing), 4); }, kPointsKings, 0},
      {"golden officers and six officers", [](Scoring& t) {
         // 5 comes from the golden-officers flag and 2 from the six officers.
         t.Fill(t.Player(0).officers, t.Def(u"O", 2, kTypeOfficer), 6);
         t.Player(0).combo_flags |= kComboGoldenOfficers;
       }, kPointsOfficers, 5 + 2},
      {"two attacks", [](Scoring& t) { t.Player(0).attacks = 2; }, kPointsAttacks, 2},
      {"three three-card stacks", [](Scoring& t) { t.Player(0).three_card_stacks = 3; }, kPointsThreeStacks, 3},
      {"two three-card stacks", [](Scoring& t) { t.Player(0).three_card_stacks = 2; }, kPointsThreeStacks, 0},
      {"4-card victory", [](Scoring& t) { t.Player(0).combo_flags |= kComboFourCardVictory; }, kPointsFourCardVictory,
       4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // ResetMatch between rows stops piles and flags from one row leaking into the next.
    ResetMatch();
    row.board(*this);
    // The second argument is 0, so this is scored as during the match, not at its end.
    ScoreMatch(CurrentMatch(), 0);
    std::array<int64_t, 7> expected{};
    expected[static_cast<size_t>(row.source)] = row.points;
    EXPECT_EQ(Player(0).points_by_source, expected);
    EXPECT_EQ(Player(0).points, row.points);
  }
}

// Each row sets one multiplier source and whether scoring happens at the end (1) or during the
// match (0). Every other source must stay at 1, and the total multiplier must equal the row's
// value.
TEST_F(Scoring, EachMultiplierRule) {
  struct Row {
    const char* name;
    std::function<void(Scoring&)> board;
    int64_t end;
    MultiplierSource source;
    int64_t multiplier;
  };
  // With a hero and eight soldiers, the opponent triggers neither the no-hero nor the few-soldiers
  // multiplier.
  auto opponent_has_hero_and_soldiers = [](Scoring& t) {
    t.Put(t.Player(1).heroes, t.Def(u"H", 1, kTypeHero));
    t.Fill(t.Player(1).soldiers, t.Soldier(3), 8);
  };
  const Row rows[] = {
      {"no hero at the end", [](Scoring& t) { t.Fill(t.Player(1).soldiers, t.Soldier(3), 8); }, 1, kMultiplierNoHero,
       2},
      {"no hero during the match", [](Scoring& t) { t.Fill(t.Player(1).soldiers, t.Soldier(3), 8); }, 0,
       kMultiplierNoHero, 1},
      {"no hero but a 4-card victory", [](Scoring& t) {
         t.Fill(t.Player(1).soldiers, t.Soldier(3), 8);
         t.Player(0).combo_flags |= kComboFourCardVictory;
       }, 1, kMultiplierNoHero, 1},
      {"few soldiers at the end", [](Scoring& t) {
         // Seven soldiers count as few and eight do not, which the helper's eight soldiers rely
         // on.
         t.Put(t.Player(1).heroes, t.Def(u"H", 1, kTypeHero));
         t.Fill(t.Player(1).soldiers, t.Soldier(3), 7);
       }, 1, kMultiplierFewSoldiers, 2},
      {"few soldiers but a 4-card victory", [](Scoring& t) {
         t.Put(t.Player(1).heroes, t.Def(u"H", 1, kTypeHero));
         t.Player(0).combo_flags |= kComboFourCardVictory;
       }, 1, kMultiplierFewSoldiers, 1},
      {"counterattack at the end", [opponent_has_hero_and_soldiers](Scoring& t) {
         opponent_has_hero_and_soldiers(t);
         t.Player(1).attacks = 1;
       }, 1, kMultiplierCounterattack, 2},
      {"counterattack during the match", [opponent_has_hero_and_soldiers](Scoring& t) {
         opponent_has_hero_and_soldiers(t);
         t.Player(1).attacks = 1;
       }, 0, kMultiplierCounterattack, 1},
      {"mission of 3 complete", [](Scoring& t) {
         // A completed mission multiplies by its factor: 3 here, and 1 when the mission flag is
         // not set.
         CurrentMatch().mission.factor = 3;
         t.Player(0).combo_flags |= kComboMission;
       }, 0, kMultiplierMission, 3},
      {"mission of 3 not complete", [](Scoring&) { CurrentMatch().mission.factor = 3; }, 0, kMultiplierMission, 1},
      {"a mission factor of 0 never zeroes the score", [](Scoring& t) {
         CurrentMatch().mission.factor = 0;
         t.Player(0).combo_flags |= kComboMission;
       }, 0, kMultiplierMission, 1},
      {"officer power", [](Scoring& t) { t.Player(0).combo_flags |= kComboOfficerPower; }, 0,
       kMultiplierOfficerPower, 2},
      {"two double chances", [](Scoring& t) { t.Player(0).double_chances = 2; }, 0, kMultiplierDoubleChance, 4},
      {"two attacks", [](Scoring& t) { t.Player(0).attacks = 2; }, 0, kMultiplierAttacks, 1},
      {"three attacks", [](Scoring& t) { t.Player(0).attacks = 3; }, 0, kMultiplierAttacks, 2},
      {"four attacks", [](Scoring& t) { t.Player(0).attacks = 4; }, 0, kMultiplierAttacks, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ResetMatch();
    // Factor 1 means the mission rows are the only ones whose mission multiplier can differ from
    // 1.
    CurrentMatch().mission.factor = 1;
    opponent_has_hero_and_soldiers(*this);
    // The opponent's piles are emptied, so each row sets up the opponent's board itself.
    Player(1).heroes.cards.clear();
    Player(1).soldiers.cards.clear();
    row.board(*this);
    ScoreMatch(CurrentMatch(), row.end);
    std::array<int64_t, 7> expected;
    expected.fill(1);
    expected[static_cast<size_t>(row.source)] = row.multiplier;
    EXPECT_EQ(Player(0).multipliers_by_source, expected);
    EXPECT_EQ(Player(0).multiplier, row.multiplier);
  }
}

// Worked totals: points are 3 + 3 + 4 = 10 and the multiplier is 2 × 2 × 2 = 8. Scoring during the
// match (0) keeps the opponent's missing hero from adding the end-only × 2.
TEST_F(Scoring, TotalsAddThePointsMultiplyTheMultipliersAndKeepThePreviousTotal) {
  Player(0).attacks = 3;               // 3 points, × 2
  Player(0).three_card_stacks = 3;     // 3 points
  Player(0).double_chances = 1;        // × 2
  Player(0).combo_flags = kComboOfficerPower | kComboFourCardVictory;  // × 2, 4 points
  ScoreMatch(CurrentMatch(), 0);
  EXPECT_EQ(Player(0).points, 10);
  EXPECT_EQ(Player(0).multiplier, 8);
  EXPECT_EQ(Player(0).previous_points, 0);
  // With four attacks, points become 4 + 3 + 4 = 11 and the multiplier 4 × 2 × 2 = 16. The 10 from
  // the first scoring moves to previous_points.
  Player(0).attacks = 4;
  ScoreMatch(CurrentMatch(), 0);
  EXPECT_EQ(Player(0).previous_points, 10);
  EXPECT_EQ(Player(0).points, 11);
  EXPECT_EQ(Player(0).multiplier, 16);
  // Both players are scored, each against the other.
  EXPECT_EQ(Player(1).points, 0);
  EXPECT_EQ(Player(1).multiplier, 1);
}

// Both the sum of points and the product of multipliers would pass the int64 range here, so they
// must stop at its maximum instead of wrapping.
TEST_F(Scoring, TotalsStopAtTheLargestNumber) {
  // Figures no real match reaches, as a hostile server could report them.
  Player(0).attacks = std::numeric_limits<int64_t>::max();
  Player(0).three_card_stacks = 3;
  Player(0).double_chances = std::numeric_limits<int64_t>::max();
  // Scored at the end, the opponent has no hero, so the no-hero × 2 also joins the product that
  // saturates.
  ScoreMatch(CurrentMatch(), 1);
  EXPECT_EQ(Player(0).points, std::numeric_limits<int64_t>::max());
  EXPECT_EQ(Player(0).multiplier, std::numeric_limits<int64_t>::max());
}

// ---- badges

class Badges : public Scoring {
 protected:
  // The picture the badge graphic draws; BadgeDraws uses it to pick badge draws out of everything
  // recorded on the surface.
  Picture badge = 0;
  void SetUp() override {
    Scoring::SetUp();
    CreateGraphic(kBadgePicture);
    badge = surface.AddPicture(40, 30);
    AddGraphicFrame(kBadgePicture, badge);
    // Centred on its place, as the text on it is.
    SetGraphicOrigin(kBadgePicture, 0.5f, 0.5f);
    // The badge typeface needs only '+', '×' and the digits. Each glyph is 10 × 20, placed side by
    // side in a 200-wide atlas at x = 10 × index, so measured text widths are predictable.
    Typeface* face = CreateTypeface(kBadgeTypeface, nullptr);
    face->glyphs->atlas = surface.AddPicture(200, 32);
    const char16_t characters[] = u"+×0123456789";
    for (int16_t i = 0; characters[i] != 0; ++i)
      face->glyphs->AddGlyph(Glyph{characters[i], 0, 0, 10, 20, static_cast<int16_t>(i * 10), 0, 10, 20});
  }
  void TearDown() override {
    FreeTypeface(-1);
    Scoring::TearDown();
  }
  std::vector<RecordedDraw> BadgeDraws() const {
    std::vector<RecordedDraw> draws;
    for (const RecordedDraw& d : surface.draws)
      if (d.picture == badge) draws.push_back(d);
    return draws;
  }
};

TEST_F(Badges, PileCountersShowExactlyWhenTheyScore) {
  // The local kings pile at (288, 822), 216 wide: its frame's upper right corner is (468, 768).
  Fill(Player(0).kings, Def(u"K", 1, kTypeKing), 4);
  // Four kings score nothing, so their counter has no badge; the fifth king brings the pile to its
  // +1.
  DrawBonusBadges();
  EXPECT_TRUE(BadgeDraws().empty()) << "four kings score nothing yet";
  Put(Player(0).kings, Def(u"K", 1, kTypeKing));
  DrawBonusBadges();
  std::vector<RecordedDraw> draws = BadgeDraws();
  ASSERT_EQ(draws.size(), 1u);
  float width = 0, height = 0;
  MeasureText(kBadgeTypeface, u"+1", width, height, kOwnValue);
  EXPECT_GT(width, 0.0f);
  // The badge's width is the text width plus 26 and its height the text height plus 18. Corners 0
  // and 1 span its top edge, and corners 0 and 3 its left edge.
  EXPECT_FLOAT_EQ(draws[0].corners[1].x - draws[0].corners[0].x, width + 26.0f);
  EXPECT_FLOAT_EQ(draws[0].corners[3].y - draws[0].corners[0].y, height + 18.0f);
  // The midpoints of those edges give the badge centre, which must sit on the frame corner (468,
  // 768).
  EXPECT_FLOAT_EQ((draws[0].corners[0].x + draws[0].corners[1].x) / 2.0f, 468.0f);
  EXPECT_FLOAT_EQ((draws[0].corners[0].y + draws[0].corners[3].y) / 2.0f, 768.0f);
}

TEST_F(Badges, CombinationBadgesStandInTheBadgeRowByTheirBit) {
  // The local panel anchor is (554, 25 + 216 + 875 - 432) = (554, 684); badge k at (554 + 50 k + 10, 664).
  Player(0).combo_flags = kComboGreenKings | kComboDoubleChance | kComboMission | kComboClearance;
  Player(0).double_chances = 2;
  CurrentMatch().mission.factor = 3;
  DrawBonusBadges();
  std::vector<RecordedDraw> draws = BadgeDraws();
  ASSERT_EQ(draws.size(), 3u) << "green kings, double chance, mission; the clearance bonus has no badge";
  // Bits 1, 6 and 7 give x = 614, 864 and 914. Draws come in bit order, so the expected lists
  // follow the same order.
  const float xs[] = {554 + 50 * 1 + 10, 554 + 50 * 6 + 10, 554 + 50 * 7 + 10};
  const char16_t* texts[] = {u"+3", u"×4", u"×3"};
  for (size_t i = 0; i < 3; ++i) {
    float width = 0, height = 0;
    MeasureText(kBadgeTypeface, texts[i], width, height, kOwnValue);
    EXPECT_FLOAT_EQ((draws[i].corners[0].x + draws[i].corners[1].x) / 2.0f, xs[i]) << i;
    EXPECT_FLOAT_EQ((draws[i].corners[0].y + draws[i].corners[3].y) / 2.0f, 664.0f) << i;
    EXPECT_FLOAT_EQ(draws[i].corners[1].x - draws[i].corners[0].x, width + 26.0f) << i;
  }
}

TEST_F(Badges, ABadgeOfZeroOrLessDrawsNothing) {
  // A value of 0 with no pile and -3 with a pile both leave the surface without any draw.
  DrawBonusBadge(nullptr, 0, 100, 100, false);
  DrawBonusBadge(&Player(0).kings, -3, 0, 0, true);
  EXPECT_TRUE(surface.draws.empty());
}

}  // namespace
