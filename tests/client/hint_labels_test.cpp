// Hint labels on the recording surface: the tutorial's labels of every step at their places at two
// window sizes (worked out from the board: 1600 × 900 with s = 1, card 72 × 108; 1280 × 720 with
// s = 0.8, card 58 × 86, gap 10), the bubble's geometry on either side, and the badge hints: which
// square reacts to the mouse, what each says, and that none shows without a match.
#include <gtest/gtest.h>

#include "client/client_session.h"
#include "client/frame_drawing.h"
#include "client/hint_labels.h"
#include "gui/input_state.h"
#include "tests/client/drawing_fixture.h"

namespace {

// One expected label: the tutorial step it belongs to, its text, the side it points from, and its
// place in pixels.
struct Expected {
  int64_t step;
  const char16_t* text;
  bool right;
  int64_t x, y;
};

class HintLabels : public DrawingTest {
 public:
  void SetUp() override {
    DrawingTest::SetUp();
    // Only these keys are translated, each with the placeholder it fills; texts such as "officers"
    // and "red kings" stay untranslated, which is why the tables mix languages.
    UseLanguage({{u"collection", u"Sammlung: %cards%", u"%cards%"},
                 {u"heroes", u"Helden"},
                 {u"almost complete", u"%set% fast komplett", u"%set%"},
                 {u"complete", u"%set% komplett", u"%set%"},
                 {u"green kings", u"Grüne Könige"}});
  }
  void ExpectLabels(const std::vector<Expected>& table) {
    // Every step from 0 to 17 is checked, so a step without rows in the table must yield no labels
    // at all.
    for (int64_t step = 0; step <= 17; ++step) {
      std::vector<HintLabel> expected;
      for (const Expected& e : table)
        if (e.step == step) expected.push_back({e.text, e.right, e.x, e.y});
      const std::vector<HintLabel> labels = TutorialLabels(step);
      // Stops at the first step whose count differs, before indexing past either list.
      ASSERT_EQ(labels.size(), expected.size()) << "step " << step;
      for (size_t k = 0; k < labels.size(); ++k) {
        SCOPED_TRACE("step " + std::to_string(step) + " label " + std::to_string(k));
        EXPECT_TRUE(labels[k].text == expected[k].text);
        EXPECT_EQ(labels[k].pointing_right, expected[k].pointing_right);
        EXPECT_EQ(labels[k].x, expected[k].x);
        EXPECT_EQ(labels[k].y, expected[k].y);
      }
    }
  }
  // Sets the cursor directly, with no input event, so only code reading the cursor position sees
  // it.
  void MouseAt(int64_t x, int64_t y) {
    CurrentInput().CursorX = x;
    CurrentInput().CursorY = y;
  }
};

// Halves go to the even neighbour (408.5 → 408, 805.5 → 806).
TEST_F(HintLabels, EveryStepsLabelsAt1600x900) {
  // Steps 0, 3, 9, 12 and 14 to 17 have no rows, so they must show nothing; step 1 has the most
  // labels, seven.
  ExpectLabels({
      {1, u"hand cards", false, 590, 738},
      {1, u"stack cards", false, 812, 408},
      {1, u"community cards", true, 1088, 492},
      {1, u"hero", false, 962, 396},
      {1, u"officer", false, 674, 396},
      {1, u"number", false, 1070, 324},
      {1, u"king", false, 1004, 810},
      {2, u"points", false, 964, 674},
      {2, u"card sets", false, 554, 674},
      {2, u"counts twice", true, 904, 806},
      {4, u"matching card", false, 638, 738},
      {4, u"matching card", false, 944, 492},
      {5, u"pair", false, 974, 492},
      {5, u"pair", false, 1118, 324},
      {5, u"Sammlung: Helden", false, 60, 648},
      {5, u"Sammlung: officers", false, 288, 648},
      {5, u"Sammlung: kings", false, 288, 768},
      {5, u"Sammlung: soldiers", false, 1180, 648},
      {6, u"Grüne Könige fast komplett", false, 604, 674},
      {7, u"red kings fast komplett", false, 554, 231},
      {7, u"joker", false, 1324, 648},
      {8, u"Grüne Könige komplett", false, 604, 634},
      {10, u"points", false, 964, 674},
      {10, u"many kings", false, 468, 748},
      {11, u"death kiss", false, 686, 546},
      {13, u"smash", false, 854, 674},
      {13, u"multiplier", false, 1039, 674},
      {13, u"from opponent", true, 1540, 648},
      {13, u"hidden cards", true, 806, 738},
  });
}

// At s = 0.8 fractions abound; each place is rounded once, at the end (1.25 × 58 = 72.5 is not
// rounded to 72 before the king's label is placed at 804.5 → 804).
TEST_F(HintLabels, EveryStepsLabelsAt1280x720) {
  // Lays the board out again for 1280 × 720; places are not simply 0.8 times the 1600 ones, e.g.
  // the hand cards' x is 471, not 590 × 0.8 = 472.
  LayOut(1280, 720);
  ExpectLabels({
      {1, u"hand cards", false, 471, 591},
      {1, u"stack cards", false, 650, 330},
      {1, u"community cards", true, 872, 396},
      {1, u"hero", false, 770, 321},
      {1, u"officer", false, 538, 321},
      {1, u"number", false, 858, 264},
      {1, u"king", false, 804, 648},
      {2, u"points", false, 770, 540},
      {2, u"card sets", false, 442, 540},
      {2, u"counts twice", true, 724, 645},
      {4, u"matching card", false, 510, 591},
      {4, u"matching card", false, 756, 396},
      {5, u"pair", false, 780, 396},
      {5, u"pair", false, 896, 264},
      {5, u"Sammlung: Helden", false, 49, 518},
      {5, u"Sammlung: officers", false, 233, 518},
      {5, u"Sammlung: kings", false, 233, 614},
      {5, u"Sammlung: soldiers", false, 941, 518},
      {6, u"Grüne Könige fast komplett", false, 482, 540},
      {7, u"red kings fast komplett", false, 442, 189},
      {7, u"joker", false, 1057, 518},
      {8, u"Grüne Könige komplett", false, 482, 508},
      {10, u"points", false, 770, 540},
      {10, u"many kings", false, 378, 598},
      {11, u"death kiss", false, 548, 438},
      {13, u"smash", false, 682, 540},
      {13, u"multiplier", false, 830, 540},
      {13, u"from opponent", true, 1231, 518},
      {13, u"hidden cards", true, 645, 591},
  });
}

TEST_F(HintLabels, TheBubblePointsFromEitherSide) {
  // "abc" at size 0.6 is 18 × 12: the bubble is 58 × 52.
  DrawHintLabel(500, 300, u"abc", false);
  // The same spot drawn twice, once pointing from each side, so both placements can be compared.
  DrawHintLabel(500, 300, u"abc", true);
  const std::vector<PlacedPicture> left = drawn.Pictures(kBubbleLeftPicture);
  const std::vector<PlacedPicture> right = drawn.Pictures(kBubbleRightPicture);
  ASSERT_EQ(left.size(), 1u);
  ASSERT_EQ(right.size(), 1u);
  // Left: placed by its bottom-left corner at (x − 23, y + 15); right: by its bottom-right at (x + 30, y + 15).
  EXPECT_NEAR(left[0].x, 477, 0.01);
  EXPECT_NEAR(left[0].y, 315, 0.01);
  EXPECT_NEAR(right[0].x, 530, 0.01);
  EXPECT_NEAR(right[0].y, 315, 0.01);
  // Both sides share the 58 × 52 size that follows from the text's 18 × 12.
  for (const PlacedPicture& bubble : {left[0], right[0]}) {
    EXPECT_NEAR(bubble.width, 58, 0.01);
    EXPECT_NEAR(bubble.height, 52, 0.01);
  }
  // texts[0] is the left-pointing label, drawn first.
  const std::vector<DrawnText> texts = drawn.TextsReading(0, u"abc");
  ASSERT_EQ(texts.size(), 2u);
  // Left: the text's bottom left at (x − 7, y − 14); right: its bottom right at (x + 7, y − 14).
  EXPECT_NEAR(texts[0].AnchorX(0), 493, 0.01);
  EXPECT_NEAR(texts[0].AnchorY(1), 286, 0.01);
  EXPECT_NEAR(texts[1].AnchorX(1), 507, 0.01);
  EXPECT_NEAR(texts[1].AnchorY(1), 286, 0.01);
  for (const DrawnText& text : texts) {
    EXPECT_NEAR(text.size, 0.6, 0.0001);
    EXPECT_EQ(text.colour, 0xE0E0E0u);
    EXPECT_EQ(text.intensity, 255);
  }
}

// At 1600 × 900 slot 5's centre is 554 + 5 × 50 = 804: x 819 is 15 away and reacts, x 820 is 16
// away and does not; at 1280 × 720 the half-side is 12.8, so x 454 reacts for slot 0 at 442 and x
// 455 does not.
TEST_F(HintLabels, BadgeSquaresReactStrictlyInsideAndScaleWithTheWindow) {
  const struct {
    int64_t width, height, x, y, slot;
  } cases[] = {
      // 1600 × 900: slots at (554 + 50 k, 684), ±16.
      {1600, 900, 804, 684, 5},
      {1600, 900, 819, 669, 5},
      {1600, 900, 820, 684, -1},  // 16 away: on the edge
      {1600, 900, 804, 700, -1},
      {1600, 900, 829, 684, -1},  // between slots 5 and 6
      {1600, 900, 539, 684, 0},
      {1600, 900, 538, 684, -1},
      {1600, 900, 954, 684, 8},   // the points box
      {1600, 900, 1004, 684, -1},
      // 1280 × 720: slots at (442 + 40 k, 548), ±12.8.
      {1280, 720, 454, 548, 0},
      {1280, 720, 455, 548, -1},
      {1280, 720, 762, 560, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
    // Each case lays the board out anew, so cases of the two sizes can follow one another in any
    // order.
    LayOut(c.width, c.height);
    MouseAt(c.x, c.y);
    // Slot 8 at 554 + 400 = 954 is the last; 1004, one step further, reacts to nothing.
    EXPECT_EQ(BadgeSlotUnderMouse(), c.slot);
  }
}

TEST_F(HintLabels, BadgeHintsNameTheSetAndItsWorthInTheAccentColour) {
  // Character 27 brackets the worth part of each hint, the part the test name says is drawn in the
  // accent colour.
  const std::u16string a(1, char16_t{27});
  EXPECT_EQ(BadgeSlotText(0), u"red kings (" + a + u"+3 points" + a + u")");
  EXPECT_EQ(BadgeSlotText(1), u"Grüne Könige (" + a + u"+3 points" + a + u")");
  EXPECT_EQ(BadgeSlotText(3), u"golden officers (" + a + u"+5 points" + a + u")");
  EXPECT_EQ(BadgeSlotText(4), u"officer power (" + a + u"×2 multiplier" + a + u")");
  EXPECT_EQ(BadgeSlotText(5), u"five heroes (" + a + u"+10 points" + a + u")");
  EXPECT_EQ(BadgeSlotText(6), u"smash/double chance (" + a + u"×2 multiplier" + a + u")");
  // The points box has no worth part and no brackets.
  EXPECT_EQ(BadgeSlotText(8), u"points");
  // With factor 3 the mission hint shows ×3; with factor 1 it shows the name alone.
  CurrentMatch().mission.factor = 3;
  EXPECT_EQ(BadgeSlotText(7), u"mission (" + a + u"×3 multiplier" + a + u")");
  CurrentMatch().mission.factor = 1;
  EXPECT_EQ(BadgeSlotText(7), u"mission");
}

TEST_F(HintLabels, TheFrameShowsABadgeHintOnlyWhileAMatchExists) {
  // The cursor sits at slot 5's centre, (804, 684).
  MouseAt(804, 684);
  DrawFrame();
  EXPECT_TRUE(drawn.Pictures(kBubbleLeftPicture).empty()) << "no match";
  // A nonzero id is enough for a match to exist here.
  CurrentMatch().id = 7;
  // Cleared between frames so each count covers one frame only.
  drawn.Clear();
  DrawFrame();
  const std::vector<PlacedPicture> bubble = drawn.Pictures(kBubbleLeftPicture);
  ASSERT_EQ(bubble.size(), 1u);
  // The label's tip at (804, 684 − 16).
  EXPECT_NEAR(bubble[0].x, 781, 0.01);
  EXPECT_NEAR(bubble[0].y, 683, 0.01);
  // The hint is found by its text without the character-27 brackets.
  EXPECT_EQ(drawn.TextsReading(0, u"five heroes (+10 points)").size(), 1u);
  // The tutorial's labels of the step come first, also in this frame.
  Session().TutorialStep = 11;
  drawn.Clear();
  DrawFrame();
  EXPECT_EQ(drawn.Pictures(kBubbleLeftPicture).size(), 2u);
  EXPECT_EQ(drawn.TextsReading(0, u"death kiss").size(), 1u);
}

}  // namespace
