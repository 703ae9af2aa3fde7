// The GUI on the real drawing surface (under a virtual display): a line of text in the shipped text
// face, names with accented letters, and a nine-slice graphic, checked pixel by pixel in the presented
// frame and saved as a screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "gui/graphic.h"
#include "platform/png_writer.h"
#include "gui/text.h"
#include "gui/typeface.h"
#include "gui/typeface_file.h"
#include "platform/surface.h"
#include "platform/testing/private_display.h"
#include "platform/testing/recording_surface.h"
#include "platform/window.h"

namespace {

struct Rgb {
  int r, g, b;
};

class RealSurface : public ::testing::Test {
 protected:
  // Set in SetUp, once the test is not skipped; DISPLAY goes back after TearDown.
  std::optional<ScopedPrivateDisplay> private_display_;
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    private_display_.emplace();
    ASSERT_TRUE(OpenMainWindow(kWidth, kHeight, u"gui test"));
    ASSERT_TRUE(OpenWindowSurface());
  }
  void TearDown() override {
    FreeGraphic(-1);
    FreeTypeface(-1);
    CloseWindowSurface();
    CloseMainWindow();
  }
  Rgb At(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * width_ + x) * 3;
    return {frame_[i], frame_[i + 1], frame_[i + 2]};
  }
  static constexpr int kWidth = 480, kHeight = 240;
  std::vector<uint8_t> frame_;
  int width_ = 0, height_ = 0;
};

