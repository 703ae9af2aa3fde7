// The window that waits for the other player's decision (61) goes with the match: every way a match is
// left or ends hides it, on the built interface with the card game's own reset and tutorial, connected
// to the scripted server over loopback.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "client/client_session.h"
#include "client/control_reactions.h"
#include "client/interface_access.h"
#include "client/match_engine.h"
#include "client/offline_game.h"
#include "client/server_connection.h"
#include "game/game_interface.h"
#include "game/interface_numbers.h"
#include "game/match.h"
#include "game/music.h"
#include "gui/control.h"
#include "gui/control_events.h"
#include "gui/control_variables.h"
#include "platform/core/clock.h"
#include "platform/core/tcp.h"
#include "platform/testing/hang_limit.h"
#include "tests/client/reaction_fixture.h"
#include "tests/client/test_server.h"

namespace {

class LeavingAMatch : public BuiltInterface {
 public:
  TestServer server;
  MatchEngine saved_engine = CurrentMatchEngine();
  OfflineGame saved_game = CurrentOfflineGame();

  void SetUp() override {
    BuiltInterface::SetUp();
    CurrentMatchEngine() = DefaultMatchEngine();
    CurrentOfflineGame() = DefaultOfflineGame();
    InstallClientGameInterface();
    Session().Connection = TcpConnect("127.0.0.1", server.port());
    ASSERT_NE(Session().Connection, 0);
    ASSERT_TRUE(server.Accept());
    OpenMatch();
  }
  void TearDown() override {
    SetGameInterface(GameInterface{});
    SetResultShownProcedure(nullptr);
    CurrentMatchEngine() = saved_engine;
    CurrentOfflineGame() = saved_game;
    BuiltInterface::TearDown();
  }

  // An online match between two players, as the server opened it.
  static void OpenMatch() {
    Match& match = CurrentMatch();
    match.id = 7;
    match.players[0].kind = kPlayerHuman;
    match.players[1].kind = kPlayerHuman;
    SetControlDisabled(kLeaveMatchIcon, 0);
  }

  // The frame phase's server poll until `done`; false when only a hang would still wait.
  static bool PollUntil(const std::function<bool()>& done) {
    return WaitUntil([&] {
      PollServer();
      return done();
    });
  }
};

TEST_F(LeavingAMatch, NextMatchThenTheLeaveIconLeavesTheLobbyUncovered) {
  SetControlHidden(kResultWindow, 0);
  HandleControlEvent(kNextGameButton, u"Click");
  ASSERT_TRUE(server.Receive()) << "the request for the next match";
  // The match is reset for the next one, and the wait for the other player shows after the reset.
  EXPECT_TRUE(Shown(kDecisionWaitWindow));
  EXPECT_EQ(Var(kDecisionWaitWindow, u"Title"), "Next match");
  EXPECT_FALSE(Shown(kResultWindow));

  HandleControlEvent(kLeaveMatchIcon, u"Click");
  EXPECT_TRUE(Shown(kMatchListWindow));
  EXPECT_FALSE(Shown(kDecisionWaitWindow)) << "it would lie over the match list's join button";
}

struct Way {
  std::string name;
  std::function<void(LeavingAMatch&)> leave;
};

class EveryWayOfLeaving : public LeavingAMatch, public ::testing::WithParamInterface<Way> {};

void PrintTo(const Way& way, std::ostream* out) { *out << way.name; }

TEST_P(EveryWayOfLeaving, HidesTheDecisionWindow) {
  SetText(kDecisionWaitWindow, u"Title", u"Next match");
  SetControlHidden(kDecisionWaitWindow, 0);
  GetParam().leave(*this);
  EXPECT_FALSE(Shown(kDecisionWaitWindow));
}

const Way kWays[] = {
    {"LeaveIcon", [](LeavingAMatch&) { HandleControlEvent(kLeaveMatchIcon, u"Click"); }},
    {"ResultWindowsLobbyButton",
     [](LeavingAMatch&) {
       SetControlHidden(kResultWindow, 0);
       HandleControlEvent(kLobbyButton, u"Click");
     }},
    {"LostConnection",
     [](LeavingAMatch& t) {
       t.server.Close();
       ASSERT_TRUE(LeavingAMatch::PollUntil([] { return Session().Connection == 0; }));
       EXPECT_TRUE(LeavingAMatch::Shown(kProgressWindow)) << "the loss is said";
     }},
    {"TutorialLeave",
     [](LeavingAMatch&) {
       CurrentMatch().id = kTutorialMatchId;
       Session().TutorialStep = 17;
       HandleControlEvent(kTutorialLeaveButton, u"Click");
       EXPECT_EQ(Session().TutorialStep, 0);
     }},
    {"AnotherMatchOpened",
     [](LeavingAMatch& t) {
       t.server.Send(server_message::MatchOpened(9, 50.0f, 0.05f, 0));
       ASSERT_TRUE(LeavingAMatch::PollUntil([] { return CurrentMatch().id == 9; }));
     }},
    {"Reset", [](LeavingAMatch&) { CurrentMatchEngine().reset_match(); }},
};

INSTANTIATE_TEST_SUITE_P(Leaving, EveryWayOfLeaving, ::testing::ValuesIn(kWays),
                         [](const ::testing::TestParamInfo<Way>& info) { return info.param.name; });

}  // namespace
