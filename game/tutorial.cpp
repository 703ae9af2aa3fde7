// The tutorial's steps, their actions, the events that move them on, the frame step and leaving.
//
// Sections: helpers; the step actions; AdvanceTutorial; start and leave; the frame step; local moves.
// Call flow: StartTutorial -> AdvanceTutorial (step 1) -> StartMatch; each frame TutorialFrameStep
// (next button, the computer's PlayHandCardTask); the next button and the local moves ->
// AdvanceTutorial -> the step's action (turn changes, announcements, highlights, window placement,
// ShowMatchResult at the end); LeaveTutorial -> ResetMatch -> RebuildInterface.
#include "game/tutorial.h"

#include <string>

#include "game/announcements.h"
#include "game/cards.h"
#include "game/computer_player.h"
#include "game/game_interface.h"
#include "game/game_steps.h"
#include "game/hand_play.h"
#include "game/match_result.h"
#include "game/match_setup.h"
#include "game/music.h"
#include "game/stack_resolution.h"
#include "script/number_text.h"
#include "support/localisation.h"
#include "support/tasks.h"

namespace {

// ---- Helpers -------------------------------------------------------------------------------------

// The card ids and the Number the steps refer to: deck numbers of the shipped card data, which the
// fixed deal puts where the steps expect them.
constexpr int64_t kFirstMoveCard = 16;     // a "4"
constexpr int64_t kFreePlaceCard = 27;     // a "7"
constexpr int64_t kGreenKingCard = 26;     // "7K"
constexpr int64_t kHeroCard = 9;           // "3H"
constexpr int64_t kDeathKissCard = 47;     // "12K"
constexpr int64_t kSmashNumber = 11;

std::u16string Translate(std::u16string_view key) { return TranslateText(key, u"", u"", u""); }

bool AnyTaskPending() { return CountTasks(-1) > 0; }

int64_t Step() { return GameTutorialStep(); }

void HighlightCardId(Match& match, int64_t card_id) {
  for (CardInstance* card : match.cards)
    if (card->card_id == card_id) card->highlight = 1;
}

void ClearHighlights(Match& match) {
  for (CardInstance* card : match.cards) card->highlight = 0;
}

// X of a window as a fraction of the board's width, rounded to nearest (halves to even).
void PlaceWindow(int64_t window, double fraction) {
  const Match& match = CurrentMatch();
  SetGameControlVariable(window, u"X", IntegerAsText(FloatToInteger(static_cast<double>(match.board_width) * fraction)));
}

// The attack window as the tutorial asks it: numbered by the local player's next attack.
void AskAttack(double fraction) {
  int64_t next_attack = CurrentMatch().players[0].attacks + 1;
  PlaceWindow(kAttackWindow, fraction);
  SetGameControlVariable(kAttackWindow, u"Title",
                     IntegerAsText(next_attack) + u". " + Translate(u"attack or instant victory"));
  SetGameControlVariable(kAttackText, u"Text", Translate(u"should attack " + IntegerAsText(next_attack)));
  SetGameControlVariable(kInstantVictoryButton, u"Text", Translate(u"instant victory"));
  ShowGameControl(kAttackWindow);
}

// The computer player's pick between two table cards, for the resolving of the stacks.
CardInstance* ComputerPick(CardPile& pile, int64_t skip_played) { return PickBestCandidate(pile, skip_played != 0); }

// ---- The step actions ----------------------------------------------------------------------------

// Runs the action of the step just entered; the next button is shown and enabled before.
void RunStepAction(Match& match, int64_t step) {
  switch (step) {
    case 1:
      // The frame step enables it once the deal's steps have run.
      DisableGameControl(kTutorialNextButton);
      return;
    case 4:
      ScheduleStep(TurnChangeTask, 0, {0});
      HighlightCardId(match, kFirstMoveCard);
      break;
    case 6:
      ScheduleStep(AnnounceCombo, kStepDelay, {match.current_player});
      HighlightCardId(match, kFreePlaceCard);
      break;
    case 7: HighlightCardId(match, kGreenKingCard); break;
    case 8: HighlightCardId(match, kHeroCard); break;
    case 9:
      PlaceWindow(kCardChoiceWindow, 0.65);
      DisableGameControl(kCardChoiceSecondButton);  // only the first card can be picked
      break;
    case 10: HighlightCardId(match, kDeathKissCard); break;
    case 12:
      ScheduleStep(TurnChangeTask, 0, {1});
      for (CardInstance* card : match.players[0].hand.cards)
        if (card->definition && card->definition->Number == kSmashNumber) card->highlight = 1;
      DisableGameControl(kSmashHoldButton);
      PlaceWindow(kSmashWindow, 0.7);
      break;
    case 14:
      AskAttack(0.65);
      DisableGameControl(kInstantVictoryButton);
      break;
    case 15:
      ScheduleStep(TurnChangeTask, 0, {1});
      for (CardInstance* card : match.players[0].hand.cards)
        if (card->extra) {
          card->highlight = 1;
          break;
        }
      break;
    case 16:
      AskAttack(0.7);
      EnableGameControl(kInstantVictoryButton);
      // The turn just played may still be running: ending the match now would score it half done and
      // let the computer play behind the result. The frame step enables the button when it is over.
      if (AnyTaskPending()) DisableGameControl(kInstantVictoryButton);
      DisableGameControl(kAttackButton);
      break;
    case kLastTutorialStep:
      PlaceWindow(kResultWindow, 0.6);
      ShowMatchResult(0, 0, 0);
      DisableGameControl(kNextGameButton);
      DisableGameControl(kLobbyButton);
      break;
    default: return;  // 2, 5, 11 and 13: the page alone; the next button stays
  }
  HideGameControl(kTutorialNextButton);
}

}  // namespace

