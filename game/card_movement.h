// Card movement: every change of a card's place goes through MoveCard, which takes it from one pile,
// puts it on top of another, turns it, plays the fitting card sound and lays both piles out again so
// the card glides to its place. LayOutPile computes each card's place in a pile (and sorts the local
// player's hand); two small operations fade the banner's card pictures and slide the hint panel away.
#pragma once

#include <cstdint>

#include "game/interface_numbers.h"
#include "game/match.h"

// Modes of MoveCard.
inline constexpr int64_t kMoveExtraDraw = -2;  // an extra card into a hand; flip unchanged
inline constexpr int64_t kMoveDraw = -1;       // a card into a hand; face down only into player 1's
inline constexpr int64_t kMoveCapture = 0;     // capture, deal onto the table, between piles
inline constexpr int64_t kMoveTurnUp = 1;      // the draw pile's top card onto the table
inline constexpr int64_t kMovePlay = 2;        // a hand card onto the table

// Seconds a card takes to its new place or its new side.
inline constexpr float kCardMoveSeconds = 0.4f;

// Moves `card` (nullptr: the source's top card) from `source` to the top of `target` in the current
// match. Gives the card, or nullptr when there was none to take.
CardInstance* MoveCard(CardInstance* card, CardPile& source, CardPile& target, int64_t mode);

// Animates every card of the pile to its place (the draw pile is left alone); player 0's hand is
// sorted first: ascending card ids, then the extra cards in their arrival order.
void LayOutPile(CardPile& pile);

// Fades the banner and its nine card pictures out over 0.2 s and clears its end time.
void ResetSlotTweens();
// Slides the hint window out of view over 0.5 s.
void HidePanelTween();
