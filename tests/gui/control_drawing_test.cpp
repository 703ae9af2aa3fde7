// Drawing controls on the recording surface: the order of layers, children, items and the tooltip;
// graphic layers with sizes, regions, clips, borders, colour and intensity; repeated layers; picture
// and sprite layers; text layers that leave their typeface as they found it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "gui/control.h"
#include "gui/control_drawing.h"
#include "gui/control_lifecycle.h"
#include "gui/control_variables.h"
#include "gui/design_resources.h"
#include "gui/text.h"
#include "platform/core/utf.h"
#include "script/number_text.h"
#include "tests/gui/control_fixture.h"

namespace {

// Writes glyphs.tf before any test loads the resources that refer to it.
class ControlDrawing : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    WriteGlyphTypeface();
  }
  // Loads the resources below with `types`, clears the recording.
  void Load(const std::string& types) {
    // The resources are parsed with each test's control types appended. LoadText must report
    // exactly 1, and Report() explains a failure.
    ASSERT_EQ(LoadText(R"xml(<Controls>
      <Resources>
        <Graphic Name="Panel" File="panel.png" />
        <Graphic Name="Corner" File="panel.png" X="1" Y="2" Width="4" Height="2" />
        <Graphic Name="Icon" File="icons.png" />
        <Typeface Name="Glyphs" File="glyphs.tf" ID="1" />
      </Resources>)xml" + types + "</Controls>"),
              1)
        << Report();
    // Clears the draws from loading so that only DrawControls output is checked.
    surface.draws.clear();
  }
  void Draw() {
    surface.draws.clear();
    DrawControls();
  }
  // The pictures a draw's `picture` field is compared with: the first sprite of each graphic, and
  // the typeface's glyph atlas.
  static Picture PanelPicture() { return GraphicSprite(FindGraphicResource(u"Panel").graphic, 0); }
  static Picture IconPicture() { return GraphicSprite(FindGraphicResource(u"Icon").graphic, 0); }
  static Picture AtlasPicture() { return GetTypeface(FindTypefaceResource(u"Glyphs").typeface)->glyphs->atlas; }
  // A picture for Image and Sprite3D layers, by its number as text.
  std::u16string NewPicture(int width, int height, Picture* picture = nullptr) {
    // The number comes back as text so it can go straight into a control's parameter string.
    Picture p = surface.AddPicture(width, height);
    if (picture) *picture = p;
    return IntegerAsText(p);
  }
};

struct Box {
  float x, y, w, h;
};
// Where a draw placed its picture: by its corners when set, else its position and displayed size.
Box Placed(const RecordedDraw& d) {
  // The displayed size always comes from corners 2 minus 0. The position comes from corner 0 only
  // when corners were recorded.
  if (d.has_corners) return {d.corners[0].x, d.corners[0].y, d.corners[2].x - d.corners[0].x, d.corners[2].y - d.corners[0].y};
  return {d.x, d.y, d.corners[2].x - d.corners[0].x, d.corners[2].y - d.corners[0].y};
}

