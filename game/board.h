// The board: where the draw pile, the twelve table stacks and each player's hand and capture piles
// stand for a window size, the lookup of a table stack by card number, and the drawing of one card.
#pragma once

#include <cstdint>

#include "game/match.h"

// The sizes the board is laid out with, derived from the interface scale.
struct BoardMetrics {
  int64_t window_width = 1600;
  int64_t window_height = 900;
  float scale = 1;           // the interface scale
  int64_t gap = 12;          // round(12 × scale)
  int64_t card_width = 72;   // round(72 × scale)
  int64_t card_height = 108; // round(108 × scale)
};

// The metrics of the last BoardGeometry (1600 × 900 at scale 1 before the first).
const BoardMetrics& CurrentBoardMetrics();
// The metrics for a window's inner size and the interface scale (rounding halves to even).
BoardMetrics ComputeBoardMetrics(int64_t window_width, int64_t window_height, float scale);

// Picture numbers drawn with the cards.
inline constexpr int64_t kCardHighlightPicture = 4;
inline constexpr int64_t kTipPicture = 13;
// The depth every card is drawn at.
inline constexpr float kCardDepth = -200.0f;

// Lays the board out for the window's inner size and the interface scale: board rectangle, draw pile,
// twelve new table stacks, both players' piles and panel anchors, coins per point, profiles, and the
// banner's animated values on the first call. Called after each change of window size, outside a match.
void BoardGeometry(int64_t window_width, int64_t window_height, float scale);

// The table stack whose bottom card has that Number; else, with allow_empty, the first empty stack;
// else nullptr.
CardPile* FindTableStack(Match& match, int64_t number, bool allow_empty);

// Draws one card at its animated place, turned by its flip value, with the play highlight and the
// tutorial's pulsing tip when they apply.
void UpdateCardVisual(const CardInstance& card);
