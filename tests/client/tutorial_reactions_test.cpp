// The tutorial driven through the control reactions on the built interface with the card game's own
// tutorial and the shipped cards: the main menu's button starts it, the next button turns its pages
// once the deal has run, releasing the highlighted card plays it, and leaving builds every window
// again with the main menu in view.
#include <gtest/gtest.h>

#include "client/client_session.h"
#include "client/client_steps.h"
#include "client/control_reactions.h"
#include "client/offline_game.h"
#include "game/cards.h"
#include "game/game_interface.h"
#include "game/interface_numbers.h"
#include "game/match.h"
#include "game/music.h"
#include "gui/control.h"
#include "support/tasks.h"
#include "tests/client/reaction_fixture.h"

namespace {

class TutorialReactions : public BuiltInterface {
 public:
  void SetUp() override {
    BuiltInterface::SetUp();
    LoadCardTables(std::string(QV_SOURCE_DIR) + "/Resources");
    InstallClientGameInterface();
  }
  void TearDown() override {
    SetGameInterface(GameInterface{});
    SetResultShownProcedure(nullptr);
    BuiltInterface::TearDown();
    ClearCardTables();
  }

  // Frames of the fake clock until no step is pending: due steps, then the tutorial's frame step.
  void RunUntilIdle() {
    for (int i = 0; i < 2000; ++i) {
      clock.Advance(50);
      RunDueTasks();
      RunTutorialFrameStep();
      if (CountTasks(-1) == 0) break;
    }
    RunTutorialFrameStep();
  }

  CardInstance* HandCardWithId(int64_t id) {
    for (CardInstance* card : CurrentMatch().players[0].hand.cards)
      if (card->card_id == id) return card;
    return nullptr;
  }
};

TEST_F(TutorialReactions, StartTurnPagesPlayTheHighlightedCardAndLeave) {
  HandleControlEvent(87, u"Click");
  EXPECT_EQ(Session().TutorialStep, 1);
  EXPECT_EQ(CurrentMatch().id, -1);
  EXPECT_TRUE(Shown(kTutorialWindow));
  EXPECT_FALSE(Shown(kMainMenuWindow));
  EXPECT_TRUE(Disabled(165)) << "not before the deal has run";

  RunUntilIdle();
  EXPECT_FALSE(Disabled(165));
  HandleControlEvent(165, u"Click");
  EXPECT_EQ(Session().TutorialStep, 2);
  HandleControlEvent(165, u"Click");
  EXPECT_EQ(Session().TutorialStep, 4) << "page 3 is skipped";
  RunUntilIdle();

  // Step 4 offers card 16 alone: another card does nothing, the highlighted one is played.
  Match& match = CurrentMatch();
  ASSERT_EQ(match.state, MatchState::WaitForHandCard);
  CardInstance* highlighted = HandCardWithId(16);
  ASSERT_NE(highlighted, nullptr);
  EXPECT_NE(highlighted->highlight, 0);
  for (CardInstance* card : match.players[0].hand.cards)
    if (card != highlighted) {
      LiftedCard = card;
      break;
    }
  HandCardRelease();
  EXPECT_EQ(match.state, MatchState::WaitForHandCard) << "a card the page does not offer stays";
  LiftedCard = highlighted;
  HandCardRelease();
  EXPECT_NE(match.state, MatchState::WaitForHandCard);
  RunUntilIdle();
  EXPECT_EQ(HandCardWithId(16), nullptr) << "played";
  EXPECT_GE(Session().TutorialStep, 4);

  LiftedCard = nullptr;
  HandleControlEvent(164, u"Click");
  EXPECT_EQ(Session().TutorialStep, 0);
  EXPECT_EQ(CurrentMatch().id, 0);
  EXPECT_TRUE(Shown(kMainMenuWindow));
  EXPECT_FALSE(Shown(kTutorialWindow));
  EXPECT_TRUE(Disabled(kLeaveMatchIcon));
  EXPECT_EQ(Report(), "");
}

}  // namespace
