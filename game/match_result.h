// The end of a match: the result window with the winner's final score row by row and the coins that
// change hands, explained by a footnote. The server decides the winner, the settlement case and the
// amount; the client scores the match itself. The tutorial ends with the same window and no coins.
#pragma once

#include <cstdint>

#include "game/interface_numbers.h"
#include "game/match.h"

// Settlement cases sent by the server.
inline constexpr int64_t kSettlementNormal = 0;
inline constexpr int64_t kSettlementPayerShort = 1;     // the paying player had fewer coins than owed
inline constexpr int64_t kSettlementCappedDouble = 2;   // the receiver can at most double their coins
inline constexpr int64_t kSettlementComputer = 3;       // the match was against the computer player

// Writes the result window's title, score rows, coins row and footnote from the winner's record (both
// players see the winner's score). Rows whose points are 0 or whose multiplier is 1 keep what they
// hold. `winner` is a local player index; an unknown case clears the footnote.
void WriteMatchResult(const Match& match, int64_t winner, int64_t settlement_case, int64_t coins);

// Hides the attack window, gives the turn to the winner, scores the match with the end-only
// multipliers, writes the result window and shows it, and lets the music switch to the result track.
// Gives 0.
int64_t ShowMatchResult(int64_t winner, int64_t settlement_case, int64_t coins);
