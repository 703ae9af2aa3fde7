// Resolving the table stacks at the end of a turn: where a played card met two different table cards
// one of them is picked (by the local player in the pick window, by the computer player, or online by
// the server); then every stack holding a played card is captured into the player's piles by card
// type, kept as a three-card stack, or captured with a four-card bonus; soldier swaps follow, and the
// combination bonuses. The local player's captures bring up combination hints.
#pragma once

#include <cstdint>

#include "game/cards.h"
#include "game/match.h"

// How the computer player picks between two table cards: the card with the best computer value of
// its last evaluation (played cards skipped when asked), nullptr when none qualifies. The computer
// player installs it; without one the computer takes the second card.
using PickCandidateProcedure = CardInstance* (*)(CardPile& pile, int64_t skip_played);
void SetPickCandidateProcedure(PickCandidateProcedure procedure);

// 0 while the turn waits for a pick; else the result of CheckCombinationBonuses.
int64_t ResolveTableStacks(Match& match, int64_t player);
// Fills the hint window with the hint's pictures and texts and slides it in, when game tips are on
// and the tutorial window is hidden.
void ShowCombinationHint(const CombinationHint& hint);

// Step, parameter player: resolves the stacks and, unless a pick is awaited, checks the bonuses.
void ResolveStacksTask(int64_t self);