TEST_F(ControlDrawing, LayersThenChildrenThenItemsAndTheTooltipLast) {
  Load(R"xml(
    <ControlType Name="Frame" Parameters="X.i, Image.i">
      <Content Type="Controls" X="X" Y="5" />
      <Design Name="Look">
        <Layer Graphic="Panel" X="X" Width="20" Height="10" />
        <Layer Typeface="Glyphs" X="X" Text="'A'" />
        <Layer Image="Image" X="X" />
      </Design>
    </ControlType>
    <ControlType Name="Dot" Parameters="X.i">
      <Design Name="Look"><Layer Graphic="Icon" X="X" /></Design>
    </ControlType>
    <ControlType Name="Rows" Parameters="X.i">
      <Content Type="Items" X="X" Y="100" Parameters="Label.s">
        <Design Name="Row"><Layer Graphic="Icon" X="Item * 30" Y="Item" /></Design>
      </Content>
    </ControlType>
    <ToolTip Parameters="X.i, Y.i, Text.s"><Design Name="Tip"><Layer Graphic="Panel" X="X" Y="Y" /></Design></ToolTip>)xml");
  Picture image = 0;
  CreateControl(1, u"Frame", u"10, " + NewPicture(3, 3, &image));
  // Pushing control 1 as context makes Dot a child of Frame, placed relative to Frame's content
  // origin.
  PushContext(1, -1);
  CreateControl(2, u"Dot", u"7");
  PopContext();
  CreateControl(3, u"Rows", u"50");
  // Each Row layer sees its own item index. Item 0 lands at 50 + 0·30, 100 + 0, and item 1 at 80,
  // 101.
  AddItem(3, -1, u"'a'");
  AddItem(3, -1, u"'b'");
  // The design's tooltip control is shown by hand with X = 300, so it should be drawn after
  // everything else.
  Control* tip = CurrentDesign().tooltip_control;
  ASSERT_NE(tip, nullptr);
  SetVariableOf(*tip, u"X", u"300");
  SetControlVisible(tip->number, 1);

  Draw();
  // Seven draws: Frame's three layers (the single glyph 'A' is one draw), the child, two items and
  // the tooltip.
  ASSERT_EQ(surface.draws.size(), 7u);
  EXPECT_EQ(surface.draws[0].picture, PanelPicture());
  EXPECT_EQ(Placed(surface.draws[0]).x, 10);
  EXPECT_EQ(surface.draws[1].picture, AtlasPicture());
  EXPECT_EQ(surface.draws[2].picture, image);
  // The child at the content origin: 10 + 7, 5.
  EXPECT_EQ(surface.draws[3].picture, IconPicture());
  EXPECT_EQ(Placed(surface.draws[3]).x, 17);
  EXPECT_EQ(Placed(surface.draws[3]).y, 5);
  // Items in order, each seeing its own index.
  EXPECT_EQ(Placed(surface.draws[4]).x, 50);
  EXPECT_EQ(Placed(surface.draws[4]).y, 100);
  EXPECT_EQ(Placed(surface.draws[5]).x, 80);
  EXPECT_EQ(Placed(surface.draws[5]).y, 101);
  EXPECT_EQ(surface.draws[6].picture, PanelPicture());
  EXPECT_EQ(Placed(surface.draws[6]).x, 300);

  // A hidden parent hides its children and items, whatever their own state.
  SetControlHidden(1, 1);
  SetControlHidden(3, 1);
  SetControlHidden(tip->number, 1);
  Draw();
  EXPECT_TRUE(surface.draws.empty());
}

TEST_F(ControlDrawing, GraphicSizesFollowTheRegionShown) {
  Load(R"xml(
    <ControlType Name="Pic" Parameters="W.i, H.i, Named.s">
      <Design Name="Look">
        <Layer Graphic="Corner" Width="W" Height="H" />
      </Design>
    </ControlType>)xml");
  struct Case {
    const char16_t* parameters;
    float w, h;
  } cases[] = {
      {u"-1, -1", 4, 2},   // the region's own size
      {u"8, -1", 8, 4},    // proportional to the region
      {u"-1, 10", 4, 10},
      {u"12, 3", 12, 3},
  };
  for (const Case& c : cases) {
    // The control is recreated for each case, because parameters are only taken at creation.
    FreeControl(1);
    CreateControl(1, u"Pic", c.parameters);
    Draw();
    // The Corner region is 4 x 2. A width of 8 with height -1 scales the height to 8·2/4 = 4,
    // while a width of -1 with height 10 keeps the width at 4. The source stays at x 1 and width 4
    // in every case.
    ASSERT_EQ(surface.draws.size(), 1u) << A(c.parameters);
    Box box = Placed(surface.draws[0]);
    EXPECT_EQ(box.w, c.w) << A(c.parameters);
    EXPECT_EQ(box.h, c.h) << A(c.parameters);
    EXPECT_EQ(surface.draws[0].source_x, 1);
    EXPECT_EQ(surface.draws[0].source_width, 4);
  }
}

