// The match screen, drawn every frame while a match exists: both players' panels (name, level or the
// computer's mark, experience, coins, the turn's light and countdown), the frames and labels of their
// piles, their rows of set badges with the score boxes; the hand card lifted under the mouse; every
// card, the marks of three-card stacks over the unplayed ones and the played cards over those.
//
// Call flow of a frame: DrawPlayerPanels -> LiftHandCard -> DrawMatchCards (then the bonus badges and
// the banner, drawn by their own parts).
#pragma once

#include <cstdint>

#include "game/match.h"

// Numbered pictures of the match screen (loaded by the resource loading).
inline constexpr int64_t kThreeStackFrame = 7;
inline constexpr int64_t kThreeStackGlow = 8;
inline constexpr int64_t kPileFrame = 9;
inline constexpr int64_t kTurnFrame = 10;
inline constexpr int64_t kBadgeBackground = 14;
inline constexpr int64_t kFirstSetBadge = 15;  // 15..22: the eight sets in combo-bit order
inline constexpr int kSetBadges = 8;

// How long a lifted hand card takes to rise and to sink back, and how high it rises.
inline constexpr float kLiftSeconds = 0.2f;
inline constexpr float kLiftHeight = -20.0f;

// The kind and profile a player's panel shows. In the tutorial the local panel is the local player's
// and the other one a computer opponent of its own, whatever an earlier online match left in the
// match record; otherwise the player's own.
struct PanelPlayer {
  int64_t kind = kPlayerNotSet;
  const PlayerProfile* profile = nullptr;
};
PanelPlayer PanelPlayerOf(const Match& match, int64_t player);

// Panels, turn light and countdown, pile frames, badge rows and score boxes of player 0, then player 1.
void DrawPlayerPanels();
// Chooses the hand card under the mouse while the local player is to play and lifts it; otherwise
// lets the lifted cards sink back (LiftedCard itself stays for the reactions that play it).
void LiftHandCard();
// The cards not played, the three-card stack marks, then the played cards.
void DrawMatchCards();
