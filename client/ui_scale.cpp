// The interface scale and its derived sizes.
#include "client/ui_scale.h"

#include "script/number_text.h"

namespace {
// Holds UiScale's defaults until SetCurrentUiScale first stores sizes, and CurrentUiScale hands
// out this same object.
UiScale current;
}  // namespace

UiScale ComputeUiScale(int64_t width, int64_t height) {
  UiScale sizes;
  // 1280 x 1024: 1024 / 9 ≈ 113.8 is not below 1280 / 16 = 80, so scale = 1280 / 1600 = 0.8 and
  // font_scale = 0.8 / 2 + 0.6 = 1.0.
  const bool wider_than_16_9 = static_cast<double>(height) / 9 < static_cast<double>(width) / 16;
  sizes.scale = wider_than_16_9 ? static_cast<float>(height) / 900.0f : static_cast<float>(width) / 1600.0f;
  sizes.font_scale = sizes.scale / 2.0f + 0.6f;
  sizes.gap = FloatToInteger(12.0f * sizes.scale);
  sizes.card_width = FloatToInteger(72.0f * sizes.scale);
  sizes.card_height = FloatToInteger(108.0f * sizes.scale);
  return sizes;
}

const UiScale& CurrentUiScale() { return current; }
void SetCurrentUiScale(const UiScale& sizes) { current = sizes; }