// ---- AdvanceTutorial -----------------------------------------------------------------------------

void AdvanceTutorial() {
  int64_t step = GameControlValue(kTutorialWindow) + 1;
  if (step == 3) step = 4;
  if (step < 1 || step > kLastTutorialStep) return;
  SetGameTutorialStep(step);
  SetGameControlValue(kTutorialWindow, step);
  SetGameControlVariable(kTutorialWindow, u"Title", Translate(u"tutorial"));
  SetGameControlVariable(kTutorialHeadline, u"Text", Translate(u"tutorial headline " + IntegerAsText(step)));
  SetGameControlVariable(kTutorialText, u"Text", Translate(u"tutorial " + IntegerAsText(step)));
  ShowGameControl(kTutorialNextButton);
  EnableGameControl(kTutorialNextButton);
  RunStepAction(CurrentMatch(), step);
}

// ---- Start and leave -----------------------------------------------------------------------------

void StartTutorial() {
  HideGameControl(kMainMenuWindow);
  HideGameControl(kSettingsWindow);
  HideGameControl(kOnlineWindow);
  ShowGameControl(kTutorialWindow);
  SetGameControlValue(kTutorialWindow, 0);
  AdvanceTutorial();
  CurrentMatch().id = kTutorialMatchId;
  SetPickCandidateProcedure(ComputerPick);
  StartMatch(kOfflineDeal, 0);
  SetGameTutorialStep(1);
}

void LeaveTutorial() {
  // The match is closed as any match is: every step ends, the match is emptied and its windows
  // hidden, no match is open any more.
  ResetMatch();
  CurrentMatch().id = 0;
  DisableGameControl(kLeaveMatchIcon);
  HideGameControl(kWaitingForOpponentWindow);
  RebuildInterface();
  SetGameTutorialStep(0);
}

// ---- The frame step ------------------------------------------------------------------------------

