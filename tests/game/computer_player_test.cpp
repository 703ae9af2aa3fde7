// The computer player with the shipped card data: card values by type, flags, piles and lost sets;
// the evaluation of a constructed board; the pick with its tie rule; jokers first.
#include "game/computer_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/cards.h"
#include "game/match.h"
#include "tests/game/game_test_support.h"

namespace {

using game_test::GameTest;

class ComputerPlayer : public GameTest {
 protected:
  Match& match = CurrentMatch();
  int64_t next_id = 1;

  void SetUp() override {
    GameTest::SetUp();
    ASSERT_GT(LoadCardDefinitions(QV_SOURCE_DIR "/Resources"), 0);
    match.table_stacks.resize(kTableStackCount);
  }

  CardInstance* Add(CardPile& pile, const char16_t* name) {
    const CardDefinition* d = FindCardDefinition(name);
    EXPECT_NE(d, nullptr);
    CardInstance* card = AddCardInstance(match, d, next_id++);
    pile.cards.push_back(card);
    return card;
  }
  void Fill(CardPile& pile, const std::vector<const char16_t*>& names) {
    for (const char16_t* name : names) Add(pile, name);
  }
  int64_t Value(const char16_t* name, int64_t flags, int64_t player = 0) {
    CardPile loose;
    CardInstance* card = Add(loose, name);
    return CardValue(match, player, *card, flags);
  }
};

TEST_F(ComputerPlayer, HeroesAreWorthMoreAsTheCollectionGrows) {
  // 2 + on-table, plus by the heroes already held: 1 → +1, 2 → +3, 3 → +1, 4 → +5 when captured now.
  const int64_t expected_captured[] = {3, 4, 6, 4, 8, 3};
  const char16_t* heroes[] = {u"1H", u"3H", u"8H", u"11H", u"12H"};
  for (int held = 0; held <= 5; ++held) {
    if (held > 0) Add(match.players[0].heroes, heroes[held - 1]);
    EXPECT_EQ(Value(u"8H", kValueTableCard), expected_captured[held]) << held;
    EXPECT_EQ(Value(u"8H", kValueCapturedNow), expected_captured[held] - 1) << held;
    EXPECT_EQ(Value(u"8H", 0), 2) << held;
    EXPECT_EQ(Value(u"8H", kValueOnTable), 3) << held;
  }
}

TEST_F(ComputerPlayer, OfficerValueFollowsGoldenOfficersAndOfficerPower) {
  MatchPlayer& p = match.players[0];
  // No officers yet: a golden officer is 2 + on-table; another officer its Valence.
  EXPECT_EQ(Value(u"2O", kValueTableCard), 3);
  EXPECT_EQ(Value(u"2O", kValueCapturedNow), 2);
  EXPECT_EQ(Value(u"9Oxx", kValueTableCard), 2);
  EXPECT_EQ(Value(u"5O", kValueTableCard), 1);
  // One golden officer held adds 2 for the next one.
  Add(p.officers, u"4O");
  EXPECT_EQ(Value(u"2O", kValueTableCard), 5);
  // Four officers: + captured on every officer.
  Fill(p.officers, {u"5O", u"6O", u"7O"});
  EXPECT_EQ(Value(u"2O", kValueTableCard), 6);
  EXPECT_EQ(Value(u"5O", kValueTableCard), 2);
  EXPECT_EQ(Value(u"5O", kValueOnTable), 1);
  // Five and six officers while officer power is possible: Valence + count − 4 (+ captured).
  Add(p.officers, u"10O");
  EXPECT_EQ(Value(u"9Oxx", kValueCapturedNow), 2 + 5 - 4 + 1);
  Add(p.officers, u"12O");
  EXPECT_EQ(Value(u"9Oxx", kValueCapturedNow), 2 + 6 - 4 + 1);
  EXPECT_EQ(Value(u"9Oxx", 0), 2 + 6 - 4);
  // Golden officers no longer possible: a golden officer counts like any other.
  match.lost_sets = kComboGoldenOfficers;
  EXPECT_EQ(Value(u"2O", kValueCapturedNow), 1 + 6 - 4 + 1);
  // Officer power gone too: only the Valence, + captured.
  match.lost_sets = kComboGoldenOfficers | kComboOfficerPower;
  EXPECT_EQ(Value(u"9Oxx", kValueCapturedNow), 3);
  EXPECT_EQ(Value(u"2O", kValueTableCard), 2);
  // Seven officers: the Valence only.
  match.lost_sets = kComboGoldenOfficers;
  Add(p.officers, u"8O");
  EXPECT_EQ(Value(u"9Oxx", kValueCapturedNow), 3);
}

TEST_F(ComputerPlayer, KingValueFollowsItsSetAndTheKingsHeld) {
  MatchPlayer& p = match.players[0];
  EXPECT_EQ(Value(u"1K", kValueTableCard), 3);
  EXPECT_EQ(Value(u"1K", 0), 2);
  EXPECT_EQ(Value(u"12K", kValueTableCard), 1);  // a king of no set
  Add(p.kings, u"2K");
  EXPECT_EQ(Value(u"1K", kValueTableCard), 4);  // one red king held
  EXPECT_EQ(Value(u"4K", kValueTableCard), 3);  // none of the green ones
  // A set both players started: 1, and + captured once four kings are held.
  match.lost_sets = kComboRedKings;
  EXPECT_EQ(Value(u"1K", kValueTableCard), 1);
  Fill(p.kings, {u"4K", u"6K", u"12K"});
  EXPECT_EQ(Value(u"1K", kValueTableCard), 2);
  EXPECT_EQ(Value(u"1K", kValueOnTable), 1);
  EXPECT_EQ(Value(u"5K", kValueTableCard), 1 + 1 + 2 + 1);  // one green king held, four kings
  EXPECT_EQ(Value(u"12K", kValueCapturedNow), 2);
}

TEST_F(ComputerPlayer, SoldiersAreWorthTheirValenceAndMoreFromNineOn) {
  MatchPlayer& p = match.players[0];
  EXPECT_EQ(Value(u"11xx", kValueTableCard), 2);
  EXPECT_EQ(Value(u"5", kValueTableCard), 1);
  EXPECT_EQ(Value(u"xxx", kValueTableCard), 3);
  Fill(p.soldiers, {u"xxx", u"xx", u"1", u"2"});  // Valence 3 + 2 + 1 + 1 = 7
  EXPECT_EQ(Value(u"5", kValueTableCard), 1);
  Add(p.soldiers, u"12xx");                       // 9
  EXPECT_EQ(Value(u"5", kValueTableCard), 2);
  EXPECT_EQ(Value(u"5", kValueOnTable), 1);
  EXPECT_EQ(Value(u"11xx", kValueCapturedNow), 3);
  // The values are the player's own: the opponent's piles do not count.
  EXPECT_EQ(Value(u"5", kValueTableCard, 1), 1);
}

TEST_F(ComputerPlayer, CardsOfNoKnownTypeAreWorthNothing) {
  CardDefinition odd;
  odd.Name = u"odd";
  odd.Number = 4;
  odd.Type = kTypeNone;
  odd.Valence = 7;
  CardInstance* card = AddCardInstance(match, &odd, 99);
  EXPECT_EQ(CardValue(match, 0, *card, kValueTableCard), 0);
  CardInstance* hidden = AddCardInstance(match, &HiddenCard(), 0);
  EXPECT_EQ(CardValue(match, 0, *hidden, kValueTableCard), 0);
}

TEST_F(ComputerPlayer, EvaluationValuesTableCardsStacksAndHand) {
  std::vector<CardPile>& stacks = match.table_stacks;
  CardInstance* five = Add(stacks[0], u"5");
  CardInstance* golden = Add(stacks[1], u"2O");
  CardInstance* two = Add(stacks[1], u"2");
  Fill(stacks[2], {u"3", u"3", u"3K"});
  MatchPlayer& computer = match.players[1];
  CardInstance* hand_five = Add(computer.hand, u"5");
  CardInstance* red_king = Add(computer.hand, u"2K");
  CardInstance* hero = Add(computer.hand, u"3H");
  CardInstance* nine = Add(computer.hand, u"9");
  CardInstance* extra = Add(computer.hand, u"8");
  extra->extra = 1;
  extra->computer_value = 55;

  EvaluateCardsForComputer(match, 1);
  // Table cards with both flags; a stack of fewer than three cards takes its best card, one of three or
  // more the sum, an empty one 0.
  EXPECT_EQ(five->computer_value, 1);
  EXPECT_EQ(golden->computer_value, 3);
  EXPECT_EQ(two->computer_value, 1);
  EXPECT_EQ(stacks[0].computer_value, 1);
  EXPECT_EQ(stacks[1].computer_value, 3);
  EXPECT_EQ(stacks[2].computer_value, 1 + 1 + 3);
  EXPECT_EQ(stacks[3].computer_value, 0);
  // Hand cards: the stack's value plus the card captured now; no stack: minus its plain value; extra 0.
  EXPECT_EQ(hand_five->computer_value, 1 + 1);
  EXPECT_EQ(red_king->computer_value, 3 + 2);
  EXPECT_EQ(hero->computer_value, 5 + 2);
  EXPECT_EQ(nine->computer_value, -1);
  EXPECT_EQ(extra->computer_value, 0);
  EXPECT_EQ(ChooseComputerCard(match, 1), hero);
}

TEST_F(ComputerPlayer, WithoutMatchingStacksTheLeastValuableCardIsPlayed) {
  match.table_stacks[0].cards.clear();
  Add(match.table_stacks[0], u"1");
  MatchPlayer& computer = match.players[1];
  Add(computer.hand, u"9");
  CardInstance* king = Add(computer.hand, u"12K");
  Add(computer.hand, u"9Oxx");  // -2
  // "9" and the king are both −1: the later one wins.
  EXPECT_EQ(ChooseComputerCard(match, 1), king);
}

TEST_F(ComputerPlayer, JokersArePlayedFirstBeforeAnyEvaluation) {
  Add(match.table_stacks[0], u"3");
  MatchPlayer& computer = match.players[1];
  CardInstance* three = Add(computer.hand, u"3");
  CardInstance* xxx = Add(computer.hand, u"xxx");
  CardInstance* xx = Add(computer.hand, u"xx");
  three->computer_value = 77;
  EXPECT_EQ(ChooseComputerCard(match, 1), xx);
  EXPECT_EQ(three->computer_value, 77);  // nothing was evaluated
  computer.hand.cards.pop_back();
  EXPECT_EQ(ChooseComputerCard(match, 1), xxx);
  computer.hand.cards.pop_back();
  EXPECT_EQ(ChooseComputerCard(match, 1), three);
  computer.hand.cards.clear();
  EXPECT_EQ(ChooseComputerCard(match, 1), nullptr);
}

TEST_F(ComputerPlayer, PickTakesTheHighestValueAndAmongEqualsTheLaterCard) {
  CardPile pile;
  struct Row {
    std::vector<int64_t> values;
    std::vector<int64_t> played;
    bool skip_played;
    int expected;  // index into the pile, -1 none
  };
  const Row rows[] = {
      {{}, {}, false, -1},
      {{4, 9, 2}, {0, 0, 0}, false, 1},
      {{5, 5}, {0, 0}, false, 1},               // equal values: the card nearer the end
      {{5, 5, 3}, {0, 0, 0}, false, 1},
      {{-3, -7}, {0, 0}, false, 0},             // negative values still count
      {{-1000, -1000}, {0, 0}, false, -1},      // -1000 or less is never chosen
      {{-1000, -999}, {0, 0}, false, 1},
      {{1, 8, 6}, {0, 1, 0}, true, 2},          // the played card is skipped
      {{1, 8, 6}, {0, 1, 0}, false, 1},
      {{8}, {1}, true, -1},
  };
  for (const Row& row : rows) {
    pile.cards.clear();
    for (size_t i = 0; i < row.values.size(); ++i) {
      CardInstance* card = Add(pile, u"5");
      card->computer_value = row.values[i];
      card->played = row.played[i];
    }
    CardInstance* best = PickBestCandidate(pile, row.skip_played);
    CardInstance* expected = row.expected < 0 ? nullptr : pile.cards[static_cast<size_t>(row.expected)];
    EXPECT_EQ(best, expected) << ::testing::PrintToString(row.values);
  }
}

}  // namespace
