// The card game's tutorial and local moves, as the control reactions reach them.
#include "client/offline_game.h"

#include "client/client_session.h"
#include "client/control_reactions.h"
#include "client/interface_access.h"
#include "game/game_interface.h"
#include "game/music.h"
#include "game/tutorial.h"
#include "gui/control.h"
#include "gui/control_events.h"
#include "gui/control_variables.h"

namespace {

// Gives false when no control has that number, so an absent control reads as enabled.
bool ControlDisabledByNumber(int64_t number) {
  const Control* control = GetControl(number);
  return control != nullptr && ControlDisabled(*control);
}

}  // namespace

// Each entry points at the card game's own procedure; CurrentOfflineGame copies this table once,
// on its first call.
OfflineGame DefaultOfflineGame() {
  OfflineGame game;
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
  return game;
}

// Built on the first call; entries replaced afterwards stay replaced for the rest of the run.
OfflineGame& CurrentOfflineGame() {
  static OfflineGame game = DefaultOfflineGame();
  return game;
}

// Does nothing while the frame step entry is unset.
void RunTutorialFrameStep() {
  if (CurrentOfflineGame().frame_step) CurrentOfflineGame().frame_step();
}

GameInterface ClientGameInterface() {
  GameInterface table;
  table.show_control = Show;
  table.hide_control = Hide;
  table.control_hidden = IsHidden;
  table.set_control_variable = SetControlVariable;
  table.control_variable = GetControlVariable;
  table.set_control_value = SetControlValue;
  table.control_value = GetControlValue;
  // These lambdas read the session at each call, so a later change of connection, tutorial step or
  // tips is seen without building the table again.
  table.connection = [] { return Session().Connection; };
  table.tutorial_step = [] { return Session().TutorialStep; };
  table.game_tips = [] { return Session().GameTips; };
  // The table's bool is passed on as 1 or 0.
  table.set_control_disabled = [](int64_t control, bool disabled) { SetControlDisabled(control, disabled ? 1 : 0); };
  table.control_disabled = ControlDisabledByNumber;
  table.set_tutorial_step = [](int64_t step) { Session().TutorialStep = step; };
  // Leaving the tutorial builds everything again from inside the leave button's reaction.
  table.rebuild_interface = RebuildInterfaceNow;
  return table;
}

void InstallClientGameInterface() {
  SetGameInterface(ClientGameInterface());
  // The result window counts as shown whenever it is not hidden.
  SetResultShownProcedure([] { return !IsHidden(kResultWindow); });
}
