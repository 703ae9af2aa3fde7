// Resolving table stacks: the pick phase for the local player, the computer and online; captures of
// two, three and four cards with their soldier swaps; jokers and cards of no type; the combination
// hints of the local player's captures and the hint window's layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/card_movement.h"
#include "game/match_setup.h"
#include "game/random.h"
#include "gui/animated_value.h"
#include "gui/graphic.h"
#include "script/number_text.h"
#include "tests/game/rules_test_support.h"

namespace {

using rules_test::Fake;
using rules_test::RulesTest;

class Resolving : public RulesTest {
 protected:
  // All four definitions carry number 4, so a played card of any of them can capture the others,
  // and a played soldier 4 sees two different matching table cards.
  const CardDefinition& hero = Def(u"4H", 4, kTypeHero);
  const CardDefinition& officer = Def(u"4O", 4, kTypeOfficer);
  const CardDefinition& king = Def(u"4K", 4, kTypeKing, kSetGreenKings);
  const CardDefinition& soldier = Def(u"4", 4, kTypeSoldier);

  // Tests read 0 as "the turn waits for a pick" and 1 as "resolution finished".
  int64_t Resolve(int64_t player) { return ResolveTableStacks(CurrentMatch(), player); }
};

// Set by each row to the card the computer's chooser should name.
CardInstance* computer_choice = nullptr;
// Installed as the pick procedure; it checks it is asked to skip cards played this turn, then
// returns the remembered card.
CardInstance* ChooseRemembered(CardPile&, int64_t skip_played) {
  EXPECT_EQ(skip_played, 1);
  return computer_choice;
}

TEST_F(Resolving, ACardOnTwoDifferentTableCardsNeedsAPick) {
  struct Row {
    const char* name;
    int64_t current_player;
    int64_t connection, tutorial_step;
    bool computer_chooser;  // the computer's chooser names the second card
    bool waits;             // the turn waits for a pick
    bool window;            // the local pick window opens
    int taken;              // 0 none, 1 the first table card, 2 the second
  };
  const Row rows[] = {
      {"local player", 0, 0, 0, false, true, true, 0},
      {"computer choosing the second card", 1, 0, 0, true, false, false, 2},
      {"computer without a chooser takes the second", 1, 0, 0, false, false, false, 2},
      {"online the server asks", 0, 3, 0, false, true, false, 0},
      {"online the server asks the computer's opponent too", 1, 3, 0, false, true, false, 0},
      {"the tutorial decides locally even when connected", 1, 3, 4, false, false, false, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ResetMatch();
    // The fake is reset for each row, so a window shown or a value set in an earlier row cannot
    // satisfy this row's checks.
    Fake() = rules_test::FakeInterface{};
    Fake().connection = row.connection;
    Fake().tutorial_step = row.tutorial_step;
    CurrentMatch().current_player = row.current_player;
    CardInstance* first = Put(Stack(2), officer);
    CardInstance* second = Put(Stack(2), king);
    // The played soldier 4 lies on an officer 4 and a king 4, which differ, so one of them must be
    // chosen.
    CardInstance* played = Put(Stack(2), soldier, 1);
    computer_choice = second;
    SetPickCandidateProcedure(row.computer_chooser ? ChooseRemembered : nullptr);
    int64_t player = row.current_player;
    EXPECT_EQ(Resolve(player) == 0, row.waits);
    EXPECT_EQ(Fake().Shown(kCardChoiceWindow), row.window);
    if (row.window) {
      EXPECT_EQ(Fake().values[kCardChoiceFirst], first->card_id);
      EXPECT_EQ(Fake().values[kCardChoiceSecond], second->card_id);
      // The test definitions have no picture, so the window's image variable reads "-1".
      EXPECT_EQ(Fake().Variable(kCardChoiceFirst, u"Image"), u"-1") << "a card without a picture";
      EXPECT_EQ(Fake().Variable(kCardChoiceSecondButton, u"Text"), u"pick");
    }
    // When the turn waits, nothing moves: all three cards stay and the played mark is kept for
    // when the pick arrives.
    if (row.waits) {
      EXPECT_EQ(Stack(2).cards.size(), 3u);
      EXPECT_EQ(played->played, 1) << "the turn is not over";
      continue;
    }
    // Every row that does not wait takes the second card, so the officer stays. The played soldier
    // goes to the player's soldier pile, and the taken card goes to its own type's pile.
    CardInstance* stays = row.taken == 2 ? first : second;
    EXPECT_EQ(Stack(2).cards, (std::vector<CardInstance*>{stays}));
    EXPECT_EQ(stays->stays, 0) << "the flags end with the turn";
    EXPECT_EQ(Player(player).soldiers.cards, (std::vector<CardInstance*>{played}));
  }
}

TEST_F(Resolving, TheLocalPlayersPickCapturesThePickedCard) {
  CurrentMatch().current_player = 0;
  CardInstance* first = Put(Stack(2), officer);
  CardInstance* second = Put(Stack(2), king);
  Put(Stack(2), soldier, 1);
  EXPECT_EQ(Resolve(0), 0);
  // What the pick window's first button does: every other table card of the stack stays.
  second->stays = 1;
  // Runs the resolving step for player 0 again, as the window's button would. The stays mark on
  // the king leaves the officer as the only card to take.
  ScheduleStep(ResolveStacksTask, 0, {0}, kAfterNoTask);
  RunDueTasks();
  EXPECT_EQ(Stack(2).cards, (std::vector<CardInstance*>{second}));
  EXPECT_EQ(Player(0).officers.cards, (std::vector<CardInstance*>{first}));
}

TEST_F(Resolving, TwoEqualTableCardsNeedNoPick) {
  const CardDefinition& five = Soldier(5);
  CardInstance* first = Put(Stack(0), five);
  CardInstance* second = Put(Stack(0), five);
  CardInstance* played = Put(Stack(0), Soldier(5), 1);
  // Two equal fives need no choice. The upper one is captured after the played card, and the lower
  // one stays on the table.
  EXPECT_EQ(Resolve(0), 1);
  EXPECT_FALSE(Fake().Shown(kCardChoiceWindow));
  EXPECT_EQ(Stack(0).cards, (std::vector<CardInstance*>{first}));
  EXPECT_EQ(Player(0).soldiers.cards, (std::vector<CardInstance*>{played, second}));
}

TEST_F(Resolving, CapturesByStackSizeWithTheirSoldierSwaps) {
  struct Row {
    const char* name;
    // Cards are placed bottom-up as hero, officer, king and soldier, so a captured stack always
    // adds one hero and one card of each type below its size.
    std::vector<int64_t> played;  // bottom first: 1 played this turn
    int64_t owner_before;         // three-stack owner
    bool captured;
    int64_t owner_after, three_stacks;
    int64_t swaps;
    bool release_sound;
  };
  const Row rows[] = {
      {"a kiss", {1, 1}, -1, true, -1, 0, 1, false},
      {"a card on one table card", {0, 1}, -1, true, -1, 0, 0, false},
      {"a hand card on one table card and the turned card", {0, 1, 1}, -1, false, 0, 1, 0, false},
      {"the player's own three-stack", {0, 0, 0, 1}, 0, true, -1, 0, 2, true},
      {"the opponent's three-stack", {0, 0, 0, 1}, 1, true, -1, 0, 1, true},
      {"angel kiss", {0, 0, 1, 1}, -1, true, -1, 0, 1, false},
      {"a lone card on an empty stack", {1}, -1, false, -1, 0, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ResetMatch();
    sound.calls.clear();
    const CardDefinition* by_position[] = {&hero, &officer, &king, &soldier};
    std::vector<CardInstance*> cards;
    for (size_t i = 0; i < row.played.size(); ++i) cards.push_back(Put(Stack(4), *by_position[i], row.played[i]));
    Stack(4).three_stack_owner = row.owner_before;
    // Three soldiers on the opponent's pile for the swaps to draw from.
    for (int i = 0; i < 3; ++i) Put(Player(1).soldiers, Soldier(2));
    // A later step keeps the chain long; the swap does not wait for it.
    ScheduleStep(DealTableCardTask, 5000, {});
    // Rows by played marks: {0,1,1} does not capture but makes player 0 the owner of a
    // three-stack. Capturing player 0's own three-stack swaps two soldiers, and the opponent's
    // swaps one. Both of those play the release sound, and a kiss or an angel kiss swaps one.
    EXPECT_EQ(Resolve(0), 1);
    EXPECT_EQ(Stack(4).cards.empty(), row.captured);
    EXPECT_EQ(Stack(4).three_stack_owner, row.owner_after);
    EXPECT_EQ(Player(0).three_card_stacks, row.three_stacks);
    if (row.captured) {
      EXPECT_EQ(Player(0).heroes.cards.size(), 1u);
      EXPECT_EQ(Player(0).officers.cards.size(), row.played.size() >= 2 ? 1u : 0u);
      EXPECT_EQ(Player(0).kings.cards.size(), row.played.size() >= 3 ? 1u : 0u);
      EXPECT_EQ(Player(0).soldiers.cards.size(), row.played.size() >= 4 ? 1u : 0u);
    }
    std::vector<int64_t> effects = PlayedSounds(kPlayOverlap);
    EXPECT_EQ(std::count(effects.begin(), effects.end(), kSoundRelease), row.release_sound ? 1 : 0);
    size_t soldiers_before = Player(0).soldiers.cards.size();
    // 399 ms pass with no swap, and the 400th millisecond brings it, even though the dealing step
    // scheduled at 5000 ms is still pending.
    Run(399, 1);
    EXPECT_EQ(Player(0).soldiers.cards.size(), soldiers_before);
    Run(1, 1);
    EXPECT_EQ(Player(0).soldiers.cards.size(), soldiers_before + static_cast<size_t>(row.swaps))
        << "the swaps come 400 ms later";
    // Resolving clears the played mark on every card in the match, whether it was captured or left
    // on the table.
    for (const CardInstance* card : CurrentMatch().cards) EXPECT_EQ(card->played, 0);
  }
}

TEST_F(Resolving, JokersOnTopGoToTheSoldiersFirst) {
  // Jokers have no type and number 0, with valences 2 and 3. Both are played on top of a played
  // soldier 3 that lies on a soldier 3.
  const CardDefinition& joker = Def(u"xx", 0, kTypeNone, kSetNone, 2);
  Put(Stack(0), Soldier(3));
  Put(Stack(0), Soldier(3), 1);
  CardInstance* j1 = Put(Stack(0), joker, 1);
  CardInstance* j2 = Put(Stack(0), Def(u"xxx", 0, kTypeNone, kSetNone, 3), 1);
  EXPECT_EQ(Resolve(1), 1);
  EXPECT_TRUE(Stack(0).cards.empty());
  ASSERT_EQ(Player(1).soldiers.cards.size(), 4u);
  // The soldiers pile takes the jokers from the top down, j2 then j1, before the two soldiers.
  EXPECT_EQ(Player(1).soldiers.cards[0], j2);
  EXPECT_EQ(Player(1).soldiers.cards[1], j1);
}

TEST_F(Resolving, ACardOfNoKnownTypeStaysAndBlocksTheCardsBelowIt) {
  CardInstance* below = Put(Stack(0), Soldier(6));
  // Unlike the jokers, this card has no type but carries a number. It is neither captured nor
  // capturing, so the soldier below stays too, and resolution still reports 1.
  CardInstance* odd = Put(Stack(0), Def(u"odd", 6, kTypeNone), 1);
  EXPECT_EQ(Resolve(0), 1);
  EXPECT_EQ(Stack(0).cards, (std::vector<CardInstance*>{below, odd}));
}

// ---- combination hints

class Hints : public RulesTest {
 protected:
  game_test::ResourceFolder folder;
  void SetUp() override {
    RulesTest::SetUp();
    // The card definitions and hints come from the "hints" fixture folder, so names such as "2O"
    // and the hint titles refer to that data.
    folder.CopyFixture("hints");
    LoadCardTables(folder.path());
    Fake().game_tips = 1;
    // The layout centres pictures on half this width, 200.
    Fake().variables[{kHintWindow, u"Width"}] = u"400";
  }
  // Puts a table copy and a played copy of the same definition on stack 0. The played one captures
  // the other for the given player, so two cards of that definition are captured.
  CardInstance* CaptureFor(int64_t player, const char16_t* name) {
    const CardDefinition* d = FindCardDefinition(name);
    Put(Stack(0), *d);
    CardInstance* card = Put(Stack(0), *d, 1);
    ResolveTableStacks(CurrentMatch(), player);
    return card;
  }
  // Draws after the shuffles, compared with a generator advanced by hand.
  static int64_t NextAfter(int64_t seed, int draws) {
    RandomSetSeed(seed);
    for (int i = 0; i < draws; ++i) RandomUpTo(1);
    return RandomUpTo(1000000);
  }
};

TEST_F(Hints, EveryCardTheLocalPlayerCapturesShufflesTheHintsAndShowsOneThatHoldsIt) {
  RandomSetSeed(5);
  CaptureFor(0, u"2O");
  std::u16string title = Fake().Variable(kHintWindow, u"Title");
  const CombinationHint* shown = FindCombinationHint(title);
  ASSERT_NE(shown, nullptr) << "a hint was shown";
  EXPECT_TRUE(HintShowsCard(*shown, *FindCardDefinition(u"2O")));
  // Only one 2O is held, so the officer-power hint, which needs five officers, must not be the one
  // chosen.
  EXPECT_NE(title, u"officer power") << "not with fewer than five officers";
  EXPECT_EQ(Fake().Variable(kHintText, u"Text"), u"hint " + title);
  // The slide's target is 145; SetUp started it at -200, off view.
  EXPECT_FLOAT_EQ(FindAnimatedValue(kHintSlideValue)->to, 145.0f) << "the hint window slides in";
  int64_t next = RandomUpTo(1000000);
  // Eighteen numbers were consumed, nine for each of the two captured cards, so the next draw
  // matches a generator advanced 18 times from seed 5.
  EXPECT_EQ(next, NextAfter(5, 2 * 9)) << "two captured cards, nine numbers each";
}

TEST_F(Hints, TheOfficerPowerHintWaitsForFiveOfficers) {
  for (int officers : {4, 5}) {
    SCOPED_TRACE(officers);
    ResetMatch();
    for (int i = 0; i < officers; ++i) Put(Player(0).officers, *FindCardDefinition(u"7O"));
    // The played "5K" is captured first (its only hint is green kings), then "5O", which stands in the
    // officer-power hint only.
    Put(Stack(0), *FindCardDefinition(u"5O"));
    Put(Stack(0), *FindCardDefinition(u"5K"), 1);
    ResolveTableStacks(CurrentMatch(), 0);
    // With five officers, 5O's capture shows officer power over green kings. With four it shows
    // nothing, and the title keeps the green-kings hint from 5K.
    EXPECT_EQ(Fake().Variable(kHintWindow, u"Title"), officers == 5 ? u"officer power" : u"green kings");
  }
}

TEST_F(Hints, WithoutTipsOrForTheOpponentNoHintShows) {
  struct Row {
    const char* name;
    int64_t player, tips;
    bool tutorial_window;
    int draws;
  };
  // Tips off and an open tutorial window hide the hint, but the local player's shuffles still
  // consume 18 numbers. The opponent's captures consume none.
  for (Row row : {Row{"tips off", 0, 0, false, 18}, Row{"the tutorial window open", 0, 1, true, 18},
                  Row{"the opponent", 1, 1, false, 0}}) {
    SCOPED_TRACE(row.name);
    ResetMatch();
    // The title is erased first so a title left by an earlier row cannot satisfy the empty check.
    Fake().variables.erase({kHintWindow, u"Title"});
    Fake().game_tips = row.tips;
    if (row.tutorial_window) Fake().shown.insert(kTutorialWindow);
    RandomSetSeed(9);
    CaptureFor(row.player, u"1H");
    EXPECT_EQ(Fake().Variable(kHintWindow, u"Title"), u"");
    int64_t next = RandomUpTo(1000000);
    EXPECT_EQ(next, NextAfter(9, row.draws)) << "the shuffles still happen for the local player";
    // The tutorial window is closed again so it cannot affect the next row.
    Fake().shown.erase(kTutorialWindow);
  }
}

TEST_F(Hints, TheHintWindowCentresItsPicturesByTheirNumber) {
  struct Row {
    size_t pictures;
    int64_t first_x, step;
  };
  // x0 = 400 / 2.
  const Row rows[] = {{1, 200, 70}, {2, 165, 70}, {3, 155, 45}, {4, 200, 70}, {5, 130, 35}, {9, 120, 20}};
  int64_t graphic = FindCardDefinition(u"1H")->Image;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.pictures);
    CombinationHint hint;
    hint.name = u"name";
    hint.hint = u"text";
    for (size_t k = 0; k < row.pictures; ++k) hint.pictures.push_back({HintPicture::kCardPicture, graphic, nullptr});
    ShowCombinationHint(hint);
    for (int64_t k = 0; k < 9; ++k) {
      // All nine picture slots get an X from the same formula, even beyond the count. Slots past
      // the count get image "-1", and the used slots show the graphic's first sprite.
      EXPECT_EQ(Fake().Variable(kHintFirstPicture + k, u"X"), IntegerAsText(row.first_x + row.step * k)) << k;
      EXPECT_EQ(Fake().Variable(kHintFirstPicture + k, u"Image"),
                static_cast<size_t>(k) < row.pictures ? IntegerAsText(GraphicSprite(graphic, 0)) : u"-1")
          << k;
    }
    EXPECT_EQ(Fake().Variable(kHintWindow, u"Title"), u"name");
    EXPECT_EQ(Fake().Variable(kHintText, u"Text"), u"text");
  }
}

}  // namespace
