// Combination bonuses: every set won and almost won with its banner and speech, sets lost for both,
// one announcement at a time, the clearance bonus, the mission and the double chance, and the
// tutorial's turn passing after the check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/combination_bonuses.h"
#include "game/match_setup.h"
#include "gui/graphic.h"
#include "script/number_text.h"
#include "tests/game/rules_test_support.h"

namespace {

using rules_test::Fake;
using rules_test::RulesTest;

// Fixture for the combination bonus check: set cards are built with Def, Check runs the check for
// one player of the current match, and Fill lays count copies of one definition on a pile.
class Bonuses : public RulesTest {
 protected:
  // The three kings and the golden officer carry set tags, while the plain officer and the hero
  // carry none, so for those only the card type and the count in the pile decide.
  const CardDefinition& red_king = Def(u"1K", 1, kTypeKing, kSetRedKings);
  const CardDefinition& green_king = Def(u"4K", 4, kTypeKing, kSetGreenKings);
  const CardDefinition& blue_king = Def(u"6K", 6, kTypeKing, kSetBlueKings);
  const CardDefinition& golden_officer = Def(u"2O", 2, kTypeOfficer, kSetGoldenOfficers);
  const CardDefinition& officer = Def(u"5O", 5, kTypeOfficer);
  const CardDefinition& hero = Def(u"1H", 1, kTypeHero);

