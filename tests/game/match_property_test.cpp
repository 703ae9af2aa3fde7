// Thousands of offline matches with the shipped card data, each played to its end by a chooser that
// takes any legal move: after every pass each card lies in exactly one pile and the whole deck is
// there; at the end no step is left; and the same seed plays the same match.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/game/match_course.h"
#include "tests/game/rules_test_support.h"

namespace {

using rules_test::RulesTest;

// Every card in exactly one pile, and the deck's copies 1..50 each once.
std::string CheckDeck() {
  const Match& match = CurrentMatch();
  std::string fault = CheckCardPlaces(match);
  if (!fault.empty()) return fault;
  std::set<int64_t> ids;
  for (const CardInstance* card : match.cards) ids.insert(card->card_id);
  if (match.cards.size() != 50 || ids.size() != 50 || *ids.begin() != 1 || *ids.rbegin() != 50)
    return "the deck is not complete: " + std::to_string(match.cards.size()) + " cards, " +
           std::to_string(ids.size()) + " ids";
  return "";
}

class OfflineMatches : public RulesTest {
 protected:
  game_test::ResourceFolder folder;
  void SetUp() override {
    RulesTest::SetUp();
    SetGameInterface(match_course::ChooserInterface());
    SetPickCandidateProcedure(match_course::PickAnyCard);
  }
  bool LoadShippedDeck() {
    if (!std::filesystem::exists(rules_test::ShippedCards())) return false;
    folder.Write("Cards.xml", game_test::ReadText(rules_test::ShippedCards()));
    LoadCardDefinitions(folder.path());
    return DeckSize() == 51;
  }
};

TEST_F(OfflineMatches, EveryCardStaysInOnePileAndEveryMatchEndsWithNoStepLeft) {
  if (!LoadShippedDeck()) GTEST_SKIP() << "the shipped card data is not in this tree yet";
  int64_t plays = 0, smashes = 0, picks = 0, jokers = 0;
  for (uint32_t seed = 1; seed <= 2000; ++seed) {
    match_course::Options options;
    options.seed = seed;
    options.shuffle_deck = seed % 2 == 0;
    options.check = CheckDeck;
    match_course::Outcome outcome = match_course::PlayMatch(clock, options);
    ASSERT_TRUE(outcome.finished) << "seed " << seed << ": " << outcome.failure;
    ASSERT_EQ(CountTasks(-1), 0) << "seed " << seed;
    ASSERT_EQ(CheckDeck(), "") << "seed " << seed;
    ASSERT_TRUE(CurrentMatch().draw_pile.cards.empty()) << "seed " << seed << ": the draw pile is turned up";
    plays += outcome.plays;
    smashes += outcome.smashes;
    picks += outcome.local_picks;
    jokers += outcome.jokers_played;
  }
  // The chooser reaches the rules' special paths, not only plain plays.
  EXPECT_GE(plays, 2000 * 18);
  EXPECT_GT(smashes, 0);
  EXPECT_GT(picks, 0);
  EXPECT_GT(jokers, 0);
}

TEST_F(OfflineMatches, TheSameSeedPlaysTheSameMatch) {
  if (!LoadShippedDeck()) GTEST_SKIP() << "the shipped card data is not in this tree yet";
  for (uint32_t seed : {3u, 4u, 77u}) {
    match_course::Options options;
    options.seed = seed;
    options.shuffle_deck = seed % 2 == 0;
    // A finer clock runs the steps in other passes; the course must not change.
    std::string courses[2];
    for (int run = 0; run < 2; ++run) {
      options.clock_step = run == 0 ? 500 : 100;
      ASSERT_TRUE(match_course::PlayMatch(clock, options).finished);
      courses[run] = match_course::Describe(CurrentMatch());
    }
    EXPECT_EQ(courses[0], courses[1]) << "seed " << seed;
    match_course::Options other = options;
    other.seed = seed + 1000;
    ASSERT_TRUE(match_course::PlayMatch(clock, other).finished);
    EXPECT_NE(match_course::Describe(CurrentMatch()), courses[0]) << "another seed, another course";
  }
}

}  // namespace
