// The offered window sizes: building the list from the displays, finding and selecting entries.
#include "client/window_sizes.h"

#include <algorithm>
#include <cmath>

#include "client/configuration.h"

void BuildWindowSizes(ClientSession& session, WindowSizeList& sizes, const std::vector<DisplaySize>& displays) {
  sizes = {PackWindowSize(1920, 1080), PackWindowSize(1600, 900), PackWindowSize(1366, 768),
           PackWindowSize(1280, 720), PackWindowSize(1200, 675)};
  // A size no window can have (or whose packed form would overflow) is not offered.
  const bool usable = session.Width >= kSmallestWindowSide && session.Width <= kLargestWindowSide &&
                      session.Height >= kSmallestWindowSide && session.Height <= kLargestWindowSide;
  const int64_t configured = PackWindowSize(session.Width, session.Height);
  if (usable && std::find(sizes.begin(), sizes.end(), configured) == sizes.end()) sizes.push_back(configured);

  int64_t best_width = 0;
  int64_t best_height = 0;
  for (const DisplaySize& display : displays) {
    const double w = display.width;
    const double h = display.height;
    // For each display, the largest 16:9 area it holds. A wide display is limited by its height
    // and a tall one by its width. For example, 2560 x 1080 gives 120 <= 160, so the area is
    // ceil(1080 * 16 / 9) = 1920 x 1080. A 1280 x 1024 display takes the other branch and gives
    // 1280 x 720.
    if (h / 9 <= w / 16) {
      // A display replaces the kept area only when its limiting side is larger than that side of
      // the kept area.
      if (display.height > best_height) {
        best_height = display.height;
        best_width = static_cast<int64_t>(std::ceil(h * 16 / 9));
      }
    } else if (display.width > best_width) {
      best_width = display.width;
      best_height = static_cast<int64_t>(std::ceil(w * 9 / 16));
    }
  }
  // An entry stays only when both of its sides fit the kept area. With no displays the area is 0 x
  // 0, so every entry is dropped and the fallback below applies.
  std::erase_if(sizes, [&](int64_t packed) {
    return PackedWidth(packed) > best_width || PackedHeight(packed) > best_height;
  });

  if (sizes.empty()) {
    // No display shows even the smallest size: offer what the user configured rather than nothing.
    sizes.push_back(usable ? configured : PackWindowSize(1200, 675));
  }
  // The list is ordered by packed value. Its last entry is what Width and Height fall back to.
  std::sort(sizes.begin(), sizes.end());
  session.WindowSizeCount = static_cast<int64_t>(sizes.size());
  // A configured size that was dropped above, as unusable or too large for every display, is
  // replaced.
  if (std::find(sizes.begin(), sizes.end(), PackWindowSize(session.Width, session.Height)) == sizes.end()) {
    session.Width = PackedWidth(sizes.back());
    session.Height = PackedHeight(sizes.back());
  }
}

int64_t FindWindowSizeIndex(int64_t width, int64_t height) {
  const WindowSizeList& sizes = WindowSizes();
  auto found = std::find(sizes.begin(), sizes.end(), PackWindowSize(width, height));
  // The position is 1-based so that 0 can mean the size is not offered.
  return found == sizes.end() ? 0 : (found - sizes.begin()) + 1;
}

int64_t SelectWindowSize(int64_t index) {
  const WindowSizeList& sizes = WindowSizes();
  if (sizes.empty()) return 0;
  const int64_t last = static_cast<int64_t>(sizes.size()) - 1;
  // For example, with six entries index -3 gives entry 0 and index 99 gives entry 5.
  return sizes[static_cast<size_t>(std::clamp<int64_t>(index, 0, last))];
}