TEST_F(ControlDrawing, AClipShowsPartOfThePictureAndTheNextLayerShowsTheNamedRegionAgain) {
  Load(R"xml(
    <ControlType Name="Pic" Parameters="X.i">
      <Design Name="Look">
        <Layer Graphic="Panel" ClipX="2" ClipY="1" ClipWidth="3" ClipHeight="2" />
        <Layer Graphic="Panel" Width="8" Height="6" />
        <Layer Graphic="Corner" RegionX="5" Width="3" Height="2" />
        <Layer Graphic="Corner" />
      </Design>
    </ControlType>)xml");
  // Expected sources: the clip 2,1,3,2; the whole 8 x 6 again on the next layer, since the clip
  // does not carry over; x 5 from RegionX; and Corner's own region 1,2,4,2 on the last layer.
  CreateControl(1, u"Pic", u"0");
  Draw();
  ASSERT_EQ(surface.draws.size(), 4u);
  const RecordedDraw& clipped = surface.draws[0];
  EXPECT_EQ((std::array<int, 4>{clipped.source_x, clipped.source_y, clipped.source_width, clipped.source_height}),
            (std::array<int, 4>{2, 1, 3, 2}));
  EXPECT_EQ(Placed(clipped).w, 3) << "width -1 is the clip's width";
  const RecordedDraw& whole = surface.draws[1];
  EXPECT_EQ((std::array<int, 4>{whole.source_x, whole.source_y, whole.source_width, whole.source_height}),
            (std::array<int, 4>{0, 0, 8, 6}));
  // A region with only RegionX given takes 0 for the others; the region attributes win over the clip.
  const RecordedDraw& region = surface.draws[2];
  EXPECT_EQ(region.source_x, 5);
  const RecordedDraw& named = surface.draws[3];
  EXPECT_EQ((std::array<int, 4>{named.source_x, named.source_y, named.source_width, named.source_height}),
            (std::array<int, 4>{1, 2, 4, 2}));
}

TEST_F(ControlDrawing, BordersAreSetForTheLayerAndPutBackAfterIt) {
  Load(R"xml(
    <ControlType Name="Pic" Parameters="X.i">
      <Design Name="Look">
        <Layer Graphic="Panel" Top="2" Width="40" Height="30" />
        <Layer Graphic="Panel" Width="40" Height="30" />
      </Design>
    </ControlType>)xml");
  CreateControl(1, u"Pic", u"0");
  // Top = 2 splits the first layer into a top cell (source height 2, drawn 2 high) and a middle
  // cell, so there are two draws for it. The second layer is one quad of the whole 6 rows,
  // stretched to 30.
  Draw();
  // The first layer is sliced (the other borders come from the named graphic, all 0: a top cell and
  // a middle cell), the second is one quad again.
  ASSERT_GE(surface.draws.size(), 2u);
  EXPECT_EQ(surface.draws.back().source_height, 6);
  EXPECT_EQ(Placed(surface.draws.back()).h, 30);
  EXPECT_EQ(surface.draws.size(), 3u);
  EXPECT_EQ(surface.draws[0].source_height, 2);
  EXPECT_EQ(Placed(surface.draws[0]).h, 2);
}

// Whatever borders a layer's scripts give, the cells drawn cover the named graphic's region (panel.png,
// 8 x 6) once and reach nowhere outside it.
TEST_F(ControlDrawing, BordersALayerSetsAreHeldToTheRegion) {
  Load(R"xml(
    <ControlType Name="Pic" Parameters="T.i, R.i, B.i, L.i">
      <Design Name="Look">
        <Layer Graphic="Panel" Top="T" Right="R" Bottom="B" Left="L" Width="40" Height="30" />
      </Design>
    </ControlType>)xml");
  // The values include overflowing 64-bit extremes and negatives. The bounds checks and the summed
  // area of 48 hold the cells within the region and together as large as it.
  for (const char16_t* borders : {u"2, 2, 2, 2", u"-5, 1, 1, 1", u"1000, 0, 0, 0", u"0, 1, 1, -3",
                                  u"0, 0, 0, 9223372036854775807", u"9223372036854775807, -1, -1, -1",
                                  u"-9223372036854775807, 9, 9, 9"}) {
    SCOPED_TRACE(A(borders));
    CreateControl(1, u"Pic", borders);
    Draw();
    ASSERT_FALSE(surface.draws.empty());
    int area = 0;
    for (const RecordedDraw& cell : surface.draws) {
      EXPECT_GE(cell.source_x, 0);
      EXPECT_GE(cell.source_y, 0);
      EXPECT_LE(cell.source_x + cell.source_width, 8);
      EXPECT_LE(cell.source_y + cell.source_height, 6);
      area += cell.source_width * cell.source_height;
    }
    EXPECT_EQ(area, 8 * 6);
    // Freed so that number 1 can be created again with the next borders.
    FreeControl(1);
  }
}

