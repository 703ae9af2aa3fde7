// The match windows' reactions (opening draw, pick window, ninth officer, attack, smash and double
// chance, result, hint) and the release of a lifted hand card. Online every move goes to the server;
// offline and in the tutorial the card game makes it locally.
//
// A choice is taken once: a window's answer counts only while the window is still shown, and hiding
// it is the first thing the answer does, so a second click while it slides out sends nothing.
#include "client/client_messages.h"
#include "client/client_session.h"
#include "client/control_reactions.h"
#include "client/interface_access.h"
#include "client/lobby.h"
#include "client/match_engine.h"
#include "client/offline_game.h"
#include "client/reactions.h"
#include "client/server_connection.h"
#include "game/board.h"
#include "game/interface_numbers.h"
#include "game/match.h"
#include "gui/animated_value.h"
#include "gui/control.h"
#include "gui/control_variables.h"
#include "platform/core/clock.h"

namespace {

constexpr int64_t kEqualCards = 3;
constexpr int64_t kChoiceMilliseconds = 10000;

void SlideHintOut() { AnimateValue(kHintSlideValue, kHintHiddenX, kHintSlideSeconds, nullptr, 0); }

// The lifted card, when it still lies in the local player's hand.
CardInstance* LiftedHandCard() {
  if (LiftedCard == nullptr) return nullptr;
  for (CardInstance* card : CurrentMatch().players[0].hand.cards)
    if (card == LiftedCard) return card;
  return nullptr;
}

// Takes a window's answer once: false when the window is already hidden, else hides it.
bool TakeAnswer(int64_t window) {
  if (IsHidden(window)) return false;
  Hide(window);
  return true;
}

// Three equal hand cards: their pictures in both choice windows, then the smash window when a table
// stack of their Number lies open, else the double-chance window, each with its countdown.
void OpenEqualCardsChoice(Match& match, int64_t number) {
  int64_t i = 0;
  for (const CardInstance* card : match.players[0].hand.cards) {
    if (i >= kEqualCards) break;  // an extra card of the same Number is not one of the three
    if (card->definition == nullptr || card->definition->Number != number || card->extra != 0) continue;
    const int64_t sprite = SpriteOf(card->definition->Image);
    SetNumber(kDoubleChanceFirstImage + i, u"Image", sprite);
    SetNumber(kSmashFirstImage + i, u"Image", sprite);
    ++i;
  }
  if (FindTableStack(match, number, false) != nullptr) {
    Show(kSmashWindow);
    SetControlValue(kSmashHoldButton, NowMilliseconds() + kChoiceMilliseconds);
  } else {
    Show(kDoubleChanceWindow);
    SetControlValue(kDoubleChanceHideButton, NowMilliseconds() + kChoiceMilliseconds);
  }
}

}  // namespace

void OnOpeningDrawPick(int64_t control, const std::u16string&) {
  if (!Connected() || IsHidden(kOpeningDrawWindow)) return;
  // The pick buttons go with the pick: each player picks one card of the draw.
  if (!TakeAnswer(kOpeningDrawInstruction)) return;
  SendPickOpeningCard(control - kOpeningDrawFirstPick + 1);
}

void OnCardChoicePick(int64_t control, const std::u16string&) {
  if (!TakeAnswer(kCardChoiceWindow)) return;
  const int64_t card_id = GetControlValue(control == kCardChoiceFirstButton ? kCardChoiceFirst
                                                                                       : kCardChoiceSecond);
  if (PlaysOnline()) {
    SendChooseCard(card_id);
  } else if (CurrentOfflineGame().choose_card) {
    CurrentOfflineGame().choose_card(card_id);
  }
}

void OnNinthOfficerAnswer(int64_t control, const std::u16string&) {
  if (!TakeAnswer(kNinthOfficerWindow)) return;
  SendNinthOfficerAnswer(control == kNinthOfficerYesButton);
}

void OnAttackButton(int64_t, const std::u16string&) {
  if (!TakeAnswer(kAttackWindow)) return;
  if (PlaysOnline()) {
    SendAttackAnswer(true);
  } else if (CurrentOfflineGame().attack) {
    CurrentOfflineGame().attack();
  }
}

void OnInstantVictoryButton(int64_t, const std::u16string&) {
  if (!TakeAnswer(kAttackWindow)) return;
  if (PlaysOnline()) {
    SendAttackAnswer(false);
  } else if (CurrentOfflineGame().instant_victory) {
    CurrentOfflineGame().instant_victory();
  }
}

void OnSmashWindowButton(int64_t control, const std::u16string&) {
  if (!TakeAnswer(kSmashWindow)) return;
  SlideHintOut();
  CardInstance* card = LiftedHandCard();
  if (card == nullptr) return;
  const bool smash = control == kSmashButton;
  if (PlaysOnline()) {
    SendPlayCard(smash ? kPlaySmash : kPlaySingleCard, card->card_id);
  } else if (CurrentOfflineGame().play_equal_cards) {
    CurrentOfflineGame().play_equal_cards(card, smash);
  }
}

void OnDoubleChanceButton(int64_t control, const std::u16string&) {
  if (!TakeAnswer(kDoubleChanceWindow)) return;
  SlideHintOut();
  CardInstance* card = LiftedHandCard();
  if (card == nullptr) return;
  if (PlaysOnline()) {
    SendPlayCard(control == kDoubleChanceShowButton ? kPlayDoubleChance : kPlaySingleCard, card->card_id);
  } else if (CurrentOfflineGame().play_equal_cards) {
    CurrentOfflineGame().play_equal_cards(card, false);
  }
}

void OnResultLeave(int64_t, const std::u16string&) {
  SendLeaveMatch();
  CloseMatch();
  ShowLobby();
}

void OnResultContinue(int64_t, const std::u16string&) {
  if (!Connected()) return;
  // A request that could not be sent leaves nobody to wait for.
  const bool sent = SendNextGameRequest();
  const Match& match = CurrentMatch();
  const bool both_human = match.players[0].kind == kPlayerHuman && match.players[1].kind == kPlayerHuman;
  Hide(kResultWindow);
  // The reset hides the decision window with the other match windows, so the wait is shown after it.
  if (CurrentMatchEngine().reset_match) CurrentMatchEngine().reset_match();
  if (sent) {
    SetText(kDecisionWaitWindow, u"Title", Tr(u"next game"));
    if (both_human) Show(kDecisionWaitWindow);
  }
}

void OnHintWindow(int64_t, const std::u16string&) { SlideHintOut(); }

void HandCardRelease() {
  Match& match = CurrentMatch();
  CardInstance* card = LiftedHandCard();
  if (match.state != MatchState::WaitForHandCard || match.current_player != 0 || card == nullptr) return;
  if (Session().TutorialStep != 0 && card->highlight == 0) return;
  SlideHintOut();

  const int64_t number = card->definition != nullptr ? card->definition->Number : -1;
  if (number >= 1 && CountCards(match.players[0].hand, kCountAllButExtra, number) == kEqualCards) {
    OpenEqualCardsChoice(match, number);
    // The server learns that the player is choosing; the move follows from the window.
    if (PlaysOnline()) SendPlayCard(kPlayChoosing, card->card_id);
    match.state = MatchState::None;
    return;
  }
  if (PlaysOnline()) {
    if (card->extra != 0) {
      SendPlayCard(kPlayExtraCard, ExtraCardPosition(match, 0, *card));
    } else {
      SendPlayCard(kPlaySingleCard, card->card_id);
    }
    match.state = MatchState::None;
    return;
  }
  if (CurrentOfflineGame().play_released_card) CurrentOfflineGame().play_released_card(card);
}
