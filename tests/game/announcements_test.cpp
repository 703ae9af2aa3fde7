// Stack announcements and the banner: each pattern with its text, speech and the delay before the
// stacks are resolved; two announcements in one pass; the banner's animation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/announcements.h"
#include "game/match_setup.h"
#include "gui/animated_value.h"
#include "tests/game/rules_test_support.h"

namespace {

using rules_test::RulesTest;

// Runs the announcement step directly on a match built by RulesTest, then drives the fixture clock
// to see when the stacks are resolved.
class Announcing : public RulesTest {
 protected:
  // Schedules AnnounceCombo with no delay and no task to wait for, then runs only the tasks
  // already due. The banner and speech are therefore in place on return, while the resolution it
  // schedules is still pending.
  void Announce(int64_t player) {
    ScheduleStep(AnnounceCombo, 0, {player}, kAfterNoTask);
    RunDueTasks();
  }
  // Whether the stacks were resolved: resolving ends the turn's played flags.
  bool Resolved() const {
    // Any played card anywhere means not yet resolved. This is why each row also puts a played
    // card on stack 0.
    for (const CardInstance* card : CurrentMatch().cards)
      if (card->played) return false;
    return true;
  }
  // The value an animation heads for, not where it is now, because the banner slides toward its
  // place.
  static float Target(int64_t value) { return FindAnimatedValue(value)->to; }
};

// Every row builds stack 5 from sixes, so only the pattern of played and table cards differs from
// row to row.
TEST_F(Announcing, EachPatternHasItsTextSpeechAndDelay) {
  struct Row {
    const char* name;
    std::vector<int64_t> played;  // the stack's cards bottom first: 1 played, 0 a table card
    bool joker_on_top;            // a played joker lies on top as well
    const char16_t* text;         // nullptr: nothing is announced
    std::vector<int64_t> speech;
    int64_t delay;
  };
  const Row rows[] = {
      {"a kiss", {1, 1}, false, u"a kiss", {kSpeechAKiss}, 2500},
      {"a kiss under a joker", {1, 1}, true, u"a kiss", {kSpeechAKiss}, 2500},
      {"death kiss", {0, 1, 1}, false, u"death kiss", {kSpeechDeathKiss}, 2500},
      {"angel kiss", {0, 0, 1, 1}, false, u"angel kiss", {kSpeechAngelKiss}, 2500},
      {"4-card victory", {0, 0, 0, 0}, false, u"4-card victory", {}, 2500},
      {"a card on two table cards", {0, 0, 1}, false, nullptr, {}, 400},
      {"a card on one table card", {0, 1}, false, nullptr, {}, 400},
      {"three played cards", {0, 1, 1, 1}, false, nullptr, {}, 400},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Fresh match and empty sound log per row, so speech and flags from one row cannot be counted
    // in the next.
    ResetMatch();
    sound.calls.clear();
    Match& match = CurrentMatch();
    match.first_player = 1;
    // An end_time of 0 means no banner. Rows that announce nothing expect it to stay 0.
    match.banner.end_time = 0;
    const CardDefinition& six = Soldier(6);
    for (int64_t played : row.played) Put(Stack(5), six, played);
    if (row.joker_on_top) Put(Stack(5), Def(u"xx", 0, kTypeSoldier), 1);
    Put(Stack(0), Soldier(9), 1);  // a played card elsewhere keeps the stacks unresolved
    // Taken before announcing, so the banner's end time can be checked as exactly 2500 ms after
    // it.
    const int64_t start = clock.now;
    Announce(0);
    if (row.text) {
      EXPECT_EQ(match.banner.text, row.text);
      EXPECT_EQ(match.banner.end_time, start + 2500);
      // Over the stack: x 512 + (cards - 1) × 30 / 2, y 546.5 - 54.
      float cards = static_cast<float>(Stack(5).cards.size());
      // Stack 5 lies at x 512 at 1600 × 900. Two cards give 512 + 15 = 527, four cards give 557,
      // and the joker row's three cards give 542.
      EXPECT_FLOAT_EQ(Target(match.banner.x), 512.0f + (cards - 1.0f) * 15.0f);
      EXPECT_FLOAT_EQ(Target(match.banner.y), 492.5f);
      EXPECT_FLOAT_EQ(Target(match.banner.scale), 0.75f);
    } else {
      EXPECT_EQ(match.banner.end_time, 0);
    }
    EXPECT_EQ(PlayedSounds(kPlayOverlap), row.speech);
    // Only the all-table row {0, 0, 0, 0} has four cards with a table card third; {0, 1, 1, 1} and
    // {0, 0, 1, 1} have a played card there. The flag goes to player 1 because first_player is 1,
    // even though player 0 announced.
    EXPECT_EQ(match.players[1].combo_flags, row.played.size() == 4 && row.played[2] == 0 ? kComboFourCardVictory : 0)
        << "a 4-card victory counts for the first player, whoever plays";
    // One millisecond short of the delay the stacks are still unresolved, and the next millisecond
    // resolves them: 2500 ms with a banner, 400 ms without.
    Run(row.delay - 1, 1);
    EXPECT_FALSE(Resolved());
    Run(1, 1);
    EXPECT_TRUE(Resolved());
  }
}

// Stack 1 holds a kiss (two played twos) and stack 6 a death kiss (a table eight under two played
// ones). The banner shows stack 6's text at 1088 + (3 − 1) × 15. Both speeches play in order, but
// the resolution waits 2500 ms once, not twice.
TEST_F(Announcing, TwoAnnouncementsInOnePassShowTheSecondBannerAndWaitOnce) {
  const CardDefinition& two = Soldier(2);
  const CardDefinition& eight = Soldier(8);
  Put(Stack(1), two, 1);
  Put(Stack(1), two, 1);
  Put(Stack(6), eight, 0);
  Put(Stack(6), eight, 1);
  Put(Stack(6), eight, 1);
  Announce(0);
  EXPECT_EQ(CurrentMatch().banner.text, u"death kiss");
  EXPECT_FLOAT_EQ(Target(CurrentMatch().banner.x), 1088.0f + 30.0f);
  EXPECT_EQ(PlayedSounds(kPlayOverlap), (std::vector<int64_t>{kSpeechAKiss, kSpeechDeathKiss}));
  Run(2499, 1);
  EXPECT_FALSE(Resolved());
  Run(1, 1);
  EXPECT_TRUE(Resolved());
}

// With the voice volume at 0 no speech is played, but the text and banner do not depend on it.
TEST_F(Announcing, WithoutVoiceTheBannerStillShows) {
  game_test::TestSoundSettings().voice_volume = 0;
  const CardDefinition& two = Soldier(2);
  Put(Stack(1), two, 1);
  Put(Stack(1), two, 1);
  Announce(0);
  EXPECT_EQ(CurrentMatch().banner.text, u"a kiss");
  EXPECT_TRUE(PlayedSounds(kPlayOverlap).empty());
}

// RunUntilIdle runs the resolution too, yet the four table cards stay. Resetting end_time makes
// the second announcement's banner visible as a non-zero end time. The flag goes to player 0 as
// the first player, although player 1 announced.
TEST_F(Announcing, AFourCardTableStackStaysAndIsAnnouncedAgainAtEveryLaterPass) {
  // Intended: nothing captures a stack without a played card, so the four cards stay on the table.
  const CardDefinition& ten = Soldier(10);
  for (int i = 0; i < 4; ++i) Put(Stack(3), ten);
  CurrentMatch().first_player = 0;
  Announce(1);
  RunUntilIdle();
  EXPECT_EQ(Stack(3).cards.size(), 4u);
  CurrentMatch().banner.end_time = 0;
  Announce(1);
  EXPECT_EQ(CurrentMatch().banner.text, u"4-card victory");
  EXPECT_NE(CurrentMatch().banner.end_time, 0);
  EXPECT_EQ(Player(0).combo_flags, kComboFourCardVictory);
}

// The arguments are text, value, scale, x, y, duration and slot value. kBoardCentre puts the
// banner at (800, 462.5), the board centre at 1600 × 900. The banner starts at scale 3 and
// intensity 0, and the intensity rises to 255 over 500 ms.
TEST_F(Announcing, TheBannerGrowsInTheBoardsCentreAndItsCardPicturesFollowOneAfterAnother) {
  Match& match = CurrentMatch();
  AnnouncementBanner& banner = match.banner;
  ShowAnnouncement(u"green kings", kComboGreenKings, 1.0f, kBoardCentre, kBoardCentre, 2500, 77);
  EXPECT_EQ(banner.text, u"green kings");
  EXPECT_EQ(banner.value, kComboGreenKings);
  EXPECT_EQ(banner.slot_value, 77);
  EXPECT_EQ(banner.end_time, clock.now + 2500);
  EXPECT_FLOAT_EQ(AnimatedValueNow(banner.x), 800.0f);
  EXPECT_FLOAT_EQ(AnimatedValueNow(banner.y), 462.5f);
  EXPECT_FLOAT_EQ(AnimatedValueNow(banner.scale), 3.0f);
  EXPECT_FLOAT_EQ(AnimatedValueNow(banner.intensity), 0.0f);
  const AnimatedValue* intensity = FindAnimatedValue(banner.intensity);
  EXPECT_EQ(intensity->end - intensity->start, 500);
  EXPECT_FLOAT_EQ(intensity->to, 255.0f);
  for (int k = 0; k < kBannerSlots; ++k) {
    const AnimatedValue* slot = FindAnimatedValue(banner.slot_intensity[static_cast<size_t>(k)]);
    const AnimatedValue* scale = FindAnimatedValue(banner.slot_scale[static_cast<size_t>(k)]);
    // k / 16 + 0.2 s later, for 0.5 s, from 4.0 to the banner's scale.
    int64_t delay = static_cast<int64_t>(std::lround(1000.0 * (k / 16.0 + 0.2)));
    EXPECT_NEAR(static_cast<double>(slot->start - clock.now), static_cast<double>(delay), 1.0) << k;
    EXPECT_NEAR(static_cast<double>(slot->end - slot->start), 500.0, 1.0) << k;
    EXPECT_FLOAT_EQ(slot->from, 0.0f);
    EXPECT_FLOAT_EQ(scale->from, 4.0f);
    EXPECT_FLOAT_EQ(scale->to, 1.0f);
  }
  // A second announcement moves the banner at once to the new place; AnimatedValueNow already
  // reads 300, 200. It also retargets the scale to the new 0.75.
  ShowAnnouncement(u"smash", 0, 0.75f, 300.0f, 200.0f, 1000, 0);
  EXPECT_FLOAT_EQ(AnimatedValueNow(banner.x), 300.0f);
  EXPECT_FLOAT_EQ(AnimatedValueNow(banner.y), 200.0f);
  EXPECT_FLOAT_EQ(FindAnimatedValue(banner.scale)->to, 0.75f);
}

}  // namespace
