// The tutorial's course of play on the rules alone: the shipped card data and the fixed deal, the
// tutorial's pages stood in for by their step numbers and the steps they schedule, the local player's
// highlighted cards played as the release does, and the computer's cards named as it chooses them.
// Each page's outcome is checked where the rules make it: captures, turned cards, banners, speech,
// the pick window, the smash, the swaps and whose turn it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/announcements.h"
#include "game/hand_play.h"
#include "game/match_setup.h"
#include "tests/game/rules_test_support.h"

namespace {

using rules_test::Fake;
using rules_test::Ids;
using rules_test::RulesTest;

CardInstance* computer_takes = nullptr;
CardInstance* TakeNamedCard(CardPile&, int64_t) { return computer_takes; }

class TutorialCourse : public RulesTest {
 protected:
  game_test::ResourceFolder folder;

  bool LoadShippedDeck() {
    if (!std::filesystem::exists(rules_test::ShippedCards())) return false;
    folder.Write("Cards.xml", game_test::ReadText(rules_test::ShippedCards()));
    LoadCardDefinitions(folder.path());
    return DeckSize() == 51;
  }
  void Page(int64_t step) {
    Fake().tutorial_step = step;
    Fake().values[kTutorialWindow] = step;
  }
  void Settle() {
    RunUntilIdle();
    ASSERT_EQ(CountTasks(-1), 0);
    ASSERT_EQ(CheckCardPlaces(CurrentMatch()), "");
  }
  CardInstance* InHand(int p, int64_t id) {
    for (CardInstance* card : Player(p).hand.cards)
      if (card->card_id == id) return card;
    return nullptr;
  }
  CardInstance* InHand(int p, const std::u16string& name) {
    for (CardInstance* card : Player(p).hand.cards)
      if (card->definition->Name == name) return card;
    return nullptr;
  }
  // The local release: the card is scheduled after the last step and the state waits no more.
  void PlayLocal(int64_t id, int64_t step = kSingleCard) {
    ASSERT_EQ(CurrentMatch().state, MatchState::WaitForHandCard);
    ASSERT_EQ(CurrentMatch().current_player, 0);
    CardInstance* card = InHand(0, id);
    ASSERT_NE(card, nullptr) << id;
    ScheduleStep(PlayHandCardTask, 0, {0, card->handle, step});
    CurrentMatch().state = MatchState::None;
  }
  // The computer's move of the frame hook, due now.
  void ComputerPlays(const std::u16string& name) {
    ASSERT_EQ(CurrentMatch().state, MatchState::WaitForHandCard);
    ASSERT_EQ(CurrentMatch().current_player, 1);
    CardInstance* card = InHand(1, name);
    ASSERT_NE(card, nullptr);
    ScheduleStep(PlayHandCardTask, 0, {1, card->handle}, kAfterNoTask);
    CurrentMatch().state = MatchState::None;
  }
  CardPile* StackHolding(int64_t id) {
    for (int k = 0; k < 12; ++k)
      for (CardInstance* card : Stack(k).cards)
        if (card->card_id == id) return &Stack(k);
    return nullptr;
  }
  std::vector<int64_t> Speech() {
    std::vector<int64_t> spoken;
    for (int64_t number : PlayedSounds(kPlayOverlap))
      if (number >= kSpeechAKiss && number != kSoundRelease) spoken.push_back(number);
    sound.calls.clear();
    return spoken;
  }
  static bool Holds(const CardPile& pile, int64_t id) {
    return std::any_of(pile.cards.begin(), pile.cards.end(), [id](const CardInstance* c) { return c->card_id == id; });
  }
};

TEST_F(TutorialCourse, TheFixedDealPlaysAsTheTutorialExplainsIt) {
  if (!LoadShippedDeck()) GTEST_SKIP() << "the shipped card data is not in this tree yet";
  Match& match = CurrentMatch();
  SetPickCandidateProcedure(TakeNamedCard);

  // 1: the deal.
  Page(1);
  StartMatch(kOfflineDeal, 0);
  Settle();
  EXPECT_EQ(Ids(Stack(0)), (std::vector<int64_t>{38, 37})) << "the officer on the 10K";
  EXPECT_EQ(Ids(Stack(2)), (std::vector<int64_t>{3, 1})) << "the hero on the 1";
  EXPECT_EQ(match.state, MatchState::None) << "the turn waits for the tutorial";

  // 4: the local player plays the highlighted "4" onto 4K; 5K is turned onto the 5.
  Page(2);
  Page(4);
  ScheduleStep(TurnChangeTask, 0, {0});
  Settle();
  PlayLocal(16);
  Page(5);
  Settle();
  EXPECT_EQ(Ids(Stack(3)), (std::vector<int64_t>{14, 16}));
  EXPECT_EQ(Ids(Stack(6)), (std::vector<int64_t>{19, 18}));
  EXPECT_EQ(match.banner.end_time, 0) << "page 5 announces nothing; the chain stops";

  // 6: the announcements run; the pairs are captured and green kings are almost complete.
  Page(6);
  ScheduleStep(AnnounceCombo, kStepDelay, {match.current_player});
  Settle();
  EXPECT_EQ(Ids(Player(0).soldiers), (std::vector<int64_t>{16, 19}));
  EXPECT_EQ(Ids(Player(0).kings), (std::vector<int64_t>{14, 18}));
  EXPECT_EQ(Player(0).almost_flags & kComboGreenKings, kComboGreenKings);
  // The computer plays 1K onto 1/1H and takes the hero; the turned 6K takes the 6.
  computer_takes = match.table_stacks[2].cards[1];
  ComputerPlays(u"1K");
  Settle();
  EXPECT_EQ(Ids(Player(1).heroes), (std::vector<int64_t>{1}));
  EXPECT_EQ(Ids(Player(1).kings), (std::vector<int64_t>{2, 22}));
  EXPECT_EQ(Ids(Player(1).soldiers), (std::vector<int64_t>{23}));
  EXPECT_EQ(Ids(Stack(2)), (std::vector<int64_t>{3}));
  // The local player plays the "7" onto an empty stack; "xxx" lands on it and goes to the soldiers;
  // an "8" is turned onto an empty stack.
  PlayLocal(27);
  Page(7);
  Settle();
  EXPECT_TRUE(Holds(Player(0).soldiers, 50));
  ASSERT_NE(StackHolding(27), nullptr);
  EXPECT_EQ(Ids(*StackHolding(27)), (std::vector<int64_t>{27}));
  ASSERT_NE(StackHolding(31), nullptr);
  EXPECT_EQ(Ids(*StackHolding(31)), (std::vector<int64_t>{31}));

  // 7: the computer plays 2K onto 2O; the turned 8H takes the 8.
  ComputerPlays(u"2K");
  Settle();
  EXPECT_TRUE(Holds(Player(1).officers, 5));
  EXPECT_TRUE(Holds(Player(1).heroes, 29));
  EXPECT_TRUE(Holds(Player(1).soldiers, 31));
  // 7K onto the 7 completes green kings; "12xx" is turned onto an empty stack.
  Speech();
  PlayLocal(26);
  Page(8);
  Run(1200);
  EXPECT_EQ(match.banner.text, u"green kings");
  EXPECT_EQ(Speech(), (std::vector<int64_t>{kSpeechGreenKings}));
  Settle();
  EXPECT_EQ(Player(0).combo_flags & kComboGreenKings, kComboGreenKings);
  ASSERT_NE(StackHolding(48), nullptr);
  EXPECT_EQ(StackHolding(48)->cards.size(), 1u);

  // 8: the computer plays "1" onto "1"; 3K is turned.
  ComputerPlays(u"1");
  Settle();
  EXPECT_TRUE(Holds(Player(1).soldiers, 3));
  EXPECT_TRUE(Holds(Player(1).soldiers, 4));
  ASSERT_NE(StackHolding(10), nullptr);
  // 3H onto 3K; the turned "10" lands on 10K/10O and the pick window opens.
  PlayLocal(9);
  Page(9);
  Settle();
  EXPECT_TRUE(Fake().Shown(kCardChoiceWindow));
  EXPECT_EQ(Fake().values[kCardChoiceFirst], 38);
  EXPECT_EQ(Fake().values[kCardChoiceSecond], 37);
  EXPECT_EQ(Ids(Stack(0)), (std::vector<int64_t>{38, 37, 40}));

  // 9: the first card (10K) is picked: 10, 10K, 3H and 3K are captured.
  Fake().shown.erase(kCardChoiceWindow);
  Stack(0).cards[1]->stays = 1;
  ScheduleStep(ResolveStacksTask, 0, {match.current_player});
  Page(10);
  Settle();
  EXPECT_EQ(Ids(Stack(0)), (std::vector<int64_t>{37}));
  EXPECT_TRUE(Holds(Player(0).kings, 38));
  EXPECT_TRUE(Holds(Player(0).kings, 10));
  EXPECT_TRUE(Holds(Player(0).heroes, 9));
  EXPECT_TRUE(Holds(Player(0).soldiers, 40));

  // 10: the computer plays 6O; the turned 10 takes 10O.
  ComputerPlays(u"6O");
  Settle();
  EXPECT_TRUE(Holds(Player(1).officers, 37));
  EXPECT_TRUE(Holds(Player(1).soldiers, 39));
  // 12K onto 12xx; the turned 12H lands there too: death kiss, and the stack is the local three-stack.
  Speech();
  PlayLocal(47);
  Page(11);
  Run(1000);
  EXPECT_EQ(match.banner.text, u"death kiss");
  EXPECT_EQ(Speech(), (std::vector<int64_t>{kSpeechDeathKiss}));
  Settle();
  CardPile* three_stack = StackHolding(47);
  ASSERT_NE(three_stack, nullptr);
  EXPECT_EQ(Ids(*three_stack), (std::vector<int64_t>{48, 47, 45}));
  EXPECT_EQ(three_stack->three_stack_owner, 0);
  EXPECT_EQ(Player(0).three_card_stacks, 1);
  EXPECT_EQ(match.state, MatchState::None) << "page 11 keeps the turn";

  // 12: the computer plays 6 onto 6O; "xx" is turned, then "11" onto an empty stack.
  Page(12);
  ScheduleStep(TurnChangeTask, 0, {1});
  Settle();
  ComputerPlays(u"6");
  Settle();
  EXPECT_TRUE(Holds(Player(1).soldiers, 49));
  ASSERT_NE(StackHolding(43), nullptr);
  // The local player's three 11s: releasing one offers the smash, and the smash is played.
  CardInstance* eleven = InHand(0, 44);
  ASSERT_NE(eleven, nullptr);
  EXPECT_EQ(CountCards(Player(0).hand, kCountAllButExtra, 11), 3);
  ASSERT_NE(FindTableStack(match, 11, false), nullptr);
  Speech();
  PlayLocal(44, kSmashFirstCard);
  Page(13);
  Run(1000);
  EXPECT_EQ(match.banner.text, u"smash");
  Settle();

  // 13: two extra cards ("2" and 9Oxx) face down, 7O turned, four 11s captured, one soldier swaps.
  std::vector<int64_t> extras;
  for (const CardInstance* card : Player(0).hand.cards)
    if (card->extra) extras.push_back(card->card_id);
  EXPECT_EQ(extras, (std::vector<int64_t>{7, 33}));
  EXPECT_EQ(Player(0).double_chances, 1);
  EXPECT_EQ(Player(0).combo_flags & kComboDoubleChance, kComboDoubleChance);
  ASSERT_NE(StackHolding(25), nullptr);
  for (int64_t id : {43, 44, 42}) EXPECT_TRUE(Holds(Player(0).soldiers, id)) << id;
  EXPECT_TRUE(Holds(Player(0).heroes, 41));
  EXPECT_EQ(Speech(), (std::vector<int64_t>{kSpeechOneSoldierSwaps}));

  // 15: the computer plays "2"; the turned 12O takes the local three-stack and a soldier back.
  Page(14);
  Page(15);
  ScheduleStep(TurnChangeTask, 0, {1});
  Settle();
  size_t soldiers_before = Player(0).soldiers.cards.size();
  sound.calls.clear();
  ComputerPlays(u"2");
  Settle();
  std::vector<int64_t> effects = PlayedSounds(kPlayOverlap);
  EXPECT_EQ(std::count(effects.begin(), effects.end(), kSoundRelease), 1);
  for (int64_t id : {48, 47, 45, 46}) EXPECT_EQ(StackHolding(id), nullptr) << id;
  EXPECT_TRUE(Holds(Player(1).heroes, 45));
  EXPECT_EQ(Player(0).soldiers.cards.size(), soldiers_before - 1);
  // The highlighted extra "2" captures the pair; no card is turned.
  size_t draw_pile = match.draw_pile.cards.size();
  PlayLocal(7);
  Page(16);
  Settle();
  EXPECT_TRUE(Holds(Player(0).soldiers, 7));
  EXPECT_TRUE(Holds(Player(0).soldiers, 8));
  EXPECT_EQ(match.draw_pile.cards.size(), draw_pile);
  EXPECT_EQ(match.state, MatchState::None) << "page 16 keeps the turn for the attack window";
}

}  // namespace
