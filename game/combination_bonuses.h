// Combination bonuses after every resolved turn: card sets nobody can complete any more are marked
// lost, sets one card short almost, and the first set completed is announced; the check runs again
// 2500 ms later until nothing new is found, and then the match is scored. The clearance bonus for an
// emptied table and the mission's cards are checked here too.
#pragma once

#include <cstdint>

#include "game/match.h"

// 0 when something was announced (its follow-up is scheduled), 1 when nothing new was found (the
// match was scored).
int64_t CheckCombinationBonuses(Match& match, int64_t player);
// The number of mission cards the player holds, marking them in the mission window; sets the
// mission's combo bit when all are held. 0 once the mission is complete or when it has no cards.
int64_t CheckMissionCards(Match& match, int64_t player);

// Step, parameter player: checks the bonuses; in the tutorial, except on the steps that move on by
// themselves, the turn then passes to the other player.
void CheckBonusesTask(int64_t self);