TEST_F(ControlDrawing, ColourAndIntensityAreKeptInTheirRanges) {
  Load(R"xml(
    <ControlType Name="Pic" Parameters="Color.i, Alpha.i">
      <Design Name="Look"><Layer Graphic="Panel" Color="Color" Transparency="Alpha" /></Design>
    </ControlType>)xml");
  struct Case {
    const char16_t* parameters;
    DrawKind kind;
    int intensity;
    // White ($FFFFFF or -1) draws by intensity alone. Any other colour draws by its low 24 bits.
    // Transparency is clamped to 0 to 255, so 300 gives 255 and -5 gives 0.
    uint32_t colour;
  } cases[] = {
      {u"$FFFFFF, 128", DrawKind::kIntensity, 128, 0},
      {u"$204080, 255", DrawKind::kColour, 255, 0x204080},
      // A colour beyond 24 bits does not spill into the intensity; -1 is white.
      {u"$7F204080, 10", DrawKind::kColour, 10, 0x204080},
      {u"-1, 300", DrawKind::kIntensity, 255, 0},
      {u"$FFFFFF, -5", DrawKind::kIntensity, 0, 0},
  };
  for (const Case& c : cases) {
    FreeControl(1);
    CreateControl(1, u"Pic", c.parameters);
    Draw();
    ASSERT_EQ(surface.draws.size(), 1u) << A(c.parameters);
    EXPECT_EQ(surface.draws[0].kind, c.kind) << A(c.parameters);
    EXPECT_EQ(surface.draws[0].intensity, c.intensity) << A(c.parameters);
    if (c.kind == DrawKind::kColour) {
      EXPECT_EQ(surface.draws[0].colour, c.colour) << A(c.parameters);
    }
  }
}

TEST_F(ControlDrawing, BeginConditionAndIterationRepeatALayer) {
  Load(R"xml(
    <ControlType Name="Repeat" Parameters="Limit.i" Variables="N.i">
      <Design Name="Look">
        <Layer Graphic="Icon" Begin="N = 0" Condition="N &lt; Limit" Iteration="N = N + 1" X="N * 10" />
        <Layer Graphic="Panel" Condition="N == Limit" />
      </Design>
    </ControlType>
    <ControlType Name="Endless" Parameters="X.i" Variables="N.i">
      <Design Name="Look"><Layer Graphic="Icon" Iteration="N = N + 1" /></Design>
    </ControlType>)xml");
  // With Limit 3, Begin sets N to 0 and the layer repeats while N < 3 at x 0, 10 and 20. N then
  // equals Limit, so the Panel layer is drawn fourth.
  CreateControl(1, u"Repeat", u"3");
  Draw();
  ASSERT_EQ(surface.draws.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Placed(surface.draws[static_cast<size_t>(i)]).x, 10.0f * static_cast<float>(i));
  EXPECT_EQ(surface.draws[3].picture, PanelPicture());
  // Begin runs again every frame.
  Draw();
  EXPECT_EQ(surface.draws.size(), 4u);
  // A Condition of 0 at once draws nothing of that layer.
  SetControlVariable(1, u"Limit", u"0");
  Draw();
  EXPECT_EQ(surface.draws.size(), 1u);

  // An Iteration without Condition stops at the repetition limit.
  FreeControl(1);
  CreateControl(2, u"Endless", u"0");
  Draw();
  // With no Condition the layer repeats exactly kMaxLayerRepetitions times, and N counts every
  // Iteration.
  EXPECT_EQ(static_cast<int64_t>(surface.draws.size()), kMaxLayerRepetitions);
  EXPECT_EQ(Var(2, "N"), std::to_string(kMaxLayerRepetitions));
}

