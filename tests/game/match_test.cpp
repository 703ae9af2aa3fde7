// The match record's queries: counting by filter mask, finding a card, the player level; card
// instances by handle and piles by number.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/match.h"
#include "gui/animated_value.h"
#include "tests/game/game_test_support.h"

namespace {

using game_test::GameTest;

// Builds a soldier definition from the four given fields and leaves the rest at their defaults.
CardDefinition Definition(const char16_t* name, int64_t number, int64_t set, int64_t valence) {
  CardDefinition d;
  d.Name = name;
  d.Number = number;
  d.Set = set;
  d.Valence = valence;
  d.Type = kTypeSoldier;
  return d;
}

// The definitions are fixture members, so the pointers handed to AddCardInstance stay valid for
// the whole test.
class MatchQueries : public GameTest {
 protected:
  CardDefinition soldier = Definition(u"3", 3, kSetNone, 1);
  CardDefinition double_soldier = Definition(u"3xx", 3, kSetNone, 2);
  CardDefinition joker = Definition(u"xxx", 0, kSetNone, 3);
  CardDefinition five = Definition(u"5", 5, kSetNone, 1);
  CardDefinition red = Definition(u"1K", 1, kSetRedKings, 1);
  CardDefinition green = Definition(u"4K", 4, kSetGreenKings, 1);
  CardDefinition blue = Definition(u"6K", 6, kSetBlueKings, 1);
  CardDefinition golden = Definition(u"2O", 2, kSetGoldenOfficers, 1);

