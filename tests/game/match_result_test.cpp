// The result window: the coins row and the German footnote for both winners, every settlement case
// and an unknown one, with and without coins; the score rows; the rounding of the settlement.
#include "game/match_result.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/match.h"
#include "game/music.h"
#include "game/game_sound.h"
#include "platform/core/paths.h"
#include "support/localisation.h"
#include "tests/game/rules_test_support.h"

namespace {

using rules_test::Fake;

// Writes a control's variable as a previous match may have left it.
void Preset(int64_t control, const std::u16string& name, const std::u16string& text) {
  // Stored under the control and the variable name, as the fake interface keeps what the result
  // window shows.
  Fake().variables[{control, name}] = text;
}
// Reads back what WriteMatchResult left in a control's variable.
std::u16string Shown(int64_t control, const std::u16string& name) { return Fake().Variable(control, name); }

class MatchResult : public rules_test::RulesTest {
 protected:
  // Bound once to CurrentMatch(), the match that the result functions read.
  Match& match = CurrentMatch();
  std::vector<LanguageEntry> languages;

  // SetUp loads English.xml from the source folder so that titles and labels come out in English.
  // TearDown loads none.xml and clears the folder so that later tests start without them.
  void SetUp() override {
    RulesTest::SetUp();
    SetProgramFolder(QV_SOURCE_DIR);
    LoadLanguages(u"English.xml", u"", languages);
  }
  void TearDown() override {
    LoadLanguages(u"none.xml", u"", languages);
    SetProgramFolder("");
    RulesTest::TearDown();
  }

