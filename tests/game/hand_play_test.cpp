// Playing a hand card on small boards: onto a matching or an empty stack, a joker, a smash and its
// timing, extra cards; taking soldiers by Valence; the change of turn and the card-moving step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/announcements.h"
#include "game/card_movement.h"
#include "game/hand_play.h"
#include "game/match_setup.h"
#include "tests/game/rules_test_support.h"

namespace {

using rules_test::Fake;
using rules_test::RulesTest;

// Tests share the RulesTest fixture's match, clock and sound record. Play goes through the
// scheduler rather than calling PlayHandCard, so the tests also see the later steps that the play
// task schedules.
class HandPlay : public RulesTest {
 protected:
  // Schedules the play as the local move or the server's message does, due now.
  void Play(int64_t player, CardInstance* card, int64_t step = -1) {
    // A negative step leaves out the third argument, so the task gets only the player and the
    // handle. Any other value, such as kSmashFirstCard, is passed on as the play's step.
    if (step < 0)
      ScheduleStep(PlayHandCardTask, 0, {player, card->handle}, kAfterNoTask);
    else
      ScheduleStep(PlayHandCardTask, 0, {player, card->handle, step}, kAfterNoTask);
    // Only tasks due at the present clock run here. Steps the play schedules for later wait until
    // a test moves the clock with Run.
    RunDueTasks();
  }
};

// Stacks 1 and 2 hold a 4 and a 7. A 7 joins stack 2 with the slam sound, while a 9 finds no 9 and
// goes onto stack 0, the first empty stack, with the put sound.
TEST_F(HandPlay, ACardGoesOntoItsStackOrTheFirstEmptyOneAndTheTurnUpFollows) {
  struct Row {
    const char* name;
    int64_t number;
    int stack;            // where the card lands
    int64_t table_sound;  // put onto an empty stack, slam onto cards
  };
  const Row rows[] = {{"matching stack", 7, 2, kSoundSlam}, {"no stack of its number", 9, 0, kSoundPut}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ResetMatch();
    sound.calls.clear();
    Put(Stack(1), Soldier(4));
    Put(Stack(2), Soldier(7));
    CardInstance* card = Put(Player(0).hand, Soldier(row.number));
    Put(Player(0).hand, Soldier(11));
    CardInstance* next = Put(CurrentMatch().draw_pile, Soldier(12));
    // Both combo bits are set so the test can see that the play clears only the clearance bit:
    // kComboClearance | kComboRedKings leaves kComboRedKings.
    Player(0).combo_flags = kComboClearance | kComboRedKings;
    Play(0, card);
    EXPECT_EQ(Stack(row.stack).cards.back(), card);
    EXPECT_EQ(card->played, 1);
    EXPECT_EQ(Player(0).combo_flags, kComboRedKings) << "the clearance bonus can be won again";
    EXPECT_EQ(PlayedSounds(kPlayOverlap), (std::vector<int64_t>{row.table_sound}));
    // The turn-up is scheduled 400 ms after the play. At 399 ms the draw pile still holds its one
    // card, and one more ms moves it to the table and marks it played.
    Run(399, 1);
    EXPECT_TRUE(CurrentMatch().draw_pile.cards.size() == 1);
    Run(1, 1);
    EXPECT_TRUE(CurrentMatch().draw_pile.cards.empty()) << "the top card is turned up 400 ms later";
    EXPECT_EQ(next->played, 1);
  }
}

// The card defined with number 0 is the joker. It goes to its own player's soldiers instead of a
// stack, and a card from the draw pile replaces it in the hand.
TEST_F(HandPlay, AJokerGoesToTheOwnSoldiersAndItsReplacementIsDrawn) {
  struct Row {
    const char* name;
    int64_t joker_extra;
    int64_t connection;
    MatchState state_after;  // offline the same player plays again
    int64_t drawn_extra;
  };
  const Row rows[] = {{"offline", 0, 0, MatchState::WaitForHandCard, 0},
                      {"an extra joker draws an extra card", 1, 0, MatchState::WaitForHandCard, 1},
                      {"online the server decides", 0, 5, MatchState::None, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ResetMatch();
    // With a non-zero connection the state stays None after the play. Offline it returns to
    // WaitForHandCard, so the same player plays again.
    Fake().connection = row.connection;
    // The last argument of Put is the card's extra value. The drawn card takes it over, so a joker
    // with extra 1 draws a card with extra 1.
    CardInstance* joker = Put(Player(0).hand, Def(u"xx", 0, kTypeSoldier, kSetNone, 2), 0, row.joker_extra);
    CardInstance* replacement = Put(CurrentMatch().draw_pile, Soldier(5));
    Put(CurrentMatch().draw_pile, Soldier(6));
    Play(0, joker);
    EXPECT_EQ(Player(0).soldiers.cards, (std::vector<CardInstance*>{joker}));
    EXPECT_EQ(joker->played, 0) << "captured cards are not played";
    EXPECT_EQ(Player(0).hand.cards.size(), 1u);
    // The 5 and then the 6 are put onto the draw pile, and the drawn card is not the 5, so the 6,
    // the last one put, is the top.
    EXPECT_NE(Player(0).hand.cards[0], replacement) << "the top card is drawn";
    EXPECT_EQ(Player(0).hand.cards[0]->extra, row.drawn_extra);
    EXPECT_EQ(CurrentMatch().state, row.state_after);
    // No scheduled task after a joker means no turn-up follows, unlike a play onto a stack.
    EXPECT_EQ(CountTasks(-1), 0) << "no table card is turned";
  }
}

// The hand holds 11, 3, 11, an extra 11 and 11. Afterwards stack 0 holds its own 11 followed by
// the three plain 11s in hand order.
TEST_F(HandPlay, ASmashPlaysThreeEqualCardsDrawsTwoExtraCardsAndCountsOneDoubleChance) {
  Fake().tutorial_step = 12;  // the tutorial counts the double chance itself
  Match& match = CurrentMatch();
  match.current_player = 0;
  Put(Stack(0), Soldier(11));
  const CardDefinition& eleven = Soldier(11);
  CardInstance* first = Put(Player(0).hand, eleven);
  Put(Player(0).hand, Soldier(3));
  CardInstance* second = Put(Player(0).hand, eleven);
  // This 11 carries extra 1, so it is not counted among the three equal cards and stays in the
  // hand.
  CardInstance* extra_eleven = Put(Player(0).hand, eleven, 0, 1);
  CardInstance* third = Put(Player(0).hand, eleven);
  // The draw pile gets 2, 3, 4 and 5. The smash draws two extra cards, the turn-up takes one, and
  // one remains.
  for (int i = 0; i < 4; ++i) Put(match.draw_pile, Soldier(2 + i));
  const int64_t start = clock.now;
  Play(0, first, kSmashFirstCard);

  struct Moment {
    int64_t at;
    size_t on_stack, in_hand, drawn_left;
  };
  // 400 ms apart, then 2500 ms for the banner, two extra cards 100 ms apart, the turn-up 400 ms later.
  const Moment moments[] = {{0, 2, 4, 4},    {399, 2, 4, 4},  {400, 3, 3, 4},  {800, 4, 2, 4},
                            {3299, 4, 2, 4}, {3300, 4, 3, 3}, {3400, 4, 4, 2}, {3799, 4, 4, 2},
                            {3800, 4, 4, 1}};
  for (const Moment& m : moments) {
    // Run advances by the gap from the clock's present time, so each check falls exactly on start
    // plus at. The 399, 3299 and 3799 rows sit one ms before a step to show that it does not come
    // early.
    Run(start + m.at - clock.now, 1);
    EXPECT_EQ(Stack(0).cards.size(), m.on_stack) << "at " << m.at;
    EXPECT_EQ(Player(0).hand.cards.size(), m.in_hand) << "at " << m.at;
    EXPECT_EQ(match.draw_pile.cards.size(), m.drawn_left) << "at " << m.at;
  }
  EXPECT_EQ((std::vector<CardInstance*>{Stack(0).cards[1], Stack(0).cards[2], Stack(0).cards[3]}),
            (std::vector<CardInstance*>{first, second, third}));
  EXPECT_EQ(extra_eleven->played, 0) << "an equal extra card is no part of the smash";
  EXPECT_EQ(Player(0).double_chances, 1);
  EXPECT_EQ(match.banner.text, u"smash");
  // Over the stack of four: x 656 + 3 × 30 / 2, y 378.5 - 108 / 2.
  EXPECT_FLOAT_EQ(FindAnimatedValue(match.banner.x)->to, 701.0f);
  EXPECT_FLOAT_EQ(FindAnimatedValue(match.banner.y)->to, 324.5f);
  EXPECT_FLOAT_EQ(FindAnimatedValue(match.banner.scale)->to, 0.75f);
  // The banner lasts until 2500 ms after the third card lands at 800 ms, and that is also when the
  // first extra card is drawn.
  EXPECT_EQ(match.banner.end_time, start + 800 + 2500);
  // The two cards the smash draws carry extra 1, while the 3 dealt at the start keeps 0.
  for (const CardInstance* card : Player(0).hand.cards)
    if (card != extra_eleven) {
      EXPECT_EQ(card->extra, card->definition->Number == 3 ? 0 : 1);
    }
}

// Without a tutorial step the three cards still land within the 1000 ms run, but the double chance
// is not counted.
TEST_F(HandPlay, OutsideTheTutorialASmashLeavesTheDoubleChanceToTheServer) {
  Put(Stack(0), Soldier(11));
  const CardDefinition& eleven = Soldier(11);
  CardInstance* first = Put(Player(0).hand, eleven);
  Put(Player(0).hand, eleven);
  Put(Player(0).hand, eleven);
  Play(0, first, kSmashFirstCard);
  Run(1000);
  EXPECT_EQ(Stack(0).cards.size(), 4u);
  EXPECT_EQ(Player(0).double_chances, 0);
}

// Player 0 holds only the extra card. With a card in player 1's hand the play goes to the
// announcements; with both hands empty afterwards the next step is the turn-up.
TEST_F(HandPlay, AnExtraCardGoesStraightToTheAnnouncementsUnlessBothHandsAreEmpty) {
  struct Row {
    const char* name;
    bool other_card_in_hand;
    bool turns_up;
  };
  for (Row row : {Row{"a hand still holds cards", true, false}, Row{"both hands empty", false, true}}) {
    SCOPED_TRACE(row.name);
    ResetMatch();
    CardInstance* extra = Put(Player(0).hand, Soldier(6), 0, 1);
    if (row.other_card_in_hand) Put(Player(1).hand, Soldier(8));
    Put(CurrentMatch().draw_pile, Soldier(9));
    // Calling PlayHandCard directly returns which step follows, without running the scheduler.
    EXPECT_EQ(PlayHandCard(CurrentMatch(), 0, extra, kSingleCard),
              row.turns_up ? kPlayTurnsUpNext : kPlayGoesToAnnouncements);
  }
}

// A card on a table stack, a card in the opponent's hand and a null pointer each give the
// announcements result, and no pile or played mark changes.
TEST_F(HandPlay, ACardNotInThePlayersHandIsLeftWhereItIs) {
  CardInstance* table_card = Put(Stack(3), Soldier(5));
  CardInstance* theirs = Put(Player(1).hand, Soldier(5));
  EXPECT_EQ(PlayHandCard(CurrentMatch(), 0, table_card, kSingleCard), kPlayGoesToAnnouncements);
  EXPECT_EQ(PlayHandCard(CurrentMatch(), 0, theirs, kSingleCard), kPlayGoesToAnnouncements);
  EXPECT_EQ(PlayHandCard(CurrentMatch(), 0, nullptr, kSingleCard), kPlayGoesToAnnouncements);
  EXPECT_EQ(Stack(3).cards, (std::vector<CardInstance*>{table_card}));
  EXPECT_EQ(Player(1).hand.cards, (std::vector<CardInstance*>{theirs}));
  EXPECT_EQ(theirs->played, 0);
}

// ---- taking soldiers

class TakingSoldiers : public RulesTest {};

// From the top of the opponent's soldiers, within at most the last six, the first group whose
// valences add up to n moves over, top card first, and the sum taken is returned. For example, 3
// from 5, 1, 1, 2 takes the top 2 and the 1 below it.
TEST_F(TakingSoldiers, TheFirstSubsetOfTheLastSixThatMakesTheSumIsTaken) {
  struct Row {
    const char* name;
    std::vector<int64_t> valences;  // the opponent's soldiers, bottom first
    int64_t n;
    std::vector<size_t> taken;  // positions (bottom first) in the order they move
    int64_t result;
    std::vector<int64_t> speech;
  };
  // Other rows: too few (1 + 1 < 5) takes all; with no exact sum, one 3 is taken for 1; with seven
  // cards the bottom 1 lies outside the last six, so a 4 is taken for 1.
  const Row rows[] = {
      {"last cards 1, 3, 2: the 2", {2, 3, 1}, 2, {0}, 2, {kSpeechTwoSoldiersSwap}},
      {"one soldier of 1 for 2", {1}, 2, {0}, 1, {kSpeechOneSoldierSwaps}},
      {"too few: all of them", {1, 1}, 5, {1, 0}, 2, {kSpeechTwoSoldiersSwap}},
      {"3 from 5, 1, 1, 2: the last two", {5, 1, 1, 2}, 3, {3, 2}, 3, {}},
      {"no exact sum: the next larger", {3, 3}, 1, {1}, 3, {}},
      {"only the last six count", {1, 4, 4, 4, 4, 4, 4}, 1, {6}, 4, {}},
      {"none", {}, 2, {}, 0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ResetMatch();
    sound.calls.clear();
    std::vector<CardInstance*> cards;
    for (int64_t v : row.valences) cards.push_back(Put(Player(1).soldiers, Soldier(1, v)));
    // Player 0 already owns one soldier, so the taken cards must follow it in their moving order.
    CardInstance* own = Put(Player(0).soldiers, Soldier(2));
    EXPECT_EQ(TakeOpponentSoldiers(CurrentMatch(), 0, row.n), row.result);
    std::vector<CardInstance*> expected = {own};
    for (size_t i : row.taken) expected.push_back(cards[i]);
    EXPECT_EQ(Player(0).soldiers.cards, expected);
    // Each taken card plays one move sound, and speech comes on top only in the rows whose taken
    // sum is 1 or 2.
    EXPECT_EQ(PlayedSounds(kPlayOverlap).size(), row.taken.size() + row.speech.size());
    std::vector<int64_t> speech;
    for (int64_t number : PlayedSounds(kPlayOverlap))
      if (number != kSoundMove) speech.push_back(number);
    EXPECT_EQ(speech, row.speech);
  }
}

// ---- the change of turn and the card-moving step

class Steps : public RulesTest {};

// Each row starts from player 1 in the Result state. A value of 0 or 1 sets that player and waits
// for a hand card, -1 keeps the player and sets None, and 7 changes neither.
TEST_F(Steps, TheTurnChangeSetsThePlayerOrEndsTheTurns) {
  struct Row {
    int64_t value;
    int64_t player_after;
    MatchState state_after;
  };
  for (Row row : {Row{0, 0, MatchState::WaitForHandCard}, Row{1, 1, MatchState::WaitForHandCard},
                  Row{-1, 1, MatchState::None}, Row{7, 1, MatchState::Result}}) {
    CurrentMatch().current_player = 1;
    CurrentMatch().state = MatchState::Result;
    ScheduleStep(TurnChangeTask, 0, {row.value});
    RunDueTasks();
    EXPECT_EQ(CurrentMatch().current_player, row.player_after) << row.value;
    EXPECT_EQ(CurrentMatch().state, row.state_after) << row.value;
  }
}

// The first move takes the card from stack 0 to player 1's soldiers. The second still expects the
// card on stack 0, so it does nothing. The third names a handle no card has, so it does nothing
// either. CheckCardPlaces returns empty when each card lies in exactly one pile.
TEST_F(Steps, TheMoveStepMovesOnlyACardThatStillLiesWhereItExpects) {
  CardInstance* card = Put(Stack(0), Soldier(3));
  Match& match = CurrentMatch();
  ScheduleStep(MoveCardTask, 0, {card->handle, 0, PlayerPileNumber(1, kPileSoldiers), kMoveCapture});
  ScheduleStep(MoveCardTask, 0, {card->handle, 0, 5, kMoveCapture});
  ScheduleStep(MoveCardTask, 0, {card->handle + 1000, PlayerPileNumber(1, kPileSoldiers), 5, kMoveCapture});
  RunDueTasks();
  EXPECT_EQ(Player(1).soldiers.cards, (std::vector<CardInstance*>{card}));
  EXPECT_TRUE(Stack(5).cards.empty());
  EXPECT_EQ(CheckCardPlaces(match), "");
}

}  // namespace
