// The first layers of a frame on the recording surface: the background over the window, the main
// menu's logo and card fan (the same thirteen cards in every frame, tilted from -30° to 30°, also with
// short or missing card data, and never faded), and the window title.
#include <gtest/gtest.h>

#include <set>

#include "client/display.h"
#include "client/menu_drawing.h"
#include "game/random.h"
#include "gui/graphic.h"
#include "tests/client/drawing_fixture.h"

namespace {

class MenuDrawing : public DrawingTest {
 public:
  // 39 definitions, three for each card of the fan.
  void AddFullCardData() {
    for (int n = 0; n < 39; ++n) AddDefinition(u"card" + std::u16string(1, u'a' + n % 26), n % 12 + 1, kTypeSoldier, kSetNone);
  }
  // The definition (index in the card data) each fan card shows, in drawing order.
  std::vector<int64_t> FanIndices() {
    std::vector<int64_t> indices;
    const auto& definitions = GetCardTables().definitions;
    for (const PlacedPicture& placed : drawn.AllPictures())
      for (size_t k = 0; k < definitions.size(); ++k)
        if (definitions[k]->Image == placed.graphic) indices.push_back(static_cast<int64_t>(k));
    return indices;
  }
  std::vector<PlacedPicture> FanCards() {
    std::vector<PlacedPicture> cards;
    for (const PlacedPicture& placed : drawn.AllPictures())
      if (placed.graphic != kMenuLogoPicture) cards.push_back(placed);
    return cards;
  }
};

TEST_F(MenuDrawing, TheFanShowsThirteenCardsTiltedAlongItsArcTheSameInEveryFrame) {
  AddFullCardData();
  DrawMenuDecoration();
  const std::vector<PlacedPicture> logo = drawn.Pictures(kMenuLogoPicture);
  ASSERT_EQ(logo.size(), 1u);
  // (s / 2 + 0.5) × 600 wide, 600 × 100 / 300 high, at (0.65 W, Y + 0.3 H) with W 1600, H 875, Y 25.
  EXPECT_NEAR(logo[0].width, 600, 0.01);
  EXPECT_NEAR(logo[0].height, 200, 0.01);
  EXPECT_NEAR(logo[0].x, 1040, 0.01);
  EXPECT_NEAR(logo[0].y, 287.5, 0.01);

  const std::vector<PlacedPicture> cards = FanCards();
  ASSERT_EQ(cards.size(), 13u);
  const std::vector<int64_t> indices = FanIndices();
  for (int i = -6; i <= 6; ++i) {
    const size_t k = static_cast<size_t>(i + 6);
    EXPECT_GE(indices[k], 3 * (i + 6)) << i;
    EXPECT_LE(indices[k], 3 * (i + 6) + 2) << i;
    EXPECT_NEAR(cards[k].angle, 5 * i, 0.01) << i;
    EXPECT_NEAR(cards[k].width, 120, 0.01) << i;
    EXPECT_NEAR(cards[k].height, 180, 0.01) << i;
    EXPECT_EQ(cards[k].kind, DrawKind::kPlain) << i;
  }
  // (W (0.65 + 0.3 sin 5i°), Y + H (1 − 0.3 cos 5i°)): sin 15° = 0.258819, cos 15° = 0.965926,
  // sin 30° = 0.5, cos 30° = 0.866025.
  const struct {
    int i;
    float x, y;
  } places[] = {{-6, 800, 672.6683f}, {0, 1040, 637.5f}, {3, 1164.2331f, 646.4445f}, {6, 1280, 672.6683f}};
  for (const auto& place : places) {
    EXPECT_NEAR(cards[static_cast<size_t>(place.i + 6)].x, place.x, 0.01) << place.i;
    EXPECT_NEAR(cards[static_cast<size_t>(place.i + 6)].y, place.y, 0.01) << place.i;
  }

  // Whatever used the generator in between, the next frame shows the same cards.
  RandomSetSeed(77);
  RandomUpTo(1000);
  drawn.Clear();
  DrawMenuDecoration();
  EXPECT_EQ(FanIndices(), indices);
}

TEST_F(MenuDrawing, CardsABannerLeftFadedShowWholeInTheFan) {
  AddFullCardData();
  for (const auto& definition : GetCardTables().definitions) SetGraphicColor(definition->Image, 0x20FFFFFF, 0);
  DrawMenuDecoration();
  const std::vector<PlacedPicture> cards = FanCards();
  ASSERT_EQ(cards.size(), 13u);
  for (const PlacedPicture& card : cards) EXPECT_EQ(card.kind, DrawKind::kPlain);
}

TEST_F(MenuDrawing, ShortCardDataLeavesGapsAndNoCardDataOnlyTheLogo) {
  for (int n = 0; n < 10; ++n) AddDefinition(u"short" + std::u16string(1, u'a' + n), n + 1, kTypeSoldier, kSetNone);
  DrawMenuDecoration();
  // Definitions 0..9 reach the first three fan cards and, when its number falls on 9, the fourth.
  const std::vector<int64_t> indices = FanIndices();
  ASSERT_GE(indices.size(), 3u);
  ASSERT_LE(indices.size(), 4u);
  for (int64_t index : indices) EXPECT_LT(index, 10);
  const std::vector<PlacedPicture> cards = FanCards();
  for (size_t k = 0; k < cards.size(); ++k) EXPECT_NEAR(cards[k].angle, 5 * (static_cast<int>(k) - 6), 0.01);

  ClearCardTables();
  drawn.Clear();
  DrawMenuDecoration();
  EXPECT_TRUE(FanCards().empty());
  EXPECT_EQ(drawn.Pictures(kMenuLogoPicture).size(), 1u);
}

TEST_F(MenuDrawing, BackgroundCoversTheWindowAndTheTitleStandsInTheTopStrip) {
  LayOut(1280, 720);
  DrawBackground();
  DrawWindowTitle();
  const std::vector<PlacedPicture> background = drawn.Pictures(kBackgroundPicture);
  ASSERT_EQ(background.size(), 1u);
  EXPECT_NEAR(background[0].x, 0, 0.01);
  EXPECT_NEAR(background[0].y, 0, 0.01);
  EXPECT_NEAR(background[0].width, 1280, 0.01);
  EXPECT_NEAR(background[0].height, 720, 0.01);
  EXPECT_EQ(surface.clears, 1);

  const std::vector<DrawnText> title = drawn.TextsReading(0, kMainWindowTitle);
  ASSERT_EQ(title.size(), 1u);
  // Size 0.5, black, anchored at (10, 14) by its left edge and its middle.
  EXPECT_NEAR(title[0].size, 0.5, 0.001);
  EXPECT_NEAR(title[0].AnchorX(0), 10, 0.01);
  EXPECT_NEAR(title[0].AnchorY(0.5f), 14, 0.01);
  EXPECT_EQ(title[0].kind, DrawKind::kColour);
  EXPECT_EQ(title[0].colour, 0x000000u);
  EXPECT_EQ(title[0].intensity, 255);
}

}  // namespace
