// The shipped interface typefaces: they load, cover the characters the interface shows, keep the
// accent character free, step lines by the space's height and pad every glyph.
#include <string>

#include "gui/text.h"
#include "gui/typeface_file.h"
#include "tests/gui/gui_fixture.h"

namespace {

using ShippedTypefaces = GuiTest;

TEST_F(ShippedTypefaces, CoverageLineHeightAndPadding) {
  for (const char* name : {"Salsa28.tf", "Salsa64.tf"}) {
    SCOPED_TRACE(name);
    Typeface* t = LoadTypefaceFile(1, std::string(QV_SOURCE_DIR) + "/Resources/Interface/" + name);
    ASSERT_NE(t, nullptr);
    const GlyphSet& set = *t->glyphs;
    ASSERT_NE(set.atlas, 0);
    std::u16string needed;
    for (char16_t c = 32; c < 127; ++c) needed += c;
    needed += u"ÄÖÜäöüß\u00A0×";
    for (char16_t c : needed) EXPECT_NE(set.Find(c), nullptr) << static_cast<int>(c);
    EXPECT_EQ(set.Find(27), nullptr);
    EXPECT_EQ(set.Find(0), nullptr);
    int line = std::stoi(set.attributes.at("LineHeight"));
    EXPECT_EQ(set.Find(u' ')->outlay_height, line);
    EXPECT_GT(set.kerning.size(), 0u);

    // Every glyph's cell has a transparent border inside its source rectangle, and cells stay inside
    // the atlas.
    int width = surface.PictureWidth(set.atlas), height = surface.PictureHeight(set.atlas);
    const std::vector<uint8_t>& pixels = surface.Pixels(set.atlas);
    auto alpha = [&](int x, int y) { return pixels[(static_cast<size_t>(y) * width + x) * 4 + 3]; };
    for (const Glyph& g : set.glyphs) {
      if (g.source_width == 0) continue;
      ASSERT_LE(g.source_x + g.source_width, width);
      ASSERT_LE(g.source_y + g.source_height, height);
      for (int x = g.source_x; x < g.source_x + g.source_width; ++x) {
        EXPECT_EQ(alpha(x, g.source_y), 0) << static_cast<int>(g.character);
        EXPECT_EQ(alpha(x, g.source_y + g.source_height - 1), 0) << static_cast<int>(g.character);
      }
      for (int y = g.source_y; y < g.source_y + g.source_height; ++y) {
        EXPECT_EQ(alpha(g.source_x, y), 0) << static_cast<int>(g.character);
        EXPECT_EQ(alpha(g.source_x + g.source_width - 1, y), 0) << static_cast<int>(g.character);
      }
    }
    // Two lines measure twice the line height.
    EXPECT_FLOAT_EQ(MeasureTextHeight(1, u"Größe\n×2", 1), 2.0f * line);
    FreeTypeface(1);
  }
}

TEST_F(ShippedTypefaces, TheDisplayFaceIsColouredAndTheTextFaceWhite) {
  auto colours = [&](const char* name) {
    Typeface* t = LoadTypefaceFile(1, std::string(QV_SOURCE_DIR) + "/Resources/Interface/" + name);
    const std::vector<uint8_t>& pixels = surface.Pixels(t->glyphs->atlas);
    int coloured = 0, opaque = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
      if (pixels[i + 3] < 128) continue;
      ++opaque;
      if (pixels[i] != pixels[i + 2]) ++coloured;
    }
    FreeTypeface(1);
    return std::make_pair(coloured, opaque);
  };
  auto [text_coloured, text_opaque] = colours("Salsa28.tf");
  EXPECT_GT(text_opaque, 0);
  EXPECT_EQ(text_coloured, 0);
  auto [display_coloured, display_opaque] = colours("Salsa64.tf");
  EXPECT_GT(display_coloured, display_opaque / 2);
}

}  // namespace