  // Registers the instance with the current match through AddCardInstance, sets its three
  // counters, and appends it to the given pile.
  CardInstance* Add(CardPile& pile, const CardDefinition& d, int64_t id, int64_t played = 0, int64_t stays = 0,
                    int64_t extra = 0) {
    CardInstance* card = AddCardInstance(CurrentMatch(), &d, id);
    card->played = played;
    card->stays = stays;
    card->extra = extra;
    pile.cards.push_back(card);
    return card;
  }
};

TEST_F(MatchQueries, EveryNamedMaskCountsWhatItNames) {
  CardPile pile;
  // The nine cards have Valences 1, 2, 3, 1, 1, 1, 1, 1, 1, which sum to 12 for kSumValence.
  Add(pile, soldier, 1);                       // a table card
  Add(pile, double_soldier, 2, 1);             // played, Valence 2
  Add(pile, joker, 3);                         // a joker, Valence 3
  Add(pile, soldier, 4, 0, 1);                 // staying
  Add(pile, five, 5, 0, 0, 1);                 // an extra card
  Add(pile, red, 6, 1);                        // played red king
  Add(pile, green, 7);
  Add(pile, blue, 8);
  Add(pile, golden, 9, 1);                     // played golden officer
  struct Row {
    CardFilter mask;
    int64_t expected;
  };
  // Counted by hand from the nine cards above.
  const Row rows[] = {
      {kCountAll, 9},            {kSumValence, 12},          {kCountAllButExtra, 8},
      {kCountNotPlayed, 6},      {kCountTableCards, 4},      {kCountPlayedCards, 3},
      {kCountCards, 7},          {kCountRedKings, 1},        {kCountGreenKings, 1},
      {kCountBlueKings, 1},      {kCountGoldenOfficers, 1},  {0x80F, 0},
      {0xF800, 5},               {0x1E80F, 8},
  };
  // For example, kCountNotPlayed gives 6 because cards 2, 6 and 9 are played, and
  // kCountAllButExtra gives 8 because only card 5 is extra.
  for (const Row& row : rows) EXPECT_EQ(CountCards(pile, row.mask, -1), row.expected) << std::hex << row.mask;
  EXPECT_EQ(kCountAll, 0xF80F);
  EXPECT_EQ(kCountNotPlayed, 0xE80F);
  // A Number restricts the count; jokers are Number 0.
  EXPECT_EQ(CountCards(pile, kCountAll, 3), 3);
  EXPECT_EQ(CountCards(pile, kCountAll, 0), 1);
  EXPECT_EQ(CountCards(pile, kCountTableCards, 3), 1);
  EXPECT_EQ(CountCards(pile, kCountAll, 12), 0);
}

TEST_F(MatchQueries, TableStackCountsOfThePlayRules) {
  CardPile stack;
  Add(stack, soldier, 1, 1);
  Add(stack, soldier, 2);
  Add(stack, soldier, 3);
  EXPECT_EQ(CountCards(stack, kCountNotPlayed, -1), 2);
  CardPile mixed;
  Add(mixed, soldier, 1);
  Add(mixed, joker, 2);
  // A Valence 1 soldier plus a Valence 3 joker sums to 4, though only two cards are there.
  EXPECT_EQ(CountCards(mixed, kSumValence, -1), 4);
  EXPECT_EQ(CountCards(mixed, kCountAll, -1), 2);
  // An empty pile counts 0.
  EXPECT_EQ(CountCards(CardPile{}, kCountAll, -1), 0);
}

TEST_F(MatchQueries, FindCardTakesTheFirstRuleThatApplies) {
  CardPile pile;
  CardInstance* first = Add(pile, soldier, 11);
  CardInstance* extra_one = Add(pile, five, 12, 0, 0, 1);
  CardInstance* same_definition_extra = Add(pile, soldier, 13, 0, 0, 1);
  CardInstance* later = Add(pile, soldier, 14);
  Match& match = CurrentMatch();
  struct Row {
    const CardDefinition* definition;
    int64_t card_id, n;
    CardInstance* expected;
  };
  const Row rows[] = {
      {&soldier, 0, 2, same_definition_extra},  // n: the second extra card, though a soldier comes first
      {&soldier, 0, 1, extra_one},
      {&soldier, 0, 3, nullptr},                // no third extra card: no other rule is tried
      {&soldier, 14, 0, later},                 // the id wins over the definition
      {&soldier, 99, 0, nullptr},               // an unknown id: no fall back to the definition
      {&soldier, 0, 0, first},
      {&five, 0, 0, extra_one},
      {&golden, 0, 0, nullptr},
  };
  for (const Row& row : rows)
    EXPECT_EQ(FindCard(match, &pile, row.definition, row.card_id, row.n), row.expected)
        << row.definition->Name.size() << " " << row.card_id << " " << row.n;
}

TEST_F(MatchQueries, FindCardWithoutAPileSearchesTheTableStacksInOrder) {
  Match& match = CurrentMatch();
  match.table_stacks.resize(kTableStackCount);
  // The golden officer added first goes to stack 7, and the second to stack 3.
  Add(match.table_stacks[7], golden, 5);
  CardInstance* earlier = Add(match.table_stacks[3], golden, 6);
  Add(match.table_stacks[5], red, 7);
  // With no pile, stacks are searched by index, so stack 3's card is found before the one added
  // first.
  EXPECT_EQ(FindCard(match, nullptr, &golden, 0, 0), earlier);
  // An id still finds its card on the later stack.
  EXPECT_EQ(FindCard(match, nullptr, &golden, 5, 0), match.table_stacks[7].cards[0]);
  EXPECT_EQ(FindCard(match, nullptr, &blue, 0, 0), nullptr);
}

TEST(PlayerLevel, ThresholdsCapAndNegativeExperience) {
  struct Row {
    int64_t experience, level;
  };
  // Thresholds 200, 500, 1000, 1800, 3000, ...: the k-th is 200 + 200 k + 50 k (k + 1) (k + 2) / 3.
  // The 97th, 15704500, is the last one the loop tests: below it level 98, from it on 99.
  const Row rows[] = {
      {0, 1},          {199, 1},        {200, 2},        {499, 2},       {500, 3},      {999, 3},
      {1000, 4},       {1799, 4},       {1800, 5},       {2999, 5},      {3000, 6},     {-1, 1},
      {INT64_MIN, 1},  {15704499, 98},  {15704500, 99},  {INT64_MAX, 99},
  };
  for (const Row& row : rows) EXPECT_EQ(PlayerLevel(row.experience), row.level) << row.experience;
}

TEST_F(MatchQueries, CardInstancesLiveByHandleUntilTheCardsAreRemoved) {
  Match& match = CurrentMatch();
  match.table_stacks.resize(kTableStackCount);
  CardInstance* a = AddCardInstance(match, &soldier, 1);
  // The true argument puts b at the front of match.cards, ahead of a, which was added earlier.
  CardInstance* b = AddCardInstance(match, &red, 2, true);
  CardInstance* hidden = AddCardInstance(match, nullptr, 0);
  EXPECT_EQ(match.cards, (std::vector<CardInstance*>{b, a, hidden}));
  EXPECT_EQ(hidden->definition, &HiddenCard());
  // Handles start above 65535, and 0 and -1 find nothing.
  EXPECT_GT(a->handle, 65535);
  EXPECT_NE(a->handle, b->handle);
  EXPECT_EQ(FindCardInstance(a->handle), a);
  EXPECT_EQ(FindCardInstance(0), nullptr);
  EXPECT_EQ(FindCardInstance(-1), nullptr);
  // Four values of its own starting at 0, the lift with the cosine curve.
  for (int64_t value : {a->x, a->y, a->lift, a->flip}) {
    ASSERT_NE(FindAnimatedValue(value), nullptr);
    EXPECT_EQ(AnimatedValueNow(value), 0.0f);
  }
  EXPECT_EQ(FindAnimatedValue(a->lift)->easing, &EaseCosine);
  EXPECT_EQ(FindAnimatedValue(a->x)->easing, nullptr);
  EXPECT_EQ(FindAnimatedValue(a->flip)->easing, nullptr);

  match.table_stacks[2].cards.push_back(a);
  match.players[1].kings.cards.push_back(b);
  match.draw_pile.cards.push_back(hidden);
  // LiftedCard pointing at a removed card must be cleared by RemoveAllCards.
  LiftedCard = a;
  int64_t handle = a->handle;
  int64_t x = a->x;
  RemoveAllCards(match);
  EXPECT_TRUE(match.cards.empty());
  EXPECT_TRUE(match.table_stacks[2].cards.empty());
  EXPECT_TRUE(match.players[1].kings.cards.empty());
  EXPECT_TRUE(match.draw_pile.cards.empty());
  EXPECT_EQ(LiftedCard, nullptr);
  // The handle and the card's animated values no longer resolve after removal.
  EXPECT_EQ(FindCardInstance(handle), nullptr);
  EXPECT_EQ(FindAnimatedValue(x), nullptr);
}

TEST_F(MatchQueries, EveryPileHasANumberThatLeadsBackToIt) {
  Match& match = CurrentMatch();
  match.table_stacks.resize(kTableStackCount);
  std::vector<CardPile*> piles;
  for (CardPile& stack : match.table_stacks) piles.push_back(&stack);
  piles.push_back(&match.draw_pile);
  // The table stacks, the draw pile and five piles per player each get a number.
  for (int64_t p = 0; p < 2; ++p)
    for (PlayerPileKind kind : {kPileHand, kPileSoldiers, kPileHeroes, kPileOfficers, kPileKings})
      piles.push_back(&PlayerPile(match, p, kind));
  std::vector<int64_t> numbers;
  for (CardPile* pile : piles) {
    int64_t number = PileNumber(match, pile);
    EXPECT_EQ(PileByNumber(match, number), pile) << number;
    numbers.push_back(number);
  }
  std::sort(numbers.begin(), numbers.end());
  // After sorting, adjacent_find finding nothing proves that no two piles share a number.
  EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());
  EXPECT_EQ(&PlayerPile(match, 1, kPileOfficers), &match.players[1].officers);
  CardPile stranger;
  EXPECT_EQ(PileNumber(match, &stranger), -1);
  EXPECT_EQ(PileNumber(match, nullptr), -1);
  // Numbers outside the assigned ones, on either side, map to no pile.
  for (int64_t bad : {-1, 12, 99, 101, 199, 205, 209, 220, 1000})
    EXPECT_EQ(PileByNumber(match, bad), nullptr) << bad;
}

}  // namespace