TEST_F(ControlDrawing, PictureLayersScaleAlignAndSkipPicturesWithoutSize) {
  Load(R"xml(
    <ControlType Name="Pic" Parameters="Image.i, W.i, H.i, AlignH.f, X.i">
      <Design Name="Look"><Layer Image="Image" Width="W" Height="H" AlignH="AlignH" X="X" Y="7" Transparency="99" /></Design>
    </ControlType>)xml");
  const std::u16string large = NewPicture(400, 300);
  const std::u16string empty = NewPicture(0, 0);
  struct Case {
    std::u16string parameters;
    bool drawn;
    float x, w, h;
  } cases[] = {
      {large + u", 200, -1, 0.0, 0", true, 0, 200, 150},
      {large + u", -1, 30, 0.0, 0", true, 0, 40, 30},
      {large + u", -1, -1, 0.0, 5", true, 5, 400, 300},
      // -50.5 goes to the even neighbour.
      {large + u", 101, 10, 0.5, 0", true, -50, 101, 10},
      {large + u", 100, 10, 0.5, 1", true, -49, 100, 10},
      {empty + u", -1, 30, 0.0, 0", false, 0, 0, 0},
      {empty + u", 30, -1, 0.0, 0", false, 0, 0, 0},
      {u"-1, 10, 10, 0.0, 0", false, 0, 0, 0},
      {u"999999, 10, 10, 0.0, 0", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    FreeControl(1);
    CreateControl(1, u"Pic", c.parameters);
    // An empty picture or an unknown picture number (-1, 999999) draws nothing. Every drawn case
    // samples the whole 400 pixels and takes Transparency 99 as its intensity.
    Draw();
    ASSERT_EQ(surface.draws.size(), c.drawn ? 1u : 0u) << A(c.parameters);
    if (!c.drawn) continue;
    const RecordedDraw& d = surface.draws[0];
    EXPECT_EQ(d.x, c.x) << A(c.parameters);
    EXPECT_EQ(d.y, 7) << A(c.parameters);
    EXPECT_EQ(Placed(d).w, c.w) << A(c.parameters);
    EXPECT_EQ(Placed(d).h, c.h) << A(c.parameters);
    EXPECT_EQ(d.intensity, 99);
    EXPECT_EQ(d.source_width, 400) << "the whole picture";
  }
}

TEST_F(ControlDrawing, SpriteLayersDrawThePictureAsTheApplicationPreparedIt) {
  Load(R"xml(
    <ControlType Name="Card" Parameters="Image.i, X.i">
      <Content Type="Controls" X="X" />
      <Design Name="Look"><Layer Sprite3D="Image" X="X" Y="3" Transparency="77" /></Design>
    </ControlType>)xml");
  Picture sprite = 0;
  const std::u16string number = NewPicture(50, 40, &sprite);
  // The source rectangle set here must reach the draw unchanged. Only position and intensity come
  // from the layer.
  surface.SetPictureSource(sprite, 10, 0, 20, 40);
  CreateControl(1, u"Card", number + u", 4");
  PushContext(1, -1);
  CreateControl(2, u"Card", number + u", 6");
  PopContext();
  // The child card sits at its parent's content origin, 4 + 6 = 10.
  Draw();
  ASSERT_EQ(surface.draws.size(), 2u);
  EXPECT_EQ(surface.draws[0].x, 4);
  EXPECT_EQ(surface.draws[0].y, 3);
  EXPECT_EQ(surface.draws[0].intensity, 77);
  EXPECT_EQ(surface.draws[0].source_x, 10) << "the application's placement stays";
  EXPECT_EQ(surface.draws[0].source_width, 20);
  EXPECT_EQ(surface.draws[1].x, 10);
  // Numbers that hold no picture draw nothing for either card.
  SetControlVariable(1, u"Image", u"-1");
  SetControlVariable(2, u"Image", u"123456");
  Draw();
  EXPECT_TRUE(surface.draws.empty());
}

TEST_F(ControlDrawing, TextLayersClipAndLeaveTheirTypefaceAsTheyFoundIt) {
  Load(R"xml(
    <ControlType Name="Label" Parameters="X.i, Text.s">
      <Design Name="Look">
        <Layer Typeface="Glyphs" X="X" Y="10" Text="Text" ClipX="X" ClipY="0" ClipWidth="2" ClipHeight="100"
               AlignH="0.5" WordWrapWidth="100" LetterSpace="2.0" />
        <Layer Typeface="Glyphs" X="X" Y="50" Text="Text" />
      </Design>
    </ControlType>)xml");
  Typeface* face = GetTypeface(FindTypefaceResource(u"Glyphs").typeface);
  ASSERT_NE(face, nullptr);
  const TypefaceStyle before = face->style;
  // Measured before any layer is drawn, "AB" is 20 wide, 10 per glyph. The same measurement after
  // drawing shows that the typeface's style was put back.
  const float width = MeasureTextWidth(face->number, u"AB", kOwnValue);
  EXPECT_EQ(width, 20);
  CreateControl(1, u"Label", u"100, 'AB'");
  Draw();
  // Centred and spaced, A lies left of 100 and B starts there, 4 wide; the clip (relative to the
  // control's origin, 0 here) runs from 100 to 102.
  float clipped_right = 0;
  size_t first_line = 0;
  // Draws above y 40 belong to the first layer, which sits at Y 10. Their rightmost corner marks
  // where the clip cut them off.
  for (const RecordedDraw& d : surface.draws)
    if (d.corners[0].y < 40) {
      clipped_right = std::max(clipped_right, d.corners[1].x);
      ++first_line;
    }
  EXPECT_GT(first_line, 0u);
  EXPECT_EQ(clipped_right, 102);
  // The second layer is not clipped, not wrapped, not aligned and not spaced: A at 100, B at 110.
  ASSERT_GE(surface.draws.size(), 2u);
  const RecordedDraw& b = surface.draws.back();
  EXPECT_EQ(b.corners[0].x, 110);
  EXPECT_EQ(b.corners[0].y, 50);
  // After drawing, the typeface has no clip, and its wrap width, alignment and letter spacing are
  // back to their earlier values.
  EXPECT_EQ(face->clip_width, 0);
  EXPECT_EQ(face->style.wrap_width, before.wrap_width);
  EXPECT_EQ(face->style.align_horizontal, before.align_horizontal);
  EXPECT_EQ(face->style.letter_spacing, before.letter_spacing);
  EXPECT_EQ(MeasureTextWidth(face->number, u"AB", kOwnValue), width);
}

TEST_F(ControlDrawing, EvaluateRunsBeforeTheConditionWhichSeesItsControl) {
  Load(R"xml(
    <ControlType Name="List" Parameters="X.i" Variables="Frames.i">
      <Content Type="Items" Parameters="Label.s" />
      <Evaluate Term="Frames = Frames + 1" />
      <Condition Term="CountItems() &gt; 0" />
      <Design Name="Look"><Layer Graphic="Icon" X="ParentX() + 1" /></Design>
    </ControlType>)xml");
  // Evaluate runs on every draw, even when the Condition then fails. Without items, CountItems()
  // is 0 and nothing is drawn, yet Frames still counts 1.
  CreateControl(1, u"List", u"0");
  Draw();
  EXPECT_TRUE(surface.draws.empty());
  EXPECT_EQ(Var(1, "Frames"), "1");
  // With one item the Condition holds, so the layer draws and Frames reaches 2.
  AddItem(1, -1, u"'x'");
  Draw();
  EXPECT_EQ(surface.draws.size(), 1u);
  EXPECT_EQ(Var(1, "Frames"), "2");
}

}  // namespace
