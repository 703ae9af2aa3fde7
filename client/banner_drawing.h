// The announcement banner over the board: its pictures and text while it shows, the death kiss frame
// behind it, and for a combination the cards of the set in a row below, each fading and growing in
// from its own slot. Fades the banner out once its time is over.
#pragma once

#include <cstdint>

inline constexpr int64_t kBannerPicture = 32;
inline constexpr int64_t kBannerBackPicture = 33;
inline constexpr int64_t kBannerTypeface = 1;

void DrawBanner();
