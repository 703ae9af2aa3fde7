// The interface scale: the layout is designed for 1600 x 900 and scaled to the window; the sizes
// derived from the scale are recomputed with it.
#pragma once

#include <cstdint>

struct UiScale {
  float scale = 1;       // UiScale
  float font_scale = 1.1f;// UiScale / 2 + 0.6
  int64_t gap = 12;      // round(12 * UiScale), halves to even
  int64_t card_width = 72;
  int64_t card_height = 108;
};

// Height / 900 when the window is wider than 16:9, else Width / 1600; then the derived sizes.
UiScale ComputeUiScale(int64_t width, int64_t height);

// The scale in force (set by ApplyDisplaySize).
const UiScale& CurrentUiScale();
void SetCurrentUiScale(const UiScale& sizes);
