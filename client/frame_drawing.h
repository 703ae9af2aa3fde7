// One frame of the main loop, drawn in this order: the background, the main menu's decoration, the
// window title; while a match exists, the match screen (panels, lifted hand card, cards, bonus badges,
// banner) with its countdowns, the tutorial's labels and the bonus hint under the mouse; in every
// frame the sliding windows' positions, all control trees, and the waiting spinners. The main loop
// presents it.
#pragma once

#include <cstdint>

inline constexpr int64_t kSpinnerPicture = 31;

void DrawFrame();
// The turning spinner at the top left of the progress window while it waits with its cancel button,
// and of the window that waits for the other player's decision.
void DrawSpinners();
