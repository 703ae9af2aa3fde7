// The lobby and closing a match on the built interface: the profile window's title and numbers, the
// reload-coins rule at the level boundaries, the lists left as they are, closing with and without a
// match; and rounding to a multiple.
#include "client/lobby.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "client/client_session.h"
#include "client/client_steps.h"
#include "gui/control_variables.h"
#include "platform/core/tcp.h"

#include "client/lobby_lists.h"
#include "client/match_engine.h"
#include "game/interface_numbers.h"
#include "game/match.h"
#include "gui/control.h"
#include "gui/control_events.h"
#include "tests/client/reaction_fixture.h"

namespace {

// saved_engine is taken at construction, before SetUp replaces reset_match, and TearDown restores
// it.
class Lobby : public BuiltInterface {
 public:
  MatchEngine saved_engine = CurrentMatchEngine();
  int resets = 0;
  static Lobby* current;

  void SetUp() override {
    BuiltInterface::SetUp();
    current = this;
    // The lambda captures nothing, so it reaches the fixture through the static current to count
    // resets.
    CurrentMatchEngine().reset_match = [] { ++current->resets; };
  }
  void TearDown() override {
    CurrentMatchEngine() = saved_engine;
    BuiltInterface::TearDown();
  }

  static void Profile(int64_t experience, int64_t coins) {
    PlayerProfile& own = OwnProfile();
    own.id = 42;
    own.name = u"Jörg";
    own.experience = experience;
    own.coins = coins;
    own.won = 1234;
    own.lost = 56789;
  }
};
Lobby* Lobby::current = nullptr;

TEST_F(Lobby, ShowsTheProfileWithItsLevelAndGroupedNumbers) {
  Profile(1234567, 1000000);
  ShowLobby();
  EXPECT_FALSE(Shown(kMainMenuWindow));
  for (int64_t window : {kProfileWindow, kPlayerListWindow, kMatchListWindow,
                         kChatWindow})
    EXPECT_TRUE(Shown(window)) << window;
  EXPECT_FALSE(Disabled(kMatchListWindow));
  // Level n lasts up to 200·n + 50·(n−1)·n·(n+1)/3 experience: level 41 ends at 1 156 200, level 42
  // at 1 242 500.
  EXPECT_EQ(Var(kProfileWindow, u"Title"), "Jörg   (Level 42)");
  // Digits are grouped in threes with no-break spaces (U+00A0).
  EXPECT_EQ(Var(kProfileExperience, u"Text2"), "1\u00A0234\u00A0567");
  EXPECT_EQ(Var(kProfileCoins, u"Text2"), "1\u00A0000\u00A0000");
  EXPECT_EQ(Var(kProfileWon, u"Text2"), "1\u00A0234");
  EXPECT_EQ(Var(kProfileLost, u"Text2"), "56\u00A0789");
}

TEST_F(Lobby, ReloadCoinsOnlyBelowTenThousandPerLevel) {
  struct Case {
    int64_t experience, coins;
    bool enabled;
  };
  // Level 3 is experience 500 to 999, level 4 1000 to 1799.
  for (const Case& c : {Case{600, 29999, true}, Case{600, 30000, false}, Case{1200, 39999, true},
                        Case{1200, 40000, false}, Case{0, 9999, true}, Case{0, 10000, false}}) {
    SCOPED_TRACE(std::to_string(c.experience) + " " + std::to_string(c.coins));
    // 600 is level 3, so the limit is 3 · 10000: 29999 enables the button and 30000 disables it;
    // experience 0 is level 1, limit 10000.
    Profile(c.experience, c.coins);
    ShowLobby();
    EXPECT_EQ(!Disabled(kReloadCoinsButton), c.enabled);
  }
}

TEST_F(Lobby, ShowingTheLobbyAgainLeavesTheListsAsTheyAre) {
  ClearRows(kPlayerList);
  AppendRow(kPlayerList, u"anna\t1 000\t3", 5);
  AppendRow(kPlayerList, u"ben\t50\t1", 6);
  SetControlVariable(kMatchList, u"State", u"0");
  ShowLobby();
  // Shown twice to check that repeated calls also leave the rows and the match list State alone.
  ShowLobby();
  EXPECT_EQ(ItemCount(kPlayerList), 2);
  EXPECT_EQ(ItemText(kPlayerList, 1), "ben\t50\t1");
  EXPECT_EQ(Var(kMatchList, u"State"), "0");
}

TEST_F(Lobby, ClosingAMatchResetsItAndForgetsIt) {
  CurrentMatch().id = 7;
  SetControlDisabled(kLeaveMatchIcon, 0);
  SetControlHidden(kWaitingForOpponentWindow, 0);
  CloseMatch();
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(CurrentMatch().id, 0);
  EXPECT_TRUE(Disabled(kLeaveMatchIcon));
  EXPECT_FALSE(Shown(kWaitingForOpponentWindow));

  // Without a match the same happens to the empty record and the two controls.
  CloseMatch();
  EXPECT_EQ(resets, 2);
  EXPECT_EQ(CurrentMatch().id, 0);
  EXPECT_TRUE(Disabled(kLeaveMatchIcon));
}

TEST_F(Lobby, ACreateRequestThatCannotBeSentShowsTheLossInsteadOfWaiting) {
  int ends[2];
  // One end is closed and the other adopted and then aborted, so any send on the session's
  // connection fails.
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  close(ends[1]);
  Session().Connection = TcpAdopt(ends[0]);
  TcpAbort(Session().Connection);
  SetControlHidden(121, 0);
  HandleControlEvent(124, u"Click");
  EXPECT_TRUE(Shown(kProgressWindow));
  EXPECT_EQ(Var(kProgressText, u"Text"), "The connection to the server was lost.");
  EXPECT_EQ(Var(kProgressButton, u"Text"), "OK");
  // The failed send also drops the connection from the session.
  EXPECT_EQ(Session().Connection, 0);
}

TEST(RoundToMultiple, HalvesGoAwayFromZero) {
  struct Case {
    float a, b, expected;
  };
  // a/b is rounded with halves away from zero, then multiplied back: 7/2 = 3.5 gives 8, −5/2 =
  // −2.5 gives −6, 6.9/2 = 3.45 gives 6, 13/4 = 3.25 gives 12; a zero multiple returns a unchanged
  // (9).
  for (const Case& c : {Case{7, 2, 8}, Case{5, 2, 6}, Case{-5, 2, -6}, Case{6.9f, 2, 6}, Case{-7, 2, -8},
                        Case{3, 2, 4}, Case{2.5f, 0.5f, 2.5f}, Case{13, 4, 12}, Case{14, 4, 16}, Case{9, 0, 9}}) {
    EXPECT_EQ(RoundToMultiple(c.a, c.b), c.expected) << c.a << " to " << c.b;
  }
}

}  // namespace