  // A winner's record of 13 points and multiplier 2, so the stake (50 × 26 = 1 300) differs from the
  // server's amount.
  void ScoreBoth() {
    for (MatchPlayer& p : match.players) {
      p.points = 13;
      p.multiplier = 2;
    }
    // At 50 coins per point the label reads ×50, and a rate of 0.05 shows as "Steuerrate: 5%".
    match.coins_per_point = 50.0f;
    match.tax_rate = 0.05f;
  }
};

// The coins value shows the stake from the record, 50 × 13 × 2 = 1 300, while the footnote uses
// the server's coins: 1 200 less 5 % gives 1 140. The loser's label has no asterisk in cases 0, 3
// and 9, and case 9 leaves the footnote empty for both sides.
TEST_F(MatchResult, CoinsRowAndFootnoteForEveryWinnerCaseAndAmount) {
  ScoreBoth();
  // A no-break space separates the thousands in every figure.
  const std::u16string nb = u"\u00A0";
  struct Row {
    int64_t winner, settlement, coins;
    std::u16string title, coins_label, coins_value, footnote;
  };
  const std::u16string share = u"Du erhältst nur 1" + nb + u"140 Münzen. (Steuerrate: 5%)";
  const std::vector<Row> rows = {
      {0, 0, 1200, u"Victory!", u"Coins* (×50)", u"+ 1" + nb + u"300", u"* " + share},
      {0, 1, 1200, u"Victory!", u"Coins* (×50)", u"+ 1" + nb + u"300",
       u"* Dein Gegner hat weniger Münzen als er zahlen müsste!\n" + share},
      {0, 2, 1200, u"Victory!", u"Coins* (×50)", u"+ 1" + nb + u"300",
       u"* Du kannst deine Münzen nicht mehr als verdoppeln!\n" + share},
      {0, 3, 1200, u"Victory!", u"Coins* (×50)", u"+ 1" + nb + u"300",
       u"* Du erhältst keine Münzen von der künstlichen Intelligenz."},
      {0, 9, 1200, u"Victory!", u"Coins* (×50)", u"+ 1" + nb + u"300", u""},
      {1, 0, 1200, u"Defeat!", u"Coins (×50)", u"- 1" + nb + u"300", u""},
      {1, 1, 1200, u"Defeat!", u"Münzen* (×50)", u"- 1" + nb + u"300",
       u"* Du hast weniger Münzen als zu zahlen müssten!\nDu verlierst alle deine Münzen."},
      {1, 2, 1200, u"Defeat!", u"Münzen* (×50)", u"- 1" + nb + u"300",
       u"* Dein Gegner kann seine Münzen nur verdoppeln!\nDu verlierst nur 1" + nb + u"200 Münzen."},
      {1, 3, 1200, u"Defeat!", u"Coins (×50)", u"- 1" + nb + u"300",
       u"* Du verlierst keine Münzen an die künstlichen Intelligenz."},
      {1, 9, 1200, u"Defeat!", u"Coins (×50)", u"- 1" + nb + u"300", u""},
  };
  // Zero coins are added for every winner and every case, including the unknown case 9.
  std::vector<Row> all = rows;
  // Without coins every case empties the coins row and the footnote.
  for (int64_t winner : {0, 1})
    for (int64_t settlement : {0, 1, 2, 3, 9})
      all.push_back({winner, settlement, 0, winner == 0 ? u"Victory!" : u"Defeat!", u"", u"", u""});

  for (const Row& row : all) {
    // What a previous match left behind must not survive.
    Preset(kResultCoinsRow, u"Text1", u"old label");
    Preset(kResultCoinsRow, u"Text2", u"old value");
    Preset(kResultFootnote, u"Text", u"old footnote");
    WriteMatchResult(match, row.winner, row.settlement, row.coins);
    std::string where = "winner " + std::to_string(row.winner) + " case " + std::to_string(row.settlement) +
                        " coins " + std::to_string(row.coins);
    EXPECT_EQ(Shown(kResultWindow, u"Title"), row.title) << where;
    EXPECT_EQ(Shown(kResultCoinsRow, u"Text1"), row.coins_label) << where;
    EXPECT_EQ(Shown(kResultCoinsRow, u"Text2"), row.coins_value) << where;
    EXPECT_EQ(Shown(kResultFootnote, u"Text"), row.footnote) << where;
  }
}

// Only the winner's record, player 1's, fills the rows. A non-zero points source writes "+ n" in
// blue and a multiplier above 1 writes "× n" in blue; every other row keeps its empty text and
// grey.
TEST_F(MatchResult, ScoreRowsShowTheWinnersPointsAndMultipliersAndLeaveTheRest) {
  // Rows as the start of a match leaves them.
  for (int64_t row : {146, 153, 145, 144, 140, 142, 154, 151, 152, 141, 150, 148, 149, 143}) {
    Preset(row, u"Text2", u"");
    Preset(row, u"Color1", u"$808080");
  }
  Preset(154, u"Text1", u"3. Attack");
  MatchPlayer& winner = match.players[1];
  winner.points_by_source = {15, 0, 4, 1, 3, 3, 0};  // heroes, officers, kings, soldiers, attacks, 3-stacks, 4-card
  winner.multipliers_by_source = {2, 1, 1, 3, 1, 4, 2};  // no hero, few soldiers, counter, mission, power, dc, attacks
  winner.attacks = 3;
  winner.points = 26;
  winner.multiplier = 96;
  match.players[0].points_by_source = {1, 1, 1, 1, 1, 1, 1};  // the loser's record is never shown
  WriteMatchResult(match, 1, 0, 0);

  struct Expect {
    int64_t control;
    std::u16string text2, colour;
  };
  // Points sources fill 140, 141, 142, 143, 146, 145 and 144 in that order, and the multiplier
  // sources fill 148 to 154. So the zero officers leave 141 grey, and the multipliers of 1 leave
  // 149, 150 and 152 grey.
  const Expect rows[] = {
      {140, u"+ 15", u"$40C0FF"}, {141, u"", u"$808080"},  {142, u"+ 4", u"$40C0FF"},
      {143, u"+ 1", u"$40C0FF"},  {146, u"+ 3", u"$40C0FF"}, {145, u"+ 3", u"$40C0FF"},
      {144, u"", u"$808080"},     {148, u"× 2", u"$40C0FF"}, {149, u"", u"$808080"},
      {150, u"", u"$808080"},     {151, u"× 3", u"$40C0FF"}, {152, u"", u"$808080"},
      {153, u"× 4", u"$40C0FF"},  {154, u"× 2", u"$40C0FF"},
  };
  for (const Expect& row : rows) {
    EXPECT_EQ(Shown(row.control, u"Text2"), row.text2) << row.control;
    EXPECT_EQ(Shown(row.control, u"Color1"), row.colour) << row.control;
  }
  EXPECT_EQ(Shown(154, u"Text1"), u"3. Attack");
  // The totals come from the stored fields rather than from the rows: 147 shows 26 points, 155 the
  // multiplier 96, and 156 their product, 26 × 96 = 2 496.
  EXPECT_EQ(Shown(147, u"Text2"), u"+ 26");
  EXPECT_EQ(Shown(155, u"Text2"), u"× 96");
  EXPECT_EQ(Shown(156, u"Text2"), u"+ 2\u00A0496");

  // Five attacks: the attack row names them.
  winner.attacks = 5;
  // The attack row shows the last multiplier source, index 6, and its label follows the number of
  // attacks.
  winner.multipliers_by_source[6] = 8;
  WriteMatchResult(match, 1, 0, 0);
  EXPECT_EQ(Shown(154, u"Text1"), u"5. Attack");
  EXPECT_EQ(Shown(154, u"Text2"), u"× 8");
}

TEST_F(MatchResult, SettlementIsReckonedInDoubleFromTheStoredFloatsHalvesToEven) {
  struct Row {
    float coins_per_point, tax_rate;
    int64_t points, multiplier, coins;
    std::u16string label, value, footnote;
  };
  const Row rows[] = {
      // The Part's example: 12 points × 2 at 50, 5 % of 1 200.
      {50.0f, 0.05f, 12, 2, 1200, u"Coins* (×50)", u"+ 1\u00A0200",
       u"* Du erhältst nur 1\u00A0140 Münzen. (Steuerrate: 5%)"},
      // 0.95 × 10 is 9.4999999925… from the stored float 0.05 (9.5 and so 10 in float arithmetic).
      {50.0f, 0.05f, 1, 1, 10, u"Coins* (×50)", u"+ 50", u"* Du erhältst nur 9 Münzen. (Steuerrate: 5%)"},
      // Exact halves go to the even neighbour: 2.5 → 2, 12.5 % → 12, 50.5 per point → 50, stake 50.5 → 50.
      {50.5f, 0.5f, 1, 1, 5, u"Coins* (×50)", u"+ 50", u"* Du erhältst nur 2 Münzen. (Steuerrate: 50%)"},
      {1.5f, 0.125f, 1, 1, 7, u"Coins* (×2)", u"+ 2", u"* Du erhältst nur 6 Münzen. (Steuerrate: 12%)"},
      {2.5f, 0.0f, 3, 1, 1000000, u"Coins* (×2)", u"+ 8",
       u"* Du erhältst nur 1\u00A0000\u00A0000 Münzen. (Steuerrate: 0%)"},
  };
  // Row 4: 7 coins less 12.5 % is 6.125, shown as 6. Row 5 rounds the stake too: 3 × 2.5 = 7.5
  // goes to the even 8, while the label shows 2.5 as ×2.
  for (const Row& row : rows) {
    match.coins_per_point = row.coins_per_point;
    match.tax_rate = row.tax_rate;
    match.players[0].points = row.points;
    match.players[0].multiplier = row.multiplier;
    WriteMatchResult(match, 0, 0, row.coins);
    EXPECT_EQ(Shown(kResultCoinsRow, u"Text1"), row.label) << row.coins;
    EXPECT_EQ(Shown(kResultCoinsRow, u"Text2"), row.value) << row.coins;
    EXPECT_EQ(Shown(kResultFootnote, u"Text"), row.footnote) << row.coins;
  }
}

// Out-of-range figures stop at the int64 ends. 108 times the largest multiplier shows the largest
// number. An infinite stake per point gives the largest label, but 0 when there is no score. A NaN
// rate or stake reads as 0.
TEST_F(MatchResult, AHostileServersFiguresStopAtTheEndsOfTheRange) {
  const std::u16string max = u"9\u00A0223\u00A0372\u00A0036\u00A0854\u00A0775\u00A0807";
  const std::u16string min = u"-9\u00A0223\u00A0372\u00A0036\u00A0854\u00A0775\u00A0808";
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const int64_t kMax = std::numeric_limits<int64_t>::max();
  const int64_t kMin = std::numeric_limits<int64_t>::min();
  struct Row {
    const char* name;
    float coins_per_point, tax_rate;
    int64_t points, multiplier, coins;
    std::u16string score, label, value, footnote;
  };
  const Row rows[] = {
      {"108 points times a saturated multiplier", 50.0f, 0.05f, 108, kMax, 1000, u"+ " + max, u"Coins* (×50)",
       u"+ " + max, u"* Du erhältst nur 950 Münzen. (Steuerrate: 5%)"},
      {"an infinite stake per point times no score", inf, 0.05f, 0, 1, 1000, u"+ 0",
       u"Coins* (×9223372036854775807)", u"+ 0", u"* Du erhältst nur 950 Münzen. (Steuerrate: 5%)"},
      {"an infinite stake per point times a score", inf, 0.0f, 1, 1, 1000, u"+ 1",
       u"Coins* (×9223372036854775807)", u"+ " + max, u"* Du erhältst nur 1\u00A0000 Münzen. (Steuerrate: 0%)"},
      {"figures that are not numbers", nan, nan, 10, 2, 1000, u"+ 20", u"Coins* (×0)", u"+ 0",
       u"* Du erhältst nur 0 Münzen. (Steuerrate: 0%)"},
      {"a tax above 100 % of the most negative coins", 1.0f, 3.0f, 1, 1, kMin, u"+ 1", u"Coins* (×1)", u"+ 1",
       u"* Du erhältst nur " + max + u" Münzen. (Steuerrate: 300%)"},
      {"a huge tax rate", 1.0f, 1e30f, 1, 1, kMax, u"+ 1", u"Coins* (×1)", u"+ 1",
       u"* Du erhältst nur " + min + u" Münzen. (Steuerrate: 9223372036854775807%)"},
  };
  // In the last two rows the share leaves the range. 1 − 3 = −2 times the most negative coins lies
  // above the maximum, and 1 − 1e30 times the largest coins lies below the minimum. The rate 1e30
  // itself shows as the largest percent.
  for (const Row& row : rows) {
    match.coins_per_point = row.coins_per_point;
    match.tax_rate = row.tax_rate;
    match.players[0].points = row.points;
    match.players[0].multiplier = row.multiplier;
    WriteMatchResult(match, 0, kSettlementNormal, row.coins);
    EXPECT_EQ(Shown(156, u"Text2"), row.score) << row.name;
    EXPECT_EQ(Shown(kResultCoinsRow, u"Text1"), row.label) << row.name;
    EXPECT_EQ(Shown(kResultCoinsRow, u"Text2"), row.value) << row.name;
    EXPECT_EQ(Shown(kResultFootnote, u"Text"), row.footnote) << row.name;
  }
}

// ShowMatchResult scores player 0's end itself. The 255 attacks appear as 255 points in row 147,
// and the multiplier, the score and the coins value all stop at the largest int64.
TEST_F(MatchResult, TheMostAttacksAndDoubleChancesAServerCanReportScoreWithoutOverflow) {
  // 255 attacks (the message's byte) and as many double chances as messages can add: both
  // multipliers reach 2^62, and the final score stops at the largest number.
  SetResultShownProcedure([] { return Fake().Shown(kResultWindow); });
  match.coins_per_point = 50.0f;
  match.tax_rate = 0.05f;
  Player(0).attacks = 255;
  Player(0).double_chances = 100000;
  const std::u16string max = u"9\u00A0223\u00A0372\u00A0036\u00A0854\u00A0775\u00A0807";
  EXPECT_EQ(ShowMatchResult(0, kSettlementNormal, std::numeric_limits<int64_t>::max()), 0);
  EXPECT_EQ(Player(0).multiplier, std::numeric_limits<int64_t>::max());
  EXPECT_EQ(Shown(147, u"Text2"), u"+ 255");
  EXPECT_EQ(Shown(156, u"Text2"), u"+ " + max);
  EXPECT_EQ(Shown(kResultCoinsRow, u"Text2"), u"+ " + max);
}

// Player 1 wins with three heroes. Row 140 shows + 3 and rows 148, 149 and 150 each show × 2, so
// the score is 3 × 8 = 24 and the stake is 24 × 50 = 1 200, shown as a loss.
TEST_F(MatchResult, ShowingTheResultScoresTheWinnersEndAndSwitchesToTheResultTrack) {
  SetResultShownProcedure([] { return Fake().Shown(kResultWindow); });
  ShowGameControl(kAttackWindow);
  match.current_player = 0;
  match.coins_per_point = 50.0f;
  // The opponent wins with three heroes (3 points). The local player attacked once and holds neither
  // heroes nor soldiers: counterattack, no hero and few soldiers each double the winner's score.
  const CardDefinition& hero = Def(u"1H", 1, kTypeHero);
  for (int i = 0; i < 3; ++i) Put(Player(1).heroes, hero);
  Player(0).attacks = 1;
  sound.calls.clear();
  // In settlement case 3 the loser's label carries no asterisk, yet the footnote says that no
  // coins are lost.
  EXPECT_EQ(ShowMatchResult(1, 3, 1000), 0);

  EXPECT_FALSE(Fake().Shown(kAttackWindow));
  EXPECT_TRUE(Fake().Shown(kResultWindow));
  // The winner becomes the current player.
  EXPECT_EQ(match.current_player, 1);
  EXPECT_EQ(Shown(kResultWindow, u"Title"), u"Defeat!");
  EXPECT_EQ(Shown(140, u"Text2"), u"+ 3");
  EXPECT_EQ(Shown(148, u"Text2"), u"× 2");
  EXPECT_EQ(Shown(149, u"Text2"), u"× 2");
  EXPECT_EQ(Shown(150, u"Text2"), u"× 2");
  EXPECT_EQ(Shown(156, u"Text2"), u"+ 24");
  EXPECT_EQ(Shown(kResultCoinsRow, u"Text1"), u"Coins (×50)");
  EXPECT_EQ(Shown(kResultCoinsRow, u"Text2"), u"- 1\u00A0200");
  EXPECT_EQ(Shown(kResultFootnote, u"Text"), u"* Du verlierst keine Münzen an die künstlichen Intelligenz.");
  std::vector<int64_t> tracks;
  // Only play calls are collected, and the result track must be the only one.
  for (const SoundCall& call : sound.CallsOf(SoundCallKind::kPlay)) tracks.push_back(call.number);
  EXPECT_EQ(tracks, std::vector<int64_t>{kMusicResult});
}

}  // namespace