void TutorialFrameStep() {
  const int64_t step = Step();
  if (step == 0) return;
  // Each state change fires the control's state design, so it is applied only when it changes.
  if (AnyTaskPending()) {
    if (!IsGameControlDisabled(kTutorialNextButton)) DisableGameControl(kTutorialNextButton);
    if (step == 16 && !IsGameControlDisabled(kInstantVictoryButton)) DisableGameControl(kInstantVictoryButton);
    return;
  }
  if (IsGameControlDisabled(kTutorialNextButton)) EnableGameControl(kTutorialNextButton);
  if (step == 16 && IsGameControlDisabled(kInstantVictoryButton)) EnableGameControl(kInstantVictoryButton);
  Match& match = CurrentMatch();
  if (match.state != MatchState::WaitForHandCard || match.current_player != 1) return;
  // Never ask the computer to play from an empty hand: the match then waits as it is.
  CardInstance* card = ChooseComputerCard(match, 1);
  if (!card) return;
  ScheduleStep(PlayHandCardTask, 0, {1, card->handle, kSingleCard});
  match.state = MatchState::None;
}

// ---- Local moves ---------------------------------------------------------------------------------

bool TutorialAllowsRelease(const CardInstance& card) { return Step() == 0 || card.highlight != 0; }

void PlayReleasedCardLocally(CardInstance* card) {
  if (!card || !TutorialAllowsRelease(*card)) return;
  Match& match = CurrentMatch();
  ClearHighlights(match);
  ScheduleStep(PlayHandCardTask, 0, {match.current_player, card->handle, kSingleCard});
  match.state = MatchState::None;
  switch (Step()) {
    case 4:
      if (const CardDefinition* joker = FindCardDefinition(u"xxx"); joker && FindCard(match, &match.players[0].hand, joker, 0, 0))
        HighlightCardId(match, kFirstMoveCard);
      else
        AdvanceTutorial();
      break;
    case 6:
    case 7:
    case 8:
    case 10:
    case 15: AdvanceTutorial(); break;
    default: break;
  }
}

void ChooseCardLocally(int64_t card_id) {
  Match& match = CurrentMatch();
  // On the pick step only the first card may be taken; anything else leaves the question open.
  if (Step() == 9 && card_id != GameControlValue(kCardChoiceFirst)) {
    ShowGameControl(kCardChoiceWindow);
    return;
  }
  for (CardPile& stack : match.table_stacks) {
    bool holds = false;
    for (const CardInstance* card : stack.cards) holds = holds || card->card_id == card_id;
    if (!holds) continue;
    for (CardInstance* card : stack.cards)
      if (!card->played && card->card_id != card_id) card->stays = 1;
    break;
  }
  ScheduleStep(ResolveStacksTask, 0, {match.current_player});
  if (Step() == 9) AdvanceTutorial();
}

void PlayEqualCardsLocally(CardInstance* card, bool smash) {
  Match& match = CurrentMatch();
  if (!card) return;  // no card lifted: nothing to play
  // On the smash step only the smash is offered.
  if (Step() == 12 && !smash) {
    ShowGameControl(kSmashWindow);
    return;
  }
  ScheduleStep(PlayHandCardTask, 0, {match.current_player, card->handle, smash ? kSmashFirstCard : kSingleCard});
  if (Step() == 12) {
    AdvanceTutorial();
    ClearHighlights(match);
  }
}

void AttackLocally() {
  const int64_t step = Step();
  // In the tutorial the attack is asked on step 14 only; on step 16 only the instant victory counts.
  if (step != 0 && step != 14) {
    ShowGameControl(kAttackWindow);
    return;
  }
  CurrentMatch().players[0].attacks += 1;
  if (step == 14) {
    AdvanceTutorial();
    UpdateMusic(-1.0f, kMusicNormal);
  }
}

void InstantVictoryLocally() {
  const int64_t step = Step();
  // The match ends only once the turn being played is over, so its last capture counts and nobody
  // moves behind the result window.
  if ((step != 0 && step != 16) || AnyTaskPending()) {
    ShowGameControl(kAttackWindow);
    return;
  }
  CurrentMatch().state = MatchState::Result;
  if (step != 0) AdvanceTutorial();
}
