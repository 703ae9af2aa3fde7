// Hint labels: a text on a speech bubble pointing at a place of the board. The tutorial labels the
// board's parts step by step; while a match runs, resting the mouse on a badge of the local player's
// badge row explains it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int64_t kBubbleLeftPicture = 29;
inline constexpr int64_t kBubbleRightPicture = 30;
inline constexpr int64_t kLabelTypeface = 0;

// A bubble with `text` whose tip is at (x, y): pointing left the text runs right of the tip,
// pointing right it ends left of it.
void DrawHintLabel(int64_t x, int64_t y, std::u16string_view text, bool pointing_right);

// One label of a tutorial step: its text, its side and the point it points at.
struct HintLabel {
  std::u16string text;
  bool pointing_right = false;
  int64_t x = 0, y = 0;
};
// The labels of a tutorial step on the current board (none for steps without labels).
std::vector<HintLabel> TutorialLabels(int64_t step);
void DrawTutorialLabels(int64_t step);

// The local player's badge slot 0..8 whose square holds the mouse, or -1.
int64_t BadgeSlotUnderMouse();
// What a badge slot stands for, with its points or multiplier in the accent colour.
std::u16string BadgeSlotText(int64_t slot);
// The label of the badge slot under the mouse, if any.
void DrawBonusHint();