bool IsWhite(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool IsBackground(Rgb c) { return c.r < 20 && c.g < 30 && c.b > 30 && c.b < 70; }

TEST_F(RealSurface, TextAndNineSliceLandWhereTheyMust) {
  DrawingSurface& surface = CurrentSurface();
  surface.Clear(0x00301008);  // R 8, G 16, B 48

  // A 30 x 30 picture: a red ring 10 pixels wide around a green centre, drawn 200 x 80 with borders 10.
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      bool ring = x < 10 || x >= 20 || y < 10 || y >= 20;
      rgba.insert(rgba.end(), {uint8_t(ring ? 255 : 0), uint8_t(ring ? 0 : 255), 0, 255});
    }
  std::vector<uint8_t> png = EncodePng(30, 30, 4, rgba);
  ASSERT_NE(CatchGraphic(1, png), nullptr);
  SetGraphicSize(1, 200, 80);
  SetGraphicBorders(1, 10, -1, -1, -1, 0);
  DisplayGraphic(1, 250, 120, -200);

  Typeface* face = LoadTypefaceFile(1, std::string(QV_SOURCE_DIR) + "/Resources/Interface/Salsa28.tf");
  ASSERT_NE(face, nullptr);
  ASSERT_NE(face->glyphs->atlas, 0);
  SetTypefaceColor(1, 0xFFFFFF);
  const float pen_x = 20, pen_y = 30;
  DrawText(1, pen_x, pen_y, u"HHH Größe", 255, -65535, -65535.0f, -65535.0f);

  // The display face brings its own colours.
  ASSERT_NE(LoadTypefaceFile(2, std::string(QV_SOURCE_DIR) + "/Resources/Interface/Salsa64.tf"), nullptr);
  DrawText(2, 20, 110, u"Ab", 255, -1, -65535.0f, -65535.0f);

  surface.Present();
  ASSERT_TRUE(surface.ReadFrame(frame_, width_, height_));
  ASSERT_EQ(width_, kWidth);
  ASSERT_EQ(height_, kHeight);
  std::string shot = std::string(QV_BINARY_DIR) + "/gui_real_surface.png";
  ASSERT_TRUE(SaveScreenshot(shot));
  EXPECT_GT(std::filesystem::file_size(shot), 100u);

  // Nine-slice: the ring keeps its 10 pixels at every side and the centre stretches.
  const Rgb red{255, 0, 0}, green{0, 255, 0};
  auto expect = [&](int x, int y, Rgb want, const char* what) {
    Rgb got = At(x, y);
    EXPECT_NEAR(got.r, want.r, 8) << what << " at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, 8) << what << " at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, 8) << what << " at " << x << "," << y;
  };
  expect(253, 123, red, "top-left corner");
  expect(446, 196, red, "bottom-right corner");
  expect(350, 125, red, "top border middle");
  expect(255, 160, red, "left border middle");
  expect(263, 160, green, "centre just inside the left border");
  expect(350, 160, green, "centre");
  expect(437, 187, green, "centre just inside the bottom-right");
  EXPECT_TRUE(IsBackground(At(245, 160)));
  EXPECT_TRUE(IsBackground(At(455, 160)));

  // Text: the left stem of the first H, found in the atlas, must be white on screen; the space after
  // the third H and the area below the line must stay background.
  RecordingSurface decoder;
  Picture atlas = decoder.LoadPictureFromMemory(face->glyphs->atlas_file);
  ASSERT_NE(atlas, 0);
  const std::vector<uint8_t>& pixels = decoder.Pixels(atlas);
  int atlas_width = decoder.PictureWidth(atlas);
  const Glyph* h = face->glyphs->Find('H');
  ASSERT_NE(h, nullptr);
  int best_column = 0, best_count = -1;
  for (int x = 0; x < h->source_width; ++x) {
    int count = 0;
    for (int y = 0; y < h->source_height; ++y)
      count += pixels[((h->source_y + y) * static_cast<size_t>(atlas_width) + h->source_x + x) * 4 + 3] > 250;
    if (count > best_count) best_count = count, best_column = x;
  }
  ASSERT_GT(best_count, 10);
  int stem_x = static_cast<int>(pen_x) + h->outlay_x + best_column;
  int stem_middle_y = static_cast<int>(pen_y) + h->outlay_y + h->source_height / 2;
  EXPECT_TRUE(IsWhite(At(stem_x, stem_middle_y))) << stem_x << "," << stem_middle_y;
  EXPECT_TRUE(IsBackground(At(stem_x - 2, stem_middle_y)));
  int second_stem = stem_x + h->outlay_width;
  EXPECT_TRUE(IsWhite(At(second_stem, stem_middle_y)));

  int text_width = static_cast<int>(MeasureTextWidth(1, u"HHH Größe", 1));
  int line = face->glyphs->Find(' ')->outlay_height;
  int white_inside = 0, white_outside = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < 240; ++x) {
      bool inside = x >= pen_x - 2 && x < pen_x + text_width + 2 && y >= pen_y - 2 && y < pen_y + line + 2;
      if (IsWhite(At(x, y))) (inside ? white_inside : white_outside)++;
    }
  EXPECT_GT(white_inside, 200);
  EXPECT_EQ(white_outside, 0);

  int gold = 0;
  for (int y = 110; y < 200; ++y)
    for (int x = 20; x < 200; ++x) {
      Rgb c = At(x, y);
      if (c.r > 200 && c.g > 100 && c.g < 245 && c.b < 160) ++gold;
    }
  EXPECT_GT(gold, 500);
}

// Names with letters beyond ASCII, drawn by the real surface in the shipped text face: every letter's
// place on screen shows at least half the ink its glyph holds in the atlas.
TEST_F(RealSurface, NamesWithAccentedLettersShowEveryLetter) {
  DrawingSurface& surface = CurrentSurface();
  surface.Clear(0x00301008);
  Typeface* face = LoadTypefaceFile(1, std::string(QV_SOURCE_DIR) + "/Resources/Interface/Salsa28.tf");
  ASSERT_NE(face, nullptr);
  ASSERT_NE(face->glyphs->atlas, 0);
  const std::u16string_view names[] = {u"Zoë Ünicøde", u"Łukasz Dvořák", u"François Núñez"};
  const float left = 10;
  auto top = [](size_t row) { return 10.0f + 60.0f * static_cast<float>(row); };
  for (size_t row = 0; row < std::size(names); ++row)
    DrawText(1, left, top(row), names[row], 255, 0xFFFFFF, 1.0f, 0.0f);
  surface.Present();
  ASSERT_TRUE(surface.ReadFrame(frame_, width_, height_));

  RecordingSurface decoder;
  Picture atlas = decoder.LoadPictureFromMemory(face->glyphs->atlas_file);
  ASSERT_NE(atlas, 0);
  const std::vector<uint8_t>& pixels = decoder.Pixels(atlas);
  const size_t atlas_width = static_cast<size_t>(decoder.PictureWidth(atlas));
  for (size_t row = 0; row < std::size(names); ++row) {
    std::u16string_view name = names[row];
    float pen = left;
    for (size_t i = 0; i < name.size(); ++i) {
      const Glyph* g = face->glyphs->Find(name[i]);
      ASSERT_NE(g, nullptr);
      int ink = 0, shown = 0;
      for (int y = 0; y < g->source_height; ++y)
        for (int x = 0; x < g->source_width; ++x) {
          ink += pixels[((g->source_y + y) * atlas_width + g->source_x + x) * 4 + 3] > 200;
          int sx = static_cast<int>(pen) + g->outlay_x + x, sy = static_cast<int>(top(row)) + g->outlay_y + y;
          ASSERT_TRUE(sx >= 0 && sy >= 0 && sx < width_ && sy < height_);
          shown += IsWhite(At(sx, sy));
        }
      if (name[i] != u' ') {
        EXPECT_GE(2 * shown, ink) << "letter " << i << " of row " << row;
      }
      char16_t next = i + 1 < name.size() ? name[i + 1] : 0;
      pen += static_cast<float>(g->outlay_width + KerningAmount(*face, int64_t{name[i]} * 65536 + next));
    }
  }
}

