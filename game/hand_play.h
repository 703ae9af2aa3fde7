// Playing a hand card, the first link of a turn: the card goes onto its table stack (a joker to the
// player's soldiers with a replacement drawn, three equal cards as a smash with two extra cards), and
// the chain of steps that follows is started. Also the change of turn, the taking of soldiers from
// the opponent by Valence, and the step that moves one card.
#pragma once

#include <cstdint>

#include "game/match.h"

// The results of PlayHandCard.
inline constexpr int64_t kPlayGoesToAnnouncements = -1;  // an extra card: no card is turned up
inline constexpr int64_t kPlaySamePlayerAgain = 0;       // a joker: the player plays again
inline constexpr int64_t kPlayTurnsUpNext = 1;           // the draw pile's top card follows

// `step` of a smash: 1 its first card, 2 and 3 the further equal cards.
inline constexpr int64_t kSingleCard = 0;
inline constexpr int64_t kSmashFirstCard = 1;
inline constexpr int64_t kSmashBannerCard = 3;

// Plays `card` from the player's hand. A card that is not in that hand is left alone (the result is
// then kPlayGoesToAnnouncements, so the turn still ends).
int64_t PlayHandCard(Match& match, int64_t player, CardInstance* card, int64_t step);
// Moves up to the Valence sum n of soldiers from the end of the opponent's soldiers pile to the
// player's: the first subset (of the last six) that makes n exactly, else n + 1, and so on. Gives the
// Valence sum moved.
int64_t TakeOpponentSoldiers(Match& match, int64_t player, int64_t n);

// Steps (parameters in posting order).
void PlayHandCardTask(int64_t self);   // player, card handle, step (optional)
void TurnChangeTask(int64_t self);     // player, or -1 to end the turns
void TakeSoldiersTask(int64_t self);   // player, n
void MoveCardTask(int64_t self);       // card handle, source pile number, target pile number, mode
