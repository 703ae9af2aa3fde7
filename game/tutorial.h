// The tutorial: an offline match against the computer player with a fixed deal, led page by page. A
// script of numbered steps (1 to 17; 3 is never used) decides which page the tutorial window shows,
// which of the player's cards may be played (the highlighted ones), which choices the pick, smash and
// attack windows offer, and when the computer moves. Every move is scheduled locally; nothing goes to
// the server.
//
// The control event handling calls the procedures below for the tutorial's buttons and for the local
// replacements of the moves that online go to the server; the main loop calls the frame step.
#pragma once

#include <cstdint>

#include "game/interface_numbers.h"
#include "game/match.h"

inline constexpr int64_t kLastTutorialStep = 17;

// The main menu's tutorial button: hides the menu, the settings and the online window, shows the
// tutorial window at step 1 and starts the offline match with its fixed deal.
void StartTutorial();
// The next button, and the events of the step table: moves to the next step (3 is skipped), writes its
// page and runs its action. Nothing after the last step.
void AdvanceTutorial();
// The leave button: closes the match (match id 0), builds every window again and ends the tutorial.
void LeaveTutorial();
// Every frame while the tutorial runs: the next button is disabled while any step is pending and
// enabled again afterwards; then, when the computer is to play a hand card, its move is scheduled.
void TutorialFrameStep();

// ---- Moves made locally (offline and in the tutorial) -------------------------------------------
// Whether releasing this hand card may play it: outside the tutorial any card, in it only a
// highlighted one.
bool TutorialAllowsRelease(const CardInstance& card);
// A released hand card (a single card, not three equal ones): the highlights are cleared, the card is
// played for the current player, and the step moves on as the step table says.
void PlayReleasedCardLocally(CardInstance* card);
// The pick window: the stack holding the card with that id keeps its other table cards and is resolved
// for the current player.
void ChooseCardLocally(int64_t card_id);
// The smash window: `card` is played for the current player, with its equal hand cards when `smash`
// (no card: nothing).
void PlayEqualCardsLocally(CardInstance* card, bool smash);
// The attack window: the local player attacks, or ends the match with an instant victory.
void AttackLocally();
void InstantVictoryLocally();
