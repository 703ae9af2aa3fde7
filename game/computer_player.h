// The computer player of the tutorial: a greedy one-move evaluation. Every table card and every hand
// card gets a value from what capturing it would add to the player's sets and points, and the hand
// card of the best value is played; jokers always go first. When the computer's card meets two
// different table cards, the resolving of the stacks takes the one PickBestCandidate names.
#pragma once

#include <cstdint>

#include "game/match.h"

// Flags of CardValue.
inline constexpr int64_t kValueOnTable = 1;      // the card lies on the table
inline constexpr int64_t kValueCapturedNow = 2;  // the card would be captured now
// Table cards are valued with both flags.
inline constexpr int64_t kValueTableCard = kValueOnTable | kValueCapturedNow;

// The hand card the player should play: "xx", else "xxx", else the best evaluated card, else the
// hand's last card; nullptr for an empty hand.
CardInstance* ChooseComputerCard(Match& match, int64_t player);

// Writes the computer value of every table card, the value of every table stack and the value of every
// card of the player's hand.
void EvaluateCardsForComputer(Match& match, int64_t player);

// The card of the highest computer value above -1000, walking from the pile's last card to its first
// (so among equal values the card nearest the end wins); with skip_played, played cards do not count.
// nullptr when none counts.
CardInstance* PickBestCandidate(const CardPile& pile, bool skip_played);

// What the card is worth to the player, by its type, the player's capture piles and the sets still
// possible; `flags` of kValueOnTable and kValueCapturedNow.
int64_t CardValue(const Match& match, int64_t player, const CardInstance& card, int64_t flags);