  int64_t Check(int64_t player) { return CheckCombinationBonuses(CurrentMatch(), player); }
  void Fill(CardPile& pile, const CardDefinition& d, int count) {
    for (int i = 0; i < count; ++i) Put(pile, d);
  }
};

TEST_F(Bonuses, EachSetIsWonAtItsCountAndAlmostOneCardShort) {
  struct Row {
    const char* name;
    PlayerPileKind pile;
    const CardDefinition* card;
    int count;
    ComboFlags bit;
    bool won, almost;
    int64_t speech;
    const char16_t* text;
  };
  // Kings and golden officers win at three and are almost won at two. Officer power wins from
  // seven officers on and is almost won at six, while five counts as neither. Heroes win at five
  // and are almost won at four.
  const Row rows[] = {
      {"red kings", kPileKings, &red_king, 3, kComboRedKings, true, false, kSpeechRedKings, u"red kings"},
      {"red kings almost", kPileKings, &red_king, 2, kComboRedKings, false, true, 0, nullptr},
      {"green kings", kPileKings, &green_king, 3, kComboGreenKings, true, false, kSpeechGreenKings,
       u"green kings"},
      {"blue kings", kPileKings, &blue_king, 3, kComboBlueKings, true, false, kSpeechBlueKings,
       u"blue kings"},
      {"blue kings almost", kPileKings, &blue_king, 2, kComboBlueKings, false, true, 0, nullptr},
      {"golden officers", kPileOfficers, &golden_officer, 3, kComboGoldenOfficers, true, false,
       kSpeechGoldenOfficers, u"golden officers"},
      {"officer power at seven", kPileOfficers, &officer, 7, kComboOfficerPower, true, false,
       kSpeechOfficerPower, u"officer power"},
      {"officer power at nine", kPileOfficers, &officer, 9, kComboOfficerPower, true, false,
       kSpeechOfficerPower, u"officer power"},
      {"officer power almost at six", kPileOfficers, &officer, 6, kComboOfficerPower, false, true, 0,
       nullptr},
      {"officer power not almost at five", kPileOfficers, &officer, 5, kComboOfficerPower, false, false, 0,
       nullptr},
      {"five heroes", kPileHeroes, &hero, 5, kComboFiveHeroes, true, false, kSpeechFiveHeroes,
       u"five heroes"},
      {"five heroes almost", kPileHeroes, &hero, 4, kComboFiveHeroes, false, true, 0, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row starts from a fresh match, an empty sound log and a banner end time of 0, so a row
    // that wins nothing can be told by that end time staying 0.
    ResetMatch();
    sound.calls.clear();
    CurrentMatch().banner.end_time = 0;
    Put(Stack(0), Soldier(7));  // a card on the table: no clearance bonus
    Fill(PlayerPile(CurrentMatch(), 1, row.pile), *row.card, row.count);
    // An almost-won set is only flagged: it shows no banner and plays no speech, so the check
    // still reports nothing new.
    EXPECT_EQ(Check(1), row.won ? 0 : 1);
    EXPECT_EQ(Player(1).combo_flags & row.bit, row.won ? row.bit : 0);
    EXPECT_EQ(Player(1).almost_flags & row.bit, row.almost ? row.bit : 0);
    std::vector<int64_t> speech = row.won ? std::vector<int64_t>{row.speech} : std::vector<int64_t>{};
    EXPECT_EQ(PlayedSounds(kPlayOverlap), speech);
    if (row.won) {
      const AnnouncementBanner& banner = CurrentMatch().banner;
      EXPECT_EQ(banner.text, row.text);
      EXPECT_EQ(banner.value, row.bit);
      EXPECT_FLOAT_EQ(FindAnimatedValue(banner.scale)->to, 1.0f);
      EXPECT_FLOAT_EQ(AnimatedValueNow(banner.x), 800.0f);
      // The single pending task is the rerun of the check, which gives the next set its turn at
      // the banner.
      EXPECT_EQ(CountTasks(-1), 1) << "the check runs again 2500 ms later";
    } else {
      EXPECT_EQ(CurrentMatch().banner.end_time, 0);
      EXPECT_EQ(CountTasks(-1), 0);
    }
  }
}

// With two sets won at once, only the first is announced; the second follows when the check
// reruns, and points are added only by the run that finds nothing new.
TEST_F(Bonuses, TwoSetsWithOneCaptureAreAnnouncedOneAfterTheOtherAndThenScored) {
  Put(Stack(0), Soldier(7));
  Fill(Player(0).kings, red_king, 3);
  Fill(Player(0).officers, golden_officer, 3);
  ScheduleStep(CheckBonusesTask, 0, {0}, kAfterNoTask);
  RunDueTasks();
  EXPECT_EQ(CurrentMatch().banner.text, u"red kings");
  EXPECT_EQ(Player(0).points, 0) << "not scored yet";
  // At 2499 ms the red kings banner is still up; the rerun fires at exactly 2500 ms.
  Run(2499, 1);
  EXPECT_EQ(CurrentMatch().banner.text, u"red kings");
  Run(1, 1);
  EXPECT_EQ(CurrentMatch().banner.text, u"golden officers");
  EXPECT_EQ(Player(0).points, 0);
  Run(2500, 1);
  EXPECT_EQ(CountTasks(-1), 0);
  // The two sets add 8 points in all, and they are added only at the third check, 5000 ms after
  // the first.
  EXPECT_EQ(Player(0).points, 3 + 5) << "scored once nothing new was found";
}

TEST_F(Bonuses, SetsThatBothPlayersStartedAreLostForBoth) {
  struct Row {
    const char* name;
    PlayerPileKind pile;
    const CardDefinition* card;
    int each;
    ComboFlags lost;
  };
  // One card of a set in each player's pile already loses it. Officer power is lost at three
  // officers each but not at two each, which leaves lost_sets at 0.
  const Row rows[] = {
      {"one green king each", kPileKings, &green_king, 1, kComboGreenKings},
      {"one golden officer each", kPileOfficers, &golden_officer, 1,
       kComboGoldenOfficers},
      {"three officers each", kPileOfficers, &officer, 3, kComboOfficerPower},
      {"two officers each", kPileOfficers, &officer, 2, 0},
      {"a hero each", kPileHeroes, &hero, 1, kComboFiveHeroes},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ResetMatch();
    Put(Stack(0), Soldier(7));
    Fill(PlayerPile(CurrentMatch(), 0, row.pile), *row.card, row.each);
    Fill(PlayerPile(CurrentMatch(), 1, row.pile), *row.card, row.each);
    Check(0);
    EXPECT_EQ(CurrentMatch().lost_sets, row.lost);
  }
  // A lost set is no longer looked at: two more green kings win nothing.
  ResetMatch();
  Put(Stack(0), Soldier(7));
  Fill(Player(0).kings, green_king, 3);
  Fill(Player(1).kings, green_king, 1);
  EXPECT_EQ(Check(0), 1);
  EXPECT_EQ(Player(0).combo_flags & kComboGreenKings, 0);
  EXPECT_EQ(Player(0).almost_flags & kComboGreenKings, 0);
}

// The won flag stays set after the first check, so a second check over the same five heroes finds
// nothing new.
TEST_F(Bonuses, AWonSetIsNotAnnouncedAgain) {
  Put(Stack(0), Soldier(7));
  Fill(Player(0).heroes, hero, 5);
  EXPECT_EQ(Check(0), 0);
  EXPECT_EQ(Check(0), 1);
}

TEST_F(Bonuses, TheClearanceBonusNeedsAnEmptyTableAndCardsLeftToDraw) {
  struct Row {
    const char* name;
    bool card_on_table, cards_to_draw, already_won;
    bool bonus;
  };
  // The bonus needs an empty table and a card in the draw pile, and it must not have been won
  // already; each row takes away one of these conditions.
  const Row rows[] = {{"empty table, cards to draw", false, true, false, true},
                      {"empty draw pile", false, false, false, false},
                      {"a card on the table", true, true, false, false},
                      {"won this turn already", false, true, true, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ResetMatch();
    sound.calls.clear();
    CurrentMatch().banner.text.clear();
    if (row.card_on_table) Put(Stack(5), Soldier(3));
    if (row.cards_to_draw) Put(CurrentMatch().draw_pile, Soldier(4));
    // A clearance flag set beforehand stands for a bonus already won this turn.
    if (row.already_won) Player(0).combo_flags = kComboClearance;
    // This opponent soldier is the card that moves to player 0 when the bonus pays out.
    Put(Player(1).soldiers, Soldier(9));
    ScheduleStep(CheckBonusesTask, 0, {0}, kAfterNoTask);
    RunDueTasks();
    EXPECT_EQ(CurrentMatch().banner.text, row.bonus ? u"Abräumbonus" : u"");
    EXPECT_EQ(PlayedSounds(kPlayOverlap), row.bonus ? std::vector<int64_t>{kSpeechCleanDeck} : std::vector<int64_t>{});
    if (!row.bonus) {
      EXPECT_EQ(CountTasks(-1), 0);
      continue;
    }
    EXPECT_EQ(Player(0).combo_flags & kComboClearance, kComboClearance);
    // The soldier moves at 2500 ms, and the rerun of the check comes 400 ms after that, so the
    // queue is empty only at 2900 ms.
    Run(2499, 1);
    EXPECT_TRUE(Player(0).soldiers.cards.empty());
    Run(1, 1);
    EXPECT_EQ(Player(0).soldiers.cards.size(), 1u) << "one soldier swaps the side 2500 ms later";
    Run(399, 1);
    EXPECT_EQ(CountTasks(-1), 1);
    Run(1, 1);
    EXPECT_EQ(CountTasks(-1), 0) << "and the check runs again 400 ms after that";
  }
}

TEST_F(Bonuses, TheMissionIsAlmostCompleteWithOneCardAndCompleteWithAll) {
  Match& match = CurrentMatch();
  Put(Stack(0), Soldier(7));
  // A mission of three cards with factor 3; its cards may lie in any of the player's capture
  // piles.
  match.mission.factor = 3;
  match.mission.cards = {&red_king, &hero, &officer};
  // The marks are the own and the opponent's mission pictures.
  Graphic* own_mark = CreateGraphic(5);
  AddGraphicFrame(own_mark->number, surface.AddPicture(8, 8));
  Graphic* opponent_mark = CreateGraphic(6);
  AddGraphicFrame(opponent_mark->number, surface.AddPicture(8, 8));
  const std::u16string own = IntegerAsText(GraphicSprite(5, 0));

  // Intended: a single card of the mission is already "almost".
  Put(Player(0).heroes, hero);
  EXPECT_EQ(CheckMissionCards(match, 0), 1);
  Check(0);
  EXPECT_EQ(Player(0).almost_flags & kComboMission, kComboMission);
  // The hero is the second mission card, so it is the second mark that shows the own picture,
  // while the red king's mark stays empty.
  EXPECT_EQ(Fake().Variable(kMissionFirstMark + 1, u"Image"), own);
  EXPECT_EQ(Fake().Variable(kMissionFirstMark, u"Image"), u"");

  Put(Player(0).soldiers, red_king);  // found in any capture pile
  EXPECT_EQ(CheckMissionCards(match, 0), 2);
  // Two of three cards are not enough, so the mission flag stays clear.
  EXPECT_EQ(Player(0).combo_flags & kComboMission, 0);
  Put(Player(0).officers, officer);
  EXPECT_EQ(CheckMissionCards(match, 0), 3);
  EXPECT_EQ(Player(0).combo_flags & kComboMission, kComboMission);
  EXPECT_EQ(CheckMissionCards(match, 0), 0) << "a complete mission counts no more";

  // The opponent holding a card of it too makes the mission lost for both.
  Player(1).kings.cards.clear();
  Put(Player(1).kings, red_king);
  // Clearing the flags keeps the mission from counting as already won, so this check can find it
  // lost.
  Player(0).combo_flags = 0;
  Check(0);
  EXPECT_EQ(match.lost_sets & kComboMission, kComboMission);
  EXPECT_EQ(Fake().Variable(kMissionFirstMark, u"Image"), IntegerAsText(GraphicSprite(6, 0)))
      << "the opponent's card is marked with the opponent's picture";

  match.mission.cards.clear();
  // An empty mission card list makes the count 0.
  EXPECT_EQ(CheckMissionCards(match, 1), 0) << "no mission";
}

// The double chance bit is set only once the player has at least one double chance.
TEST_F(Bonuses, ADoubleChanceSetsItsBit) {
  Put(Stack(0), Soldier(7));
  Check(0);
  EXPECT_EQ(Player(0).combo_flags & kComboDoubleChance, 0);
  Player(0).double_chances = 1;
  Check(0);
  EXPECT_EQ(Player(0).combo_flags & kComboDoubleChance, kComboDoubleChance);
}

TEST_F(Bonuses, InTheTutorialTheTurnPassesAfterTheCheckExceptOnItsOwnSteps) {
  // At tutorial steps 0–4, 11, 13 and 16 the turn stays with player 1 and the state stays None. At
  // every other step up to 17, the turn goes to player 0 and the state becomes WaitForHandCard.
  for (int64_t step = 0; step <= 17; ++step) {
    SCOPED_TRACE(step);
    ResetMatch();
    Put(Stack(0), Soldier(7));
    Fake().tutorial_step = step;
    CurrentMatch().current_player = 1;
    ScheduleStep(CheckBonusesTask, 0, {1}, kAfterNoTask);
    RunDueTasks();
    bool passes = step != 0 && step != 1 && step != 2 && step != 3 && step != 4 && step != 11 && step != 13 &&
                  step != 16;
    EXPECT_EQ(CurrentMatch().current_player, passes ? 0 : 1);
    EXPECT_EQ(CurrentMatch().state, passes ? MatchState::WaitForHandCard : MatchState::None);
  }
}

TEST_F(Bonuses, AnAnnouncementKeepsTheTurnUntilTheCheckFindsNothingNew) {
  // Step 6 is one where the turn passes, so any delay comes only from the announcement.
  Fake().tutorial_step = 6;
  Put(Stack(0), Soldier(7));
  Fill(Player(0).kings, green_king, 3);
  CurrentMatch().current_player = 0;
  ScheduleStep(CheckBonusesTask, 0, {0}, kAfterNoTask);
  RunDueTasks();
  EXPECT_EQ(CurrentMatch().current_player, 0);
  // The rerun at 2500 ms finds nothing new, so only then does the turn go to player 1.
  Run(2500, 1);
  EXPECT_EQ(CurrentMatch().current_player, 1);
  EXPECT_EQ(CurrentMatch().state, MatchState::WaitForHandCard);
}

}  // namespace