// Letters seen from behind are drawn from the atlas's flipped copy, made when the typeface loads and
// held by its texture alone: turned about the vertical axis, a line shows the same letters mirrored,
// upright, row for row as much ink as the line seen from the front.
TEST_F(RealSurface, TextSeenFromBehindShowsTheSameLettersMirrored) {
  DrawingSurface& surface = CurrentSurface();
  surface.Clear(0x00301008);
  Typeface* face = LoadTypefaceFile(1, std::string(QV_SOURCE_DIR) + "/Resources/Interface/Salsa28.tf");
  ASSERT_NE(face, nullptr);
  ASSERT_NE(face->glyphs->flipped, 0);
  SetTypefaceColor(1, 0xFFFFFF);
  // Letters whose rows differ from top to bottom, so that an upside-down copy would show.
  const std::u16string_view text = u"TTLL";
  const int top = 40, width = static_cast<int>(MeasureTextWidth(1, text, 1)), front = 20, back = 460;
  ASSERT_LT(front + width, back - width);
  DrawText(1, static_cast<float>(front), static_cast<float>(top), text, 255, -65535, -65535.0f, -65535.0f);
  SetTypefaceRotation(1, 0, 180, 0);
  DrawText(1, static_cast<float>(back), static_cast<float>(top), text, 255, -65535, -65535.0f, -65535.0f);
  surface.Present();
  ASSERT_TRUE(surface.ReadFrame(frame_, width_, height_));

  // White pixels per row, of the front line (left of the middle) and of the mirrored one (right of it).
  int front_ink = 0, back_ink = 0;
  for (int y = 0; y < kHeight; ++y) {
    int front_row = 0, back_row = 0;
    for (int x = 0; x < kWidth / 2; ++x) front_row += IsWhite(At(x, y));
    for (int x = kWidth / 2; x < kWidth; ++x) back_row += IsWhite(At(x, y));
    EXPECT_NEAR(back_row, front_row, 2 + front_row / 10) << "row " << y;
    front_ink += front_row;
    back_ink += back_row;
  }
  EXPECT_GT(front_ink, 200);
  EXPECT_NEAR(back_ink, front_ink, front_ink / 20);
  // Mirrored: the first letter (a T, whose bar is its top row) lies at the right end of the line.
  int bar_top = -1;
  for (int y = 0; y < kHeight && bar_top < 0; ++y)
    for (int x = back - 8; x < back && bar_top < 0; ++x)
      if (IsWhite(At(x, y))) bar_top = y;
  int front_bar_top = -1;
  for (int y = 0; y < kHeight && front_bar_top < 0; ++y)
    for (int x = front; x < front + 8 && front_bar_top < 0; ++x)
      if (IsWhite(At(x, y))) front_bar_top = y;
  EXPECT_GE(front_bar_top, top);
  EXPECT_NEAR(bar_top, front_bar_top, 1);
}

}  // namespace
