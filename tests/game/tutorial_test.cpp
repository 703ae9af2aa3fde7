// The tutorial played through headless on the fake clock with the shipped card data and English texts:
// after every step the hands, table stacks, draw pile and capture piles card by card, the banner, the
// effects and speech played, the turn and the state, as worked out by hand from the deal and the rules;
// then the result window. Also: leaving and starting again, the instant victory while a turn is still
// being played, and the moves a step does not allow.
#include "game/tutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/match_result.h"
#include "tests/game/tutorial_test_support.h"

namespace {

using tutorial_test::Ids;
using tutorial_test::TopFirst;
using tutorial_test::TutorialTest;

struct PlayerPiles {
  std::vector<int64_t> hand, soldiers, heroes, officers, kings;
};

// The state a step waits in, once everything it started has run. Card ids are the shipped deck's:
// 1 1H, 2 1K, 3-4 "1", 5 2O, 6 2K, 7-8 "2", 9 3H, 10 3K, 11-12 "3", 13 4O, 14 4K, 15-16 "4", 17 5O,
// 18 5K, 19-20 "5", 21 6O, 22 6K, 23-24 "6", 25 7O, 26 7K, 27-28 "7", 29 8H, 30 8O, 31-32 "8", 33 9Oxx,
// 34 9K, 35-36 "9", 37 10O, 38 10K, 39-40 "10", 41 11H, 42 11xx, 43-44 "11", 45 12H, 46 12O, 47 12K,
// 48 12xx, 49 xx, 50 xxx.
struct StepState {
  int64_t step;
  PlayerPiles own, computer;
  std::map<int, std::vector<int64_t>> stacks;  // the table stacks holding cards, by index
  std::vector<int64_t> draw;                   // top first
  std::u16string banner;                       // the last banner's text
  std::vector<int64_t> sounds;                 // effects and speech since the step before
  int64_t current_player;
  MatchState state;
  std::vector<int64_t> highlighted;
};

constexpr MatchState kNone = MatchState::None;
constexpr MatchState kWait = MatchState::WaitForHandCard;

// The draw pile after the deal, top first: the tutorial order's last names, then the cards it never
// names, the last definition first.
const std::vector<int64_t> kDrawAfterDeal = {18, 22, 50, 31, 29, 48, 10, 40, 39, 45, 49,
                                             43, 7,  33, 25, 46, 36, 34, 32, 28, 17, 12};
std::vector<int64_t> DrawFrom(size_t taken) {
  return std::vector<int64_t>(kDrawAfterDeal.begin() + static_cast<std::ptrdiff_t>(taken), kDrawAfterDeal.end());
}

std::vector<int64_t> Repeat(int64_t sound, int times) { return std::vector<int64_t>(static_cast<size_t>(times), sound); }
std::vector<int64_t> Join(std::vector<int64_t> a, const std::vector<int64_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Sounds: 1 pull (a card from the draw pile), 2 move (a capture), 3 put (onto an empty stack), 4 slam
// (onto a card), 11 a three-card stack taken; speech 6 one soldier taken, 8 death kiss, 13 green kings.
const std::vector<StepState>& Course() {
  static const std::vector<StepState> course = {
      // The deal: 20 hand cards and 8 table cards pulled, then 1H moved onto the 1 and 10O onto 10K.
      {1,
       {{9, 16, 26, 27, 30, 35, 41, 42, 44, 47}, {}, {}, {}, {}},
       {{11, 24, 4, 20, 15, 13, 6, 8, 21, 2}, {}, {}, {}, {}},
       {{0, {38, 37}}, {1, {5}}, {2, {3, 1}}, {3, {14}}, {6, {19}}, {7, {23}}},
       DrawFrom(0), u"", Join(Repeat(1, 28), {2, 2}), 1, kNone, {}},
      {2,
       {{9, 16, 26, 27, 30, 35, 41, 42, 44, 47}, {}, {}, {}, {}},
       {{11, 24, 4, 20, 15, 13, 6, 8, 21, 2}, {}, {}, {}, {}},
       {{0, {38, 37}}, {1, {5}}, {2, {3, 1}}, {3, {14}}, {6, {19}}, {7, {23}}},
       DrawFrom(0), u"", {}, 1, kNone, {}},
      // Step 3 is skipped. The local player is to play the marked 4.
      {4,
       {{9, 16, 26, 27, 30, 35, 41, 42, 44, 47}, {}, {}, {}, {}},
       {{11, 24, 4, 20, 15, 13, 6, 8, 21, 2}, {}, {}, {}, {}},
       {{0, {38, 37}}, {1, {5}}, {2, {3, 1}}, {3, {14}}, {6, {19}}, {7, {23}}},
       DrawFrom(0), u"", {}, 0, kWait, {16}},
      // The 4 onto 4K; 5K turned onto the 5. No announcement on this page: the turn stops here.
      {5,
       {{9, 26, 27, 30, 35, 41, 42, 44, 47}, {}, {}, {}, {}},
       {{11, 24, 4, 20, 15, 13, 6, 8, 21, 2}, {}, {}, {}, {}},
       {{0, {38, 37}}, {1, {5}}, {2, {3, 1}}, {3, {14, 16}}, {6, {19, 18}}, {7, {23}}},
       DrawFrom(1), u"", {4, 1, 4}, 0, kNone, {}},
      // Both pairs captured; the computer plays 1K onto 1/1H, keeps the 1 there and takes 1H; the
      // turned 6K takes the 6.
      {6,
       {{9, 26, 27, 30, 35, 41, 42, 44, 47}, {16, 19}, {}, {}, {14, 18}},
       {{11, 24, 4, 20, 15, 13, 6, 8, 21}, {23}, {1}, {}, {2, 22}},
       {{0, {38, 37}}, {1, {5}}, {2, {3}}},
       DrawFrom(2), u"", {2, 2, 2, 2, 4, 1, 4, 2, 2, 2, 2}, 0, kWait, {27}},
      // The 7 onto an empty stack; xxx turned onto it goes to the soldiers; the 8 turned onto an empty
      // stack. The computer plays 2K onto 2O; the turned 8H takes the 8.
      {7,
       {{9, 26, 30, 35, 41, 42, 44, 47}, {16, 19, 50}, {}, {}, {14, 18}},
       {{11, 24, 4, 20, 15, 13, 8, 21}, {23, 31}, {1, 29}, {5}, {2, 22, 6}},
       {{0, {38, 37}}, {2, {3}}, {3, {27}}},
       DrawFrom(5), u"", {3, 1, 4, 1, 3, 2, 4, 1, 4, 2, 2, 2, 2}, 0, kWait, {26}},
      // 7K onto the 7: green kings complete; 12xx turned onto an empty stack. The computer plays its
      // 1 onto the 1 and takes both; 3K is turned onto an empty stack.
      {8,
       {{9, 30, 35, 41, 42, 44, 47}, {16, 19, 50, 27}, {}, {}, {14, 18, 26}},
       {{11, 24, 20, 15, 13, 8, 21}, {23, 31, 4, 3}, {1, 29}, {5}, {2, 22, 6}},
       {{0, {38, 37}}, {1, {48}}, {3, {10}}},
       DrawFrom(7), u"Green Kings", {4, 1, 3, 2, 2, 13, 4, 1, 3, 2, 2}, 0, kWait, {9}},
      // 3H onto 3K; the turned 10 lands on 10K/10O: the pick window waits.
      {9,
       {{30, 35, 41, 42, 44, 47}, {16, 19, 50, 27}, {}, {}, {14, 18, 26}},
       {{11, 24, 20, 15, 13, 8, 21}, {23, 31, 4, 3}, {1, 29}, {5}, {2, 22, 6}},
       {{0, {38, 37, 40}}, {1, {48}}, {3, {10, 9}}},
       DrawFrom(8), u"Green Kings", {4, 1, 4}, 0, kNone, {}},
      // 10K picked: 10, 10K, 3H and 3K captured, 10O stays. The computer plays 6O onto an empty stack;
      // the turned 10 takes 10O.
      {10,
       {{30, 35, 41, 42, 44, 47}, {16, 19, 50, 27, 40}, {9}, {}, {14, 18, 26, 38, 10}},
       {{11, 24, 20, 15, 13, 8}, {23, 31, 4, 3, 39}, {1, 29}, {5, 37}, {2, 22, 6}},
       {{1, {48}}, {2, {21}}},
       DrawFrom(9), u"Green Kings", {2, 2, 2, 2, 3, 1, 4, 2, 2}, 0, kWait, {47}},
      // 12K onto 12xx and the turned 12H too: death kiss; the stack is the local player's three-stack.
      {11,
       {{30, 35, 41, 42, 44}, {16, 19, 50, 27, 40}, {9}, {}, {14, 18, 26, 38, 10}},
       {{11, 24, 20, 15, 13, 8}, {23, 31, 4, 3, 39}, {1, 29}, {5, 37}, {2, 22, 6}},
       {{1, {48, 47, 45}}, {2, {21}}},
       DrawFrom(10), u"Death Kiss", {4, 1, 4, 8}, 0, kNone, {}},
      // The computer plays the 6 onto 6O; xx is turned onto it, then the 11 onto an empty stack.
      {12,
       {{30, 35, 41, 42, 44}, {16, 19, 50, 27, 40}, {9}, {}, {14, 18, 26, 38, 10}},
       {{11, 20, 15, 13, 8}, {23, 31, 4, 3, 39, 49, 24}, {1, 29}, {5, 37, 21}, {2, 22, 6}},
       {{0, {43}}, {1, {48, 47, 45}}},
       DrawFrom(12), u"Death Kiss", {4, 1, 4, 1, 3, 2, 2, 2}, 0, kWait, {41, 42, 44}},
      // The smash: three 11s onto the 11, the banner, two extra cards drawn face down, 7O turned; four
      // 11s captured and one soldier taken from the computer.
      {13,
       {{30, 35, 7, 33}, {16, 19, 50, 27, 40, 44, 42, 43, 24}, {9, 41}, {}, {14, 18, 26, 38, 10}},
       {{11, 20, 15, 13, 8}, {23, 31, 4, 3, 39, 49}, {1, 29}, {5, 37, 21}, {2, 22, 6}},
       {{1, {48, 47, 45}}, {2, {25}}},
       DrawFrom(15), u"Smash", {4, 4, 4, 1, 1, 1, 3, 2, 2, 2, 2, 2, 6}, 0, kNone, {}},
      {14,
       {{30, 35, 7, 33}, {16, 19, 50, 27, 40, 44, 42, 43, 24}, {9, 41}, {}, {14, 18, 26, 38, 10}},
       {{11, 20, 15, 13, 8}, {23, 31, 4, 3, 39, 49}, {1, 29}, {5, 37, 21}, {2, 22, 6}},
       {{1, {48, 47, 45}}, {2, {25}}},
       DrawFrom(15), u"Smash", {}, 0, kNone, {}},
      // The computer plays a 2 onto an empty stack; the turned 12O takes the three-stack and a soldier
      // back.
      {15,
       {{30, 35, 7, 33}, {16, 19, 50, 27, 40, 44, 42, 43}, {9, 41}, {}, {14, 18, 26, 38, 10}},
       {{11, 20, 15, 13}, {23, 31, 4, 3, 39, 49, 48, 24}, {1, 29, 45}, {5, 37, 21, 46}, {2, 22, 6, 47}},
       {{0, {8}}, {2, {25}}},
       DrawFrom(16), u"Smash", {3, 1, 4, 11, 2, 2, 2, 2, 2, 6}, 0, kWait, {7}},
      // The hidden extra 2 captures the pair.
      {16,
       {{30, 35, 33}, {16, 19, 50, 27, 40, 44, 42, 43, 7, 8}, {9, 41}, {}, {14, 18, 26, 38, 10}},
       {{11, 20, 15, 13}, {23, 31, 4, 3, 39, 49, 48, 24}, {1, 29, 45}, {5, 37, 21, 46}, {2, 22, 6, 47}},
       {{2, {25}}},
       DrawFrom(16), u"Smash", {4, 2, 2}, 0, kNone, {}},
      {17,
       {{30, 35, 33}, {16, 19, 50, 27, 40, 44, 42, 43, 7, 8}, {9, 41}, {}, {14, 18, 26, 38, 10}},
       {{11, 20, 15, 13}, {23, 31, 4, 3, 39, 49, 48, 24}, {1, 29, 45}, {5, 37, 21, 46}, {2, 22, 6, 47}},
       {{2, {25}}},
       DrawFrom(16), u"Smash", {}, 0, MatchState::Result, {}},
  };
  return course;
}

class Tutorial : public TutorialTest {
 protected:
  // Compares the match with the step's expected state; `where` names the run.
  void ExpectStep(const StepState& expected, const std::string& where) {
    SCOPED_TRACE(where + ", step " + std::to_string(expected.step));
    const Match& match = CurrentMatch();
    EXPECT_EQ(Step(), expected.step);
    EXPECT_EQ(GameControlValue(kTutorialWindow), expected.step);
    EXPECT_EQ(Variable(kTutorialHeadline, u"Text"),
              TranslateText(u"tutorial headline " + IntegerText(expected.step), u"", u"", u""));
    EXPECT_EQ(Variable(kTutorialText, u"Text"), TranslateText(u"tutorial " + IntegerText(expected.step), u"", u"", u""));
    // Every page has its texts in the shipped language.
    EXPECT_NE(Variable(kTutorialHeadline, u"Text"), u"tutorial headline " + IntegerText(expected.step));
    EXPECT_NE(Variable(kTutorialText, u"Text"), u"tutorial " + IntegerText(expected.step));
    auto piles = [](const MatchPlayer& p) {
      return std::vector<std::vector<int64_t>>{Ids(p.hand), Ids(p.soldiers), Ids(p.heroes), Ids(p.officers), Ids(p.kings)};
    };
    auto expected_piles = [](const PlayerPiles& p) {
      return std::vector<std::vector<int64_t>>{p.hand, p.soldiers, p.heroes, p.officers, p.kings};
    };
    EXPECT_EQ(piles(match.players[0]), expected_piles(expected.own)) << "hand, soldiers, heroes, officers, kings";
    EXPECT_EQ(piles(match.players[1]), expected_piles(expected.computer)) << "the computer's";
    std::map<int, std::vector<int64_t>> stacks;
    for (size_t k = 0; k < match.table_stacks.size(); ++k)
      if (!match.table_stacks[k].cards.empty()) stacks[static_cast<int>(k)] = Ids(match.table_stacks[k]);
    EXPECT_EQ(stacks, expected.stacks) << "table stacks";
    EXPECT_EQ(TopFirst(match.draw_pile), expected.draw) << "draw pile";
    EXPECT_EQ(match.banner.text, expected.banner);
    EXPECT_EQ(NewSounds(), expected.sounds) << "sounds";
    EXPECT_EQ(match.current_player, expected.current_player);
    EXPECT_EQ(match.state, expected.state);
    std::vector<int64_t> highlighted;
    for (const CardInstance* card : match.cards)
      if (card->highlight) highlighted.push_back(card->card_id);
    std::sort(highlighted.begin(), highlighted.end());
    EXPECT_EQ(highlighted, expected.highlighted) << "highlighted cards";
    EXPECT_EQ(CheckCardPlaces(match), "");
    EXPECT_EQ(match.cards.size(), 50u);
  }

  static std::u16string IntegerText(int64_t n) {
    std::string text = std::to_string(n);
    return std::u16string(text.begin(), text.end());
  }

  // What the player does on each step to reach the next one.
  void Act(int64_t step) {
    switch (step) {
      case 1:
      case 2:
      case 5:
      case 11:
      case 13: ASSERT_TRUE(PressNext()); break;
      case 4: ASSERT_TRUE(Release(16)); break;
      case 6: ASSERT_TRUE(Release(27)); break;
      case 7: ASSERT_TRUE(Release(26)); break;
      case 8: ASSERT_TRUE(Release(9)); break;
      case 9: ASSERT_TRUE(Pick(44)); break;
      case 10: ASSERT_TRUE(Release(47)); break;
      case 12:
        ASSERT_TRUE(Release(41));
        ASSERT_TRUE(Shown(kSmashWindow));
        ASSERT_TRUE(Smash(35));
        break;
      case 14: ASSERT_TRUE(Attack()); break;
      case 15: ASSERT_TRUE(Release(7)); break;
      case 16: ASSERT_TRUE(InstantVictory()); break;
      default: FAIL() << "no move on step " << step;
    }
  }

  // Plays the whole tutorial from the main menu, checking every step; `where` names the run.
  void PlayThrough(const std::string& where) {
    StartTutorial();
    for (const StepState& expected : Course()) {
      Settle();
      ExpectStep(expected, where);
      if (HasFatalFailure()) return;
      if (expected.step != kLastTutorialStep) Act(expected.step);
      if (HasFatalFailure()) return;
    }
  }

  void ExpectResultWindow() {
    const Match& match = CurrentMatch();
    EXPECT_TRUE(Shown(kResultWindow));
    EXPECT_FALSE(Shown(kAttackWindow));
    EXPECT_FALSE(Shown(kTutorialNextButton));
    EXPECT_EQ(Variable(kResultWindow, u"X"), u"960");
    EXPECT_EQ(Variable(kResultWindow, u"Title"), u"Victory!");
    // Soldiers: Valence 13 → 4 points; kings: green kings 3 + one king beyond the fourth; one attack.
    // Multiplier: one smash, ×2. The computer holds heroes and soldiers worth 10: no end-only factor.
    EXPECT_EQ(match.players[0].points, 9);
    EXPECT_EQ(match.players[0].multiplier, 2);
    const std::map<int64_t, std::u16string> rows = {
        {142, u"+ 4"}, {143, u"+ 4"}, {146, u"+ 1"}, {153, u"× 2"}, {147, u"+ 9"}, {155, u"× 2"}, {156, u"+ 18"}};
    for (const auto& [control, text] : rows) EXPECT_EQ(Variable(control, u"Text2"), text) << control;
    for (int64_t untouched : {140, 141, 144, 145, 148, 149, 150, 151, 152, 154})
      EXPECT_EQ(Variable(untouched, u"Text2"), u"") << untouched;
    EXPECT_EQ(Variable(kResultCoinsRow, u"Text1"), u"");
    EXPECT_EQ(Variable(kResultCoinsRow, u"Text2"), u"");
    EXPECT_EQ(Variable(kResultFootnote, u"Text"), u"");
    EXPECT_TRUE(Disabled(158));
    EXPECT_TRUE(Disabled(159));
  }
};

TEST_F(Tutorial, PlaysThroughFromTheMainMenuToTheResultWindow) {
  PlayThrough("first run");
  ExpectResultWindow();
  // The match music went calm, to the first attack's track on the attack, and to the result's.
  std::vector<int64_t> music = MusicStarted();
  ASSERT_FALSE(music.empty());
  EXPECT_EQ(music.front(), kMusicGame);
  EXPECT_NE(std::find(music.begin(), music.end(), kMusicFirstAttack), music.end());
  EXPECT_EQ(music.back(), kMusicResult);
  // Nothing moves behind the result window.
  for (int i = 0; i < 600; ++i) Frame();
  EXPECT_EQ(CountTasks(-1), 0);
  EXPECT_EQ(CurrentMatch().state, MatchState::Result);
  EXPECT_EQ(CurrentMatch().current_player, 0);
  EXPECT_TRUE(NewSounds().empty());
}

TEST_F(Tutorial, LeavingDuringAStepAndStartingAgainGivesTheSameCourse) {
  StartTutorial();
  for (const StepState& expected : Course()) {
    Settle();
    ExpectStep(expected, "before leaving");
    if (expected.step == 7) break;
    Act(expected.step);
  }
  // Leave while the computer's reply is still being played.
  ASSERT_TRUE(Release(26));
  Frame(500);
  ASSERT_GT(CountTasks(-1), 0);
  LeaveTutorial();
  const Match& match = CurrentMatch();
  EXPECT_EQ(Step(), 0);
  EXPECT_EQ(match.id, 0);
  EXPECT_EQ(CountTasks(-1), 0);
  EXPECT_TRUE(match.cards.empty());
  EXPECT_EQ(tutorial_test::States().rebuilds, 1);
  EXPECT_TRUE(Shown(86));
  EXPECT_FALSE(Shown(kTutorialWindow));
  EXPECT_TRUE(Disabled(92));
  // Nothing of the old match acts on later frames.
  for (int i = 0; i < 300; ++i) Frame();
  EXPECT_EQ(CountTasks(-1), 0);
  EXPECT_TRUE(match.cards.empty());
  NewSounds();

  PlayThrough("after leaving at step 7");
  ExpectResultWindow();
}

TEST_F(Tutorial, NextIsUsableOnlyOnceTheDealHasRun) {
  StartTutorial();
  EXPECT_EQ(Step(), 1);
  EXPECT_EQ(CurrentMatch().id, -1);
  EXPECT_TRUE(Shown(kTutorialWindow));
  EXPECT_FALSE(Shown(86));
  EXPECT_EQ(Variable(kTutorialWindow, u"Title"), u"Tutorial");
  EXPECT_TRUE(Disabled(kTutorialNextButton));
  // The deal: 20 hand cards 100 ms apart from 100 ms on, 8 table cards 200 ms apart, the arrangement
  // 400 ms later, two merges 400 ms apart, then the announcement check and the resolving 400 ms later:
  // the last step runs at 5 200 ms.
  int64_t started = clock.now;
  int64_t enabled_at = -1;
  while (clock.now - started < 8000) {
    Frame(10);
    if (!Disabled(kTutorialNextButton)) {
      enabled_at = clock.now - started;
      break;
    }
    EXPECT_FALSE(PressNext());
  }
  EXPECT_GE(enabled_at, 5200);
  EXPECT_LE(enabled_at, 5210);
  EXPECT_EQ(CountTasks(-1), 0);
  EXPECT_TRUE(PressNext());
  EXPECT_EQ(Step(), 2);
  EXPECT_TRUE(PressNext());
  EXPECT_EQ(Step(), 4);  // never 3
  EXPECT_EQ(Variable(kTutorialHeadline, u"Text"), u"Your first move");
}

TEST_F(Tutorial, MovesAStepDoesNotOfferAreIgnored) {
  StartTutorial();
  std::vector<StepState>::const_iterator expected = Course().begin();
  auto play_until = [&](int64_t step) {
    for (; expected->step != step; ++expected) {
      Settle();
      ExpectStep(*expected, "to step " + std::to_string(step));
      Act(expected->step);
    }
    Settle();
    ExpectStep(*expected, "on step " + std::to_string(step));
  };
  play_until(4);
  // Only the marked 4 may be played; a released card without the mark does nothing.
  EXPECT_FALSE(Release(35));
  PlayReleasedCardLocally(Card(35));
  Frame();
  EXPECT_EQ(CurrentMatch().state, MatchState::WaitForHandCard);
  EXPECT_EQ(CountTasks(-1), 0);
  EXPECT_EQ(Ids(CurrentMatch().players[0].hand).size(), 10u);
  EXPECT_EQ(Step(), 4);
  Act(4);
  ++expected;

  play_until(9);
  // Only the first card of the pick window: its second button is disabled, and choosing the second
  // card anyway leaves the question open.
  EXPECT_TRUE(Disabled(kCardChoiceSecondButton));
  EXPECT_FALSE(Pick(45));
  HideGameControl(kCardChoiceWindow);
  ChooseCardLocally(GameControlValue(kCardChoiceSecond));
  EXPECT_TRUE(Shown(kCardChoiceWindow));
  EXPECT_EQ(CountTasks(-1), 0);
  EXPECT_EQ(Step(), 9);
  Act(9);
  ++expected;

  play_until(12);
  // Only the smash: the hold button is disabled, and holding anyway reopens the window.
  ASSERT_TRUE(Release(42));
  ASSERT_TRUE(Shown(kSmashWindow));
  EXPECT_EQ(Variable(kSmashWindow, u"X"), u"1120");
  EXPECT_TRUE(Disabled(36));
  EXPECT_FALSE(Smash(36));
  HideGameControl(kSmashWindow);
  PlayEqualCardsLocally(LiftedCard, false);
  EXPECT_TRUE(Shown(kSmashWindow));
  EXPECT_EQ(CountTasks(-1), 0);
  EXPECT_EQ(Step(), 12);
  ASSERT_TRUE(Smash(35));
  ++expected;

  play_until(14);
  // Only the attack.
  EXPECT_EQ(Variable(kAttackWindow, u"X"), u"1040");
  EXPECT_EQ(Variable(kAttackWindow, u"Title"), u"1. Attack or instant victory?");
  EXPECT_EQ(Variable(9, u"Text"), TranslateText(u"should attack 1", u"", u"", u""));
  EXPECT_EQ(Variable(11, u"Text"), u"Instant victory");
  EXPECT_TRUE(Disabled(11));
  EXPECT_FALSE(Disabled(10));
  EXPECT_FALSE(InstantVictory());
  HideGameControl(kAttackWindow);
  InstantVictoryLocally();
  EXPECT_TRUE(Shown(kAttackWindow));
  EXPECT_NE(CurrentMatch().state, MatchState::Result);
  EXPECT_EQ(Step(), 14);
  Act(14);
  EXPECT_EQ(CurrentMatch().players[0].attacks, 1);
  ++expected;

  play_until(16);
  // Only the instant victory.
  EXPECT_EQ(Variable(kAttackWindow, u"X"), u"1120");
  EXPECT_EQ(Variable(kAttackWindow, u"Title"), u"2. Attack or instant victory?");
  EXPECT_TRUE(Disabled(10));
  EXPECT_FALSE(Disabled(11));
  EXPECT_FALSE(Attack());
  HideGameControl(kAttackWindow);
  AttackLocally();
  EXPECT_TRUE(Shown(kAttackWindow));
  EXPECT_EQ(CurrentMatch().players[0].attacks, 1);
  Act(16);
  ++expected;
  play_until(17);
  ExpectResultWindow();
  // Nothing follows the last step.
  AdvanceTutorial();
  EXPECT_EQ(Step(), 17);
}

// Step 15's card is played and the tutorial moves to step 16 at once, while that turn is still
// being played. Ending the match then would score it before its capture and pass the turn to the
// computer behind the result window.
TEST_F(Tutorial, InstantVictoryWaitsUntilTheTurnBeingPlayedIsOver) {
  StartTutorial();
  for (const StepState& expected : Course()) {
    Settle();
    ExpectStep(expected, "to step 15");
    if (expected.step == 15) break;
    Act(expected.step);
  }
  ASSERT_TRUE(Release(7));
  EXPECT_EQ(Step(), 16);
  EXPECT_TRUE(Shown(kAttackWindow));
  EXPECT_GT(CountTasks(-1), 0);
  // The button is disabled while the turn runs; a press that gets through anyway is refused.
  EXPECT_TRUE(Disabled(11));
  Frame();
  EXPECT_TRUE(Disabled(11));
  EXPECT_FALSE(InstantVictory());
  HideGameControl(kAttackWindow);
  InstantVictoryLocally();
  EXPECT_TRUE(Shown(kAttackWindow));
  EXPECT_EQ(Step(), 16);
  EXPECT_NE(CurrentMatch().state, MatchState::Result);

  Settle();
  EXPECT_FALSE(Disabled(11));
  ASSERT_TRUE(InstantVictory());
  Settle();
  ExpectResultWindow();  // the pair captured last is in the score
  for (int i = 0; i < 600; ++i) Frame();
  EXPECT_EQ(CurrentMatch().state, MatchState::Result);
  EXPECT_EQ(CurrentMatch().current_player, 0);
  EXPECT_EQ(Ids(CurrentMatch().players[1].hand).size(), 4u);
}

TEST_F(Tutorial, EveryKeyTheTutorialFormsIsTranslatedInBothLanguages) {
  std::vector<std::u16string> keys = {u"tutorial", u"attack or instant victory", u"should attack 1",
                                      u"should attack 2", u"instant victory", u"victory", u"attack"};
  for (int64_t step = 1; step <= kLastTutorialStep; ++step) {
    if (step == 3) continue;
    keys.push_back(u"tutorial headline " + IntegerText(step));
    keys.push_back(u"tutorial " + IntegerText(step));
  }
  for (const char16_t* language : {u"English.xml", u"German.xml"}) {
    LoadLanguages(language, u"", languages);
    for (const std::u16string& key : keys)
      EXPECT_NE(TranslateText(key, u"", u"", u""), key) << std::string(key.begin(), key.end());
  }
}

TEST_F(Tutorial, TheComputerIsNeverAskedToPlayFromAnEmptyHand) {
  StartTutorial();
  Settle();
  Match& match = CurrentMatch();
  std::vector<CardInstance*> hand = match.players[1].hand.cards;
  ASSERT_EQ(hand.size(), 10u);
  // Its hand emptied onto the soldiers pile, the computer is to play.
  for (CardInstance* card : hand) MoveCard(card, match.players[1].hand, match.players[1].soldiers, kMoveCapture);
  match.current_player = 1;
  match.state = MatchState::WaitForHandCard;
  Frame();
  EXPECT_EQ(CountTasks(-1), 0);
  EXPECT_EQ(match.state, MatchState::WaitForHandCard);
  // With a card again it plays it.
  MoveCard(hand.back(), match.players[1].soldiers, match.players[1].hand, kMoveDraw);
  Frame();
  EXPECT_EQ(match.state, MatchState::None);
  EXPECT_EQ(CountTasks(-1), 1);
}

}  // namespace
