// Text layout and drawing against the recording surface: line breaking, measuring, alignment, accent
// switching, italic, bending, rotation and clipping.
#include <cmath>

#include "gui/text.h"
#include "tests/gui/gui_fixture.h"

namespace {

// Every letter is 10 wide and 20 high, cut from its own column of the atlas; the space is as high as
// the line and shows nothing.
class Text : public GuiTest {
 protected:
  // The typeface under test, made fresh for each test as number 1, the number by which DrawText,
  // the Measure functions and the SetTypeface setters address it.
  Typeface* face = nullptr;

  void SetUp() override {
    face = CreateTypeface(1, nullptr);
    GlyphSet& set = *face->glyphs;
    // Both pictures are 200 by 32. A glyph seen from behind measures its source row from
    // flipped_height, so B's row 4, 20 high, becomes 32 - 4 - 20 = 8.
    set.atlas = SolidPicture(200, 32);
    set.flipped = SolidPicture(200, 32);
    set.flipped_height = 32;
    const std::u16string letters = u"ABCDVXaä-";
    for (size_t i = 0; i < letters.size(); ++i)
      set.AddGlyph(Glyph{letters[i], 0, 0, 10, 20, static_cast<int16_t>(i * 10), 4, 10, 20});
    // The space advances 10 with a line height of 20 but has a zero-sized source. It moves the pen
    // and records no draw, so texts with spaces record one draw fewer per space.
    set.AddGlyph(Glyph{u' ', 0, 0, 10, 20, 0, 0, 0, 0});
    // Pulls V 3 to the left after A, so "AV" measures 10 + 10 - 3 = 17 and V is drawn at x 7 from
    // the pen.
    AddKerningPair(*face, 'A', 'V', -3);
  }

