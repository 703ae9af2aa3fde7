// The card game's tutorial and local moves, as the control reactions reach them.
#include "client/offline_game.h"

// The tutorial and the local moves come with the card game's tutorial; until that is part of the
// program the table stays empty and the reactions skip them.
#if __has_include("game/tutorial.h")
#include "game/tutorial.h"
#define QV_HAS_TUTORIAL 1
#endif

OfflineGame DefaultOfflineGame() {
  OfflineGame game;
#ifdef QV_HAS_TUTORIAL
  game.start_tutorial = StartTutorial;
  game.advance_tutorial = AdvanceTutorial;
  game.leave_tutorial = LeaveTutorial;
  game.allows_release = TutorialAllowsRelease;
  game.play_released_card = PlayReleasedCardLocally;
  game.choose_card = ChooseCardLocally;
  game.play_equal_cards = PlayEqualCardsLocally;
  game.attack = AttackLocally;
  game.instant_victory = InstantVictoryLocally;
  game.frame_step = TutorialFrameStep;
#endif
  return game;
}

OfflineGame& CurrentOfflineGame() {
  static OfflineGame game = DefaultOfflineGame();
  return game;
}

void RunTutorialFrameStep() {
  if (CurrentOfflineGame().frame_step) CurrentOfflineGame().frame_step();
}
