// The shipped interface typefaces: they load, cover every character a player can type or be sent and
// every character of the language files, keep the accent character free, step lines by the space's
// height, pad every glyph, and measure and draw names with accented letters letter by letter.
#include <fstream>
#include <iterator>
#include <string>

#include "gui/text.h"
#include "gui/typeface_file.h"
#include "platform/core/utf.h"
#include "tests/gui/gui_fixture.h"

namespace {

using ShippedTypefaces = GuiTest;

Typeface* LoadShipped(const char* name) {
  return LoadTypefaceFile(1, std::string(QV_SOURCE_DIR) + "/Resources/Interface/" + name);
}

// What a player can type (32-126, 160-255), Latin Extended-A for names, the euro sign, and the
// typographic dashes, quotes, bullet and ellipsis.
std::u16string CoveredCharacters() {
  std::u16string set;
  for (char16_t c = 32; c < 127; ++c) set += c;
  for (char16_t c = 160; c <= 0x17F; ++c) set += c;
  set += u"€–—‘’‚“”„•…";
  return set;
}

TEST_F(ShippedTypefaces, CoverageLineHeightAndPadding) {
  for (const char* name : {"Salsa28.tf", "Salsa64.tf"}) {
    SCOPED_TRACE(name);
    Typeface* t = LoadShipped(name);
    ASSERT_NE(t, nullptr);
    const GlyphSet& set = *t->glyphs;
    ASSERT_NE(set.atlas, 0);
    // A glyph that takes no room would draw nothing visible for a typed letter; the space and the
    // no-break space show nothing but must advance too.
    for (char16_t c : CoveredCharacters()) {
      const Glyph* g = set.Find(c);
      ASSERT_NE(g, nullptr) << "U+" << std::hex << static_cast<int>(c);
      EXPECT_GT(g->outlay_width, 0) << "U+" << std::hex << static_cast<int>(c);
      if (c != u' ' && c != u'\u00A0') {
        EXPECT_GT(g->source_width, 0) << "U+" << std::hex << static_cast<int>(c);
      }
    }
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

// Every character of the shipped texts has a glyph (the XML markup around them is ASCII, and "§", the
// accent switch, has one too).
TEST_F(ShippedTypefaces, EveryCharacterOfTheLanguageFilesHasAGlyph) {
  for (const char* face : {"Salsa28.tf", "Salsa64.tf"}) {
    Typeface* t = LoadShipped(face);
    ASSERT_NE(t, nullptr);
    for (const char* language : {"English.xml", "German.xml"}) {
      SCOPED_TRACE(std::string(face) + " " + language);
      std::ifstream file(std::string(QV_SOURCE_DIR) + "/Resources/Languages/" + language, std::ios::binary);
      ASSERT_TRUE(file);
      std::u16string text = Utf8ToUtf16(std::string(std::istreambuf_iterator<char>(file), {}));
      ASSERT_FALSE(text.empty());
      for (char16_t c : text) {
        if (c == u'\n' || c == u'\r' || c == u'\t') continue;
        EXPECT_NE(t->glyphs->Find(c), nullptr) << "U+" << std::hex << static_cast<int>(c);
      }
    }
    FreeTypeface(1);
  }
}

// Names as players send them: each measures the sum of its letters' advances and kerning, and every
// letter but the space is drawn, with its own glyph, at the pen position those advances give.
TEST_F(ShippedTypefaces, NamesWithAccentedLettersMeasureAndDrawEveryLetter) {
  for (const char* face : {"Salsa28.tf", "Salsa64.tf"}) {
    Typeface* t = LoadShipped(face);
    ASSERT_NE(t, nullptr);
    const GlyphSet& set = *t->glyphs;
    for (std::u16string_view name : {u"Zoë Ünicøde", u"Łukasz Dvořák", u"François Núñez"}) {
      SCOPED_TRACE(std::string(face) + " " + Utf16ToUtf8(name));
      std::vector<float> pens;
      float pen = 0;
      for (size_t i = 0; i < name.size(); ++i) {
        const Glyph* g = set.Find(name[i]);
        ASSERT_NE(g, nullptr) << "U+" << std::hex << static_cast<int>(name[i]);
        ASSERT_GT(g->outlay_width, 0);
        pens.push_back(pen);
        char16_t next = i + 1 < name.size() ? name[i + 1] : 0;
        pen += static_cast<float>(g->outlay_width + KerningAmount(*t, int64_t{name[i]} * 65536 + next));
      }
      EXPECT_FLOAT_EQ(MeasureTextWidth(1, name, 1), pen);

      surface.draws.clear();
      DrawText(1, 0, 0, name, -65535, 0xFFFFFF, 1.0f, 0.0f);
      size_t drawn = 0;
      for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == u' ') continue;
        ASSERT_LT(drawn, surface.draws.size()) << "letter " << i << " not drawn";
        const RecordedDraw& d = surface.draws[drawn++];
        const Glyph& g = *set.Find(name[i]);
        EXPECT_EQ(d.source_x, g.source_x) << "letter " << i;
        EXPECT_EQ(d.source_y, g.source_y) << "letter " << i;
        EXPECT_NEAR(d.corners[0].x, pens[i] + g.outlay_x, 1e-3) << "letter " << i;
      }
      EXPECT_EQ(drawn, surface.draws.size());
    }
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