  // Returns how many characters the first line takes, counting a trailing space or newline, and
  // writes that line's width; the height out-parameter is discarded here.
  int64_t Break(std::u16string_view text, float& width, float size = 1) {
    float height = -1;
    return BreakTextLine(*face, text, size, width, height);
  }
  // Clears the recorded draws so indices start at 0 for this text. Passing -65535 for
  // transparency, size and italic takes the typeface's own values, as the "own values" case of
  // ArgumentsOverrideTheTypefacesOwnValues shows.
  void Draw(std::u16string_view text, float x = 0, float y = 0, int64_t colour = -65535) {
    surface.draws.clear();
    DrawText(1, x, y, text, -65535, colour, -65535.0f, -65535.0f);
  }
  static void ExpectCorner(const Corner& c, float x, float y) {
    EXPECT_NEAR(c.x, x, 1e-3);
    EXPECT_NEAR(c.y, y, 1e-3);
  }
};

TEST_F(Text, BreakTextLine) {
  struct Case {
    const char* name;
    std::u16string text;
    float wrap;
    int64_t count;
    float width;
  };
  // With wrap 100, "AAAAAA " reaches 70 and the next word would end at 130, so the line is 7
  // characters but measures 60 without its trailing space. "AAA-" is 40 and BBBB would reach 80,
  // past 50, so the break falls after the hyphen with width 30, the hyphen not counted. A wrap of
  // 0 breaks only at a newline, which the count includes.
  const Case cases[] = {
      {"empty", u"", 0, 0, 0},
      {"one line", u"ABC", 0, 3, 30},
      {"newline ends the line after it", u"ABC\nDA", 0, 4, 30},
      {"two 60 wide words in 100 break after the space", u"AAAAAA AAAAAA", 100, 7, 60},
      {"hyphen break keeps the width before the hyphen", u"AAA-BBBB", 50, 4, 30},
      {"over-wide word stays whole on its line", u"AAAAAAAAAAAA BB", 100, 13, 120},
      {"over-wide word at the end", u"AAAAAAAAAAAA", 100, 12, 120},
      {"character 0 ends the text", std::u16string(u"A\0B", 3), 0, 1, 10},
      {"kerning pulls a pair together", u"AV", 0, 2, 17},
      {"a character without glyph takes no room", u"A\u2603B", 0, 3, 20},
      {"accent character takes no room", u"A\x1B" u"B", 0, 3, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Wrap width is typeface state, so each case sets its own and none inherits the previous
    // case's value.
    face->style.wrap_width = c.wrap;
    float width = -1;
    EXPECT_EQ(Break(c.text, width), c.count);
    EXPECT_FLOAT_EQ(width, c.width);
  }
  float width = 0, height = -1;
  // Empty text yields a height of 0 rather than one line; one line at size 1.5 is 20 * 1.5 = 30.
  BreakTextLine(*face, u"", 1, width, height);
  EXPECT_EQ(height, 0);
  BreakTextLine(*face, u"A", 1.5f, width, height);
  EXPECT_EQ(height, 30);
}

TEST_F(Text, LetterSpacingAndSizeScaleTheAdvance) {
  face->style.letter_spacing = 2;
  float width = 0;
  // At size 2 with spacing 2, each letter advances (10 + 2) * 2 = 24, so two letters measure 48:
  // the spacing scales with the size and also follows the last letter.
  EXPECT_EQ(Break(u"AB", width, 2), 2);
  EXPECT_FLOAT_EQ(width, 48);
  // Setting kerning to 0 turns pair lookups off, so AV measures the plain 20 instead of 17.
  face->kerning = 0;
  face->style.letter_spacing = 0;
  Break(u"AV", width, 1);
  EXPECT_FLOAT_EQ(width, 20);
}

TEST_F(Text, Measuring) {
  struct Case {
    std::u16string text;
    float wrap;
    float width, height;
  };
  // "ABC\n" is one 20 high line, since a final newline opens no new one. "AB\nABCD" takes its
  // widest line, 40, and two lines, 40 high. With wrap 130, "AAAAAA AAAAAA" fills exactly 60 + 10
  // + 60 = 130, so the third word moves to a second line.
  const Case cases[] = {
      {u"ABC\n", 0, 30, 20},
      {u"AB\nABCD", 0, 40, 40},
      {u"AAAAAAAAAAAA BB", 100, 120, 40},
      {u"AAAAAA AAAAAA AAAAAA", 130, 130, 40},
      {u"", 0, 0, 0},
  };
  for (const Case& c : cases) {
    face->style.wrap_width = c.wrap;
    // A size of -65535 measures at the typeface's own size, which SetUp leaves at 1.
    EXPECT_FLOAT_EQ(MeasureTextWidth(1, c.text, -65535.0f), c.width);
    EXPECT_FLOAT_EQ(MeasureTextHeight(1, c.text, -65535.0f), c.height);
  }
  face->style.wrap_width = 0;
  EXPECT_FLOAT_EQ(MeasureTextWidth(1, u"AB", 3), 60);
  // Typeface 55 was never created, so its width is 0 rather than an error.
  EXPECT_FLOAT_EQ(MeasureTextWidth(55, u"AB", 1), 0);
}

TEST_F(Text, AccentCharacterSwitchesColoursAndBack) {
  SetTypefaceColor(1, 0x0000FF);
  // Green accent colour, switched by character 27, which is the same code as the \x1B in the drawn
  // text.
  SetTypefaceAccent(1, 0x00FF00, 27);
  // Each accent character toggles between the typeface colour and the accent colour. It draws
  // nothing and takes no room, so B starts at 10 and C at 20.
  Draw(u"A\x1B" u"B\x1B" u"C");
  ASSERT_EQ(surface.draws.size(), 3u);
  EXPECT_EQ(surface.draws[0].colour, 0x0000FFu);
  EXPECT_EQ(surface.draws[1].colour, 0x00FF00u);
  EXPECT_EQ(surface.draws[2].colour, 0x0000FFu);
  ExpectCorner(surface.draws[1].corners[0], 10, 0);
  ExpectCorner(surface.draws[2].corners[0], 20, 0);
  // Without a colour the text shows the atlas colours until the accent switches to its colour, and
  // the colour state carries over to the next line.
  SetTypefaceColor(1, -1);
  Draw(u"A\x1B\nB");
  ASSERT_EQ(surface.draws.size(), 2u);
  EXPECT_EQ(surface.draws[0].kind, DrawKind::kIntensity);
  EXPECT_EQ(surface.draws[1].kind, DrawKind::kColour);
  EXPECT_EQ(surface.draws[1].colour, 0x00FF00u);
}

TEST_F(Text, TwoLinesCentredOnTheAnchor) {
  SetTypefaceAlignment(1, 0.5f, 0.5f);
  Draw(u"AAAA\nAA", 100, 100);
  ASSERT_EQ(surface.draws.size(), 6u);
  // Corners run top-left, top-right, bottom-right, bottom-left, as the unslanted italic case
  // shows.
  ExpectCorner(surface.draws[0].corners[0], 80, 80);
  ExpectCorner(surface.draws[3].corners[1], 120, 80);
  ExpectCorner(surface.draws[4].corners[0], 90, 100);
  ExpectCorner(surface.draws[5].corners[2], 110, 120);
}

TEST_F(Text, OverWideWordIsDrawnWholeOnItsOwnLine) {
  face->style.wrap_width = 100;
  Draw(u"AAAAAAAAAAAA BB");
  // Twelve A draws run from x 0 to 110 and the space records no draw. The two Bs follow on the
  // second line, 20 lower.
  ASSERT_EQ(surface.draws.size(), 14u);
  ExpectCorner(surface.draws[11].corners[0], 110, 0);
  ExpectCorner(surface.draws[12].corners[0], 0, 20);
  ExpectCorner(surface.draws[13].corners[0], 10, 20);
}

TEST_F(Text, GlyphPlacementSourceAndIntensity) {
  // Transparency is recorded as the draw's intensity.
  SetTypefaceTransparency(1, 99);
  Draw(u"AV", 5, 7);
  ASSERT_EQ(surface.draws.size(), 2u);
  const RecordedDraw& a = surface.draws[0];
  EXPECT_EQ(a.picture, face->glyphs->atlas);
  EXPECT_EQ(a.kind, DrawKind::kIntensity);
  EXPECT_EQ(a.intensity, 99);
  EXPECT_EQ(a.source_x, 0);
  EXPECT_EQ(a.source_y, 4);
  EXPECT_EQ(a.source_width, 10);
  EXPECT_EQ(a.source_height, 20);
  EXPECT_TRUE(a.with_depth);
  EXPECT_NEAR(a.corners[0].depth, 200, 1e-3);
  ExpectCorner(a.corners[0], 5, 7);
  ExpectCorner(a.corners[2], 15, 27);
  ExpectCorner(surface.draws[1].corners[0], 12, 7);  // kerned by -3
  EXPECT_EQ(surface.draws[1].source_x, 40);
  // Word spacing widens each space when drawing.
  SetTypefaceSpacing(1, 0, 5);
  Draw(u"A A");
  ASSERT_EQ(surface.draws.size(), 2u);
  ExpectCorner(surface.draws[1].corners[0], 25, 0);
}

TEST_F(Text, ItalicSlantsTheBottomLeft) {
  struct Case {
    float degrees;
    float shift;  // how far the bottom lies left of the top
  };
  // At 45 degrees the bottom shifts left by the glyph height times tan 45, 20 * 1 = 20, while the
  // top row stays on the pen.
  for (Case c : {Case{0, 0}, Case{45, 20}}) {
    SCOPED_TRACE(c.degrees);
    SetTypefaceItalic(1, c.degrees);
    Draw(u"A");
    ASSERT_EQ(surface.draws.size(), 1u);
    const auto& k = surface.draws[0].corners;
    ExpectCorner(k[0], 0, 0);
    ExpectCorner(k[1], 10, 0);
    ExpectCorner(k[2], 10 - c.shift, 20);
    ExpectCorner(k[3], 0 - c.shift, 20);
  }
  // The italic argument overrides the typeface's own.
  surface.draws.clear();
  // The italic 0 given here wins over the 45 degrees the loop left on the typeface, so the
  // bottom-left corner is back at (0, 20).
  DrawText(1, 0, 0, u"A", -65535, -65535, -65535.0f, 0.0f);
  ExpectCorner(surface.draws[0].corners[3], 0, 20);
}

TEST_F(Text, GlyphSeenFromBehindUsesTheFlippedAtlas) {
  // A 180-degree turn about the second axis shows the glyph from behind.
  SetTypefaceRotation(1, 0, 180, 0);
  Draw(u"B");
  ASSERT_EQ(surface.draws.size(), 1u);
  const RecordedDraw& d = surface.draws[0];
  EXPECT_EQ(d.picture, face->glyphs->flipped);
  // The source row is mirrored in the flipped atlas as flipped_height - source_y - source_height,
  // while the column stays at B's 10.
  EXPECT_EQ(d.source_y, 32 - 4 - 20);
  EXPECT_EQ(d.source_x, 10);
  // Corners P3, P2, P1, P0: the flipped rows come out upright.
  ExpectCorner(d.corners[0], 0, 20);
  ExpectCorner(d.corners[3], 0, 0);
}

TEST_F(Text, BendingPutsGlyphsOnAnArc) {
  // With radius 100 the first corner is expected on a circle, at an angle of 10 / 100 radians
  // taken from the 10 advance and the radius.
  SetTypefaceBendRadius(1, 100);
  Draw(u"A");
  ASSERT_EQ(surface.draws.size(), 1u);
  float theta = 10.0f / 100.0f;
  float x0 = 100 * std::sin(theta) + (0 - 10) * std::cos(theta);
  float y0 = (0 - 10) * std::sin(theta) + 100 * (1 - std::cos(theta));
  ExpectCorner(surface.draws[0].corners[0], x0, y0);
  // A huge radius is nearly straight.
  SetTypefaceBendRadius(1, 1e6f);
  Draw(u"A");
  EXPECT_NEAR(surface.draws[0].corners[2].x, 10, 1e-2);
  EXPECT_NEAR(surface.draws[0].corners[2].y, 20, 1e-2);
}

TEST_F(Text, Clipping) {
  struct Case {
    const char* name;
    float cx, cy, cw, ch, size;
    size_t draws;
    int sx, sy, sw, sh;  // of the last draw
    float left, top, right, bottom;
  };
  // Clips are x, y, width, height. A clip starting at x 5 keeps only 5 to 10 of A and leaves B
  // whole, while a clip from 5 to 15 cuts both, B down to a 5 wide source. A top edge at y 5 moves
  // the source row from 4 to 9 and leaves 15 rows. A clip starting at 20, where B ends, draws
  // nothing.
  const Case cases[] = {
      {"left edge", 5, 0, 100, 100, 1, 2, 10, 4, 10, 20, 10, 0, 20, 20},
      {"left edge at size 2", 10, 0, 100, 100, 2, 2, 10, 4, 10, 20, 20, 0, 40, 40},
      {"both glyphs cut, one on each side", 5, 0, 10, 100, 1, 2, 10, 4, 5, 20, 10, 0, 15, 20},
      {"right edge", 0, 0, 15, 100, 1, 2, 10, 4, 5, 20, 10, 0, 15, 20},
      {"top edge", 0, 5, 100, 100, 1, 2, 10, 9, 10, 15, 10, 5, 20, 20},
      {"bottom edge", 0, 0, 100, 12, 1, 2, 10, 4, 10, 12, 10, 0, 20, 12},
      {"wholly outside", 50, 0, 10, 100, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"touching the edge only", 20, 0, 10, 100, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetTypefaceClip(1, c.cx, c.cy, c.cw, c.ch);
    // Size 2 makes the glyphs 20 wide, so a clip at x 10 cuts A in half and leaves B (20 to 40)
    // untouched.
    SetTypefaceSize(1, c.size, 1);
    Draw(u"AB");
    ASSERT_EQ(surface.draws.size(), c.draws);
    if (c.draws == 0) continue;
    const RecordedDraw& d = surface.draws.back();
    EXPECT_EQ(d.source_x, c.sx);
    EXPECT_EQ(d.source_y, c.sy);
    EXPECT_EQ(d.source_width, c.sw);
    EXPECT_EQ(d.source_height, c.sh);
    ExpectCorner(d.corners[0], c.left, c.top);
    ExpectCorner(d.corners[2], c.right, c.bottom);
  }
}

TEST_F(Text, ArgumentsOverrideTheTypefacesOwnValues) {
  SetTypefaceColor(1, 0x112233);
  SetTypefaceTransparency(1, 50);
  // The typeface's own size 2 puts the first glyph's right edge at 20; the cases give sizes 1 and
  // 3 for edges 10 and 30.
  SetTypefaceSize(1, 2, 1);
  struct Case {
    const char* name;
    int64_t transparency, colour;
    float size;
    DrawKind kind;
    int intensity;
    uint32_t rgb;
    float right;  // right edge of the first glyph
  };
  // -65535 in an argument keeps the typeface's value, and any other value replaces it. A colour of
  // -1 draws kIntensity, records colour 0 and uses intensity 255.
  const Case cases[] = {
      {"own values", -65535, -65535, -65535.0f, DrawKind::kColour, 50, 0x112233, 20},
      {"given values", 200, 0x445566, 1, DrawKind::kColour, 200, 0x445566, 10},
      {"atlas colours", 255, -1, 3, DrawKind::kIntensity, 255, 0, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    surface.draws.clear();
    DrawText(1, 0, 0, u"AB", c.transparency, c.colour, c.size, -65535.0f);
    ASSERT_EQ(surface.draws.size(), 2u);
    EXPECT_EQ(surface.draws[0].kind, c.kind);
    EXPECT_EQ(surface.draws[0].intensity, c.intensity);
    EXPECT_EQ(surface.draws[0].colour, c.rgb);
    EXPECT_NEAR(surface.draws[0].corners[1].x, c.right, 1e-4);
    EXPECT_NEAR(surface.draws[1].corners[0].x, c.right, 1e-4);
  }
}

TEST_F(Text, LetterSpacingAndKerningMoveThePenWhenDrawing) {
  SetTypefaceSpacing(1, 4, 0);
  Draw(u"AVA");
  ASSERT_EQ(surface.draws.size(), 3u);
  ExpectCorner(surface.draws[1].corners[0], 11, 0);  // 10 + 4 - 3
  // The third A starts at 11 + 10 + 4 = 25, because V followed by A has no kerning pair.
  ExpectCorner(surface.draws[2].corners[0], 25, 0);
  face->kerning = 0;
  Draw(u"AV");
  // Without kerning, the pen after A sits at 10 + 4 = 14.
  ExpectCorner(surface.draws[1].corners[0], 14, 0);
}

TEST_F(Text, VerticalAlignmentPicksTheSlantPivot) {
  // With the block anchored at its bottom (av = 1), the top of an italic glyph shifts right by its
  // height times the slant, so the glyph's bottom-left stays on the pen.
  SetTypefaceItalic(1, 45);
  SetTypefaceAlignment(1, 0, 1);
  Draw(u"A", 0, 100);
  ASSERT_EQ(surface.draws.size(), 1u);
  // The pen is at y 100 and the 20 high glyph stands above it, so its top is at y 80 and, slanted
  // by 20, its top-left lies at x 20.
  ExpectCorner(surface.draws[0].corners[0], 20, 80);
  ExpectCorner(surface.draws[0].corners[3], 0, 100);
}

TEST_F(Text, WrappedLinesAreEachCentredInTheBlock) {
  face->style.wrap_width = 45;
  SetTypefaceAlignment(1, 0.5f, 0);
  Draw(u"AAAA BB", 100, 0);
  // Lines "AAAA " (40 wide) and "BB" (20 wide) in a block 40 wide.
  ASSERT_EQ(surface.draws.size(), 6u);
  ExpectCorner(surface.draws[0].corners[0], 80, 0);
  // BB is 20 wide, centred in the 40 wide block about 100, so it spans 90 to 110.
  ExpectCorner(surface.draws[4].corners[0], 90, 20);
  ExpectCorner(surface.draws[5].corners[1], 110, 20);
}

TEST_F(Text, RotationAboutTheViewAxisTurnsTheGlyphs) {
  SetTypefaceRotation(1, 90, 0, 0);
  Draw(u"A", 50, 50);
  ASSERT_EQ(surface.draws.size(), 1u);
  // Only magnitudes are checked: the 10 wide top edge runs along y and the 20 high side along x,
  // with corner 0 kept on the pen.
  const auto& k = surface.draws[0].corners;
  // The matrix row (cos a, -sin a) maps the glyph's x axis onto the screen's y axis.
  EXPECT_NEAR(k[0].x, 50, 1e-3);
  EXPECT_NEAR(k[0].y, 50, 1e-3);
  EXPECT_NEAR(k[1].x - k[0].x, 0, 1e-3);
  EXPECT_NEAR(std::fabs(k[1].y - k[0].y), 10, 1e-3);
  EXPECT_NEAR(std::fabs(k[3].x - k[0].x), 20, 1e-3);
}

TEST_F(Text, CharacterZeroEndsTheTextForDrawingAndMeasuring) {
  // The length 10 is given so that the \0 and the text after it reach the function.
  std::u16string text(u"AB\0B\nBBBB", 10);
  Draw(text);
  // Only the A and B before the \0 are drawn. The newline after it opens no second line, so the
  // height stays 20.
  EXPECT_EQ(surface.draws.size(), 2u);
  EXPECT_FLOAT_EQ(MeasureTextWidth(1, text, 1), 20);
  EXPECT_FLOAT_EQ(MeasureTextHeight(1, text, 1), 20);
}

TEST_F(Text, NothingIsDrawnForEmptyTextMissingTypefaceOrAtlas) {
  Draw(u"");
  EXPECT_TRUE(surface.draws.empty());
  // Typeface 42 does not exist, so the call draws nothing.
  DrawText(42, 0, 0, u"AB", 255, -1, 1, 0);
  EXPECT_TRUE(surface.draws.empty());
  Typeface* bare = CreateTypeface(2, nullptr);
  // Typeface 2 has a glyph but no atlas picture, so nothing is drawn for it.
  bare->glyphs->AddGlyph(Glyph{'A', 0, 0, 10, 20, 0, 0, 10, 20});
  DrawText(2, 0, 0, u"AB", 255, -1, 1, 0);
  EXPECT_TRUE(surface.draws.empty());
  // A typeface without a space glyph still measures and draws without trouble.
  EXPECT_FLOAT_EQ(MeasureTextHeight(2, u"A\nA", 1), 0);
}

}  // namespace
