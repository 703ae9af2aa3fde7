// Scoring: the points and multipliers that the captured cards, the combinations and the match's
// events are worth, for both players; and the bonus badges drawn next to the piles and along each
// player's badge row.
#pragma once

#include <cstdint>

#include "game/match.h"

// Computes both players' points and multipliers; `end` = 1 adds the multipliers that count only in
// the final score.
void ScoreMatch(Match& match, int64_t end);

// The picture the badges are drawn on, and the typeface of their text.
inline constexpr int64_t kBadgePicture = 11;
inline constexpr int64_t kBadgeTypeface = 0;

// Draws both players' pile counters and combination badges (every frame).
void DrawBonusBadges();
// One badge: "+value" (or "×value" with `multiplier`) on the badge picture at (x, y), or at the upper
// right corner of the pile's frame plus (x, y). Nothing for a value of 0 or below.
void DrawBonusBadge(const CardPile* pile, int64_t value, float x, float y, bool multiplier);
