// Offered window sizes for injected displays, entry lookup, and the interface scale.
#include "client/window_sizes.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/client_session.h"
#include "client/ui_scale.h"

namespace {

using Sizes = std::vector<std::pair<int, int>>;

Sizes Unpacked(const WindowSizeList& list) {
  Sizes sizes;
  for (int64_t packed : list) sizes.push_back({int(PackedWidth(packed)), int(PackedHeight(packed))});
  return sizes;
}

// Each case gives the displays, the configured size, the whole expected list (ascending, the
// configured size sorted in among the offered ones) and the size the session ends with. When the
// configured size is larger than any offered entry, the session ends on the largest entry. When no
// display offers anything, the configured size alone stays, or 1200 × 675 if it is 0 × 0.
TEST(WindowSizes, BuiltFromTheDisplays) {
  const struct {
    const char* name;
    std::vector<DisplaySize> displays;
    int64_t width, height;  // configured
    Sizes expected;
    int64_t final_width, final_height;
  } cases[] = {
      {"full hd keeps all", {{1920, 1080}}, 1600, 900,
       {{1200, 675}, {1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}}, 1600, 900},
      {"1366x768 is 16:9 by the division rule", {{1366, 768}}, 1920, 1080,
       {{1200, 675}, {1280, 720}, {1366, 768}}, 1366, 768},
      {"taller than 16:9", {{1280, 1024}}, 1600, 900, {{1200, 675}, {1280, 720}}, 1280, 720},
      {"configured size appended and sorted first", {{1920, 1080}}, 1024, 576,
       {{1024, 576}, {1200, 675}, {1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}}, 1024, 576},
      {"configured size too large is dropped", {{1920, 1080}}, 2560, 1440,
       {{1200, 675}, {1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}}, 1920, 1080},
      {"largest display counts, primary first", {{1280, 720}, {2560, 1440}}, 1600, 900,
       {{1200, 675}, {1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}}, 1600, 900},
      {"ultra wide limited by its height", {{3440, 800}}, 1920, 1080,
       {{1200, 675}, {1280, 720}, {1366, 768}}, 1366, 768},
      {"16:10 rounds the height up", {{1440, 900}}, 1600, 900,
       {{1200, 675}, {1280, 720}, {1366, 768}}, 1366, 768},
      {"portrait primary, landscape second", {{1080, 1920}, {1920, 1080}}, 1600, 900,
       {{1200, 675}, {1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}}, 1600, 900},
      {"portrait alone: its width gives 1080 x 608", {{1080, 1920}}, 1600, 900, {{1600, 900}}, 1600, 900},
      {"portrait second cannot widen a landscape best", {{1366, 768}, {1440, 2560}}, 1600, 900,
       {{1200, 675}, {1280, 720}, {1366, 768}}, 1366, 768},
      {"a display of no size changes nothing", {{0, 0}, {1280, 720}}, 1280, 720, {{1200, 675}, {1280, 720}}, 1280,
       720},
      // Never empty: a display too small for any size keeps the configured one.
      {"small display keeps the configured size", {{1024, 768}}, 1600, 900, {{1600, 900}}, 1600, 900},
      {"no display keeps the configured size", {}, 1280, 720, {{1280, 720}}, 1280, 720},
      {"unusable configured size falls back", {}, 0, 0, {{1200, 675}}, 1200, 675},
  };
  // A fresh ClientSession for each case, so one case's final Width and Height never become the
  // next case's configured size.
  for (const auto& c : cases) {
    ClientSession session;
    session.Width = c.width;
    session.Height = c.height;
    // No expected list holds 12345, so a passing case shows that BuildWindowSizes clears the list
    // before filling it.
    WindowSizeList list = {12345};  // replaced, not appended to
    BuildWindowSizes(session, list, c.displays);
    EXPECT_EQ(Unpacked(list), c.expected) << c.name;
    // WindowSizeCount must match the list length, including the one-entry fallback lists.
    EXPECT_EQ(session.WindowSizeCount, int64_t(c.expected.size())) << c.name;
    EXPECT_EQ(session.Width, c.final_width) << c.name;
    EXPECT_EQ(session.Height, c.final_height) << c.name;
  }
}

// Works on the global session and list that the lookups read, reset first so earlier tests leave
// nothing behind. The list is 1200×675, 1280×720, 1366×768, 1600×900, 1920×1080.
TEST(WindowSizes, FindAndSelectEntries) {
  ResetClientState();
  ClientSession& session = Session();
  session.Width = 1600;
  session.Height = 900;
  BuildWindowSizes(session, WindowSizes(), {{1920, 1080}});
  // FindWindowSizeIndex counts from 1: the first entry is 1 and the fifth is 5. A size not in the
  // list gives 0, and so does the swapped 900 × 1600.
  EXPECT_EQ(FindWindowSizeIndex(1200, 675), 1);
  EXPECT_EQ(FindWindowSizeIndex(1600, 900), 4);
  EXPECT_EQ(FindWindowSizeIndex(1920, 1080), 5);
  EXPECT_EQ(FindWindowSizeIndex(1024, 576), 0);
  EXPECT_EQ(FindWindowSizeIndex(900, 1600), 0);
  // SelectWindowSize counts from 0 and clamps to the list: -1 and 0 give the first entry, 2 the
  // third, and 4 and 99 the last.
  EXPECT_EQ(SelectWindowSize(-1), PackWindowSize(1200, 675));
  EXPECT_EQ(SelectWindowSize(0), PackWindowSize(1200, 675));
  EXPECT_EQ(SelectWindowSize(2), PackWindowSize(1366, 768));
  EXPECT_EQ(SelectWindowSize(4), PackWindowSize(1920, 1080));
  EXPECT_EQ(SelectWindowSize(99), PackWindowSize(1920, 1080));
  EXPECT_EQ(PackWindowSize(1920, 1080), (int64_t{1080} << 16) | 1920);
  // After the reset the list is empty, and selecting gives 0 rather than an entry.
  ResetClientState();
  EXPECT_EQ(SelectWindowSize(0), 0);
}

// The scale is the smaller of width / 1600 and height / 900. For 1366 × 768, 768/900 ≈ 0.853 is
// below 1366/1600 ≈ 0.854. Gap, card width and card height are 12, 72 and 108 times the scale,
// rounded half to even. For 1920 × 1080 that gives 14.4 → 14, 86.4 → 86 and 129.6 → 130.
TEST(UiScaleTest, ScaleAndDerivedSizes) {
  const struct {
    int64_t width, height;
    float scale;
    int64_t gap, card_width, card_height;
  } cases[] = {
      {1920, 1080, 1920.0f / 1600.0f, 14, 86, 130},
      {1600, 900, 1.0f, 12, 72, 108},
      {1366, 768, 768.0f / 900.0f, 10, 61, 92},
      {1280, 720, 0.8f, 10, 58, 86},
      {1200, 675, 0.75f, 9, 54, 81},
      {1600, 1000, 1.0f, 12, 72, 108},     // taller than 16:9: the width decides
      {2000, 900, 1.0f, 12, 72, 108},      // wider than 16:9: the height decides
      {1400, 900, 0.875f, 10, 63, 94},     // 10.5 and 94.5 round to the even neighbour
      {1000, 700, 0.625f, 8, 45, 68},      // 7.5 and 67.5 round up to the even neighbour
  };
  for (const auto& c : cases) {
    UiScale s = ComputeUiScale(c.width, c.height);
    // Exact float equality: the scale must be the same quotient, bit for bit, as the expected
    // expression.
    EXPECT_EQ(s.scale, c.scale) << c.width << "x" << c.height;
    // For example, scale 1 gives a font scale of 1.1, and 0.75 gives 0.975.
    EXPECT_EQ(s.font_scale, c.scale / 2.0f + 0.6f) << c.width;
    EXPECT_EQ(s.gap, c.gap) << c.width << "x" << c.height;
    EXPECT_EQ(s.card_width, c.card_width) << c.width << "x" << c.height;
    EXPECT_EQ(s.card_height, c.card_height) << c.width << "x" << c.height;
  }
}

}  // namespace
