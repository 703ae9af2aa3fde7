// The board: golden pile positions at 1600 × 900 and 1280 × 720 (worked out by hand from the layout
// rules), the banner's values, the table stack lookup, and one card drawn on the recording surface.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/board.h"
#include "gui/animated_value.h"
#include "gui/graphic.h"
#include "tests/game/game_test_support.h"

namespace {

using game_test::GameTest;

// One pile's expected geometry, named so that a failure says which pile it was.
struct PileRow {
  const char* name;
  float x, y;
  int64_t width, height, capacity, spacing, row_step;
};

// Positions are floats compared with EXPECT_FLOAT_EQ; sizes, capacity and steps are compared
// exactly.
void ExpectPile(const CardPile& pile, const PileRow& row) {
  SCOPED_TRACE(row.name);
  EXPECT_FLOAT_EQ(pile.x, row.x);
  EXPECT_FLOAT_EQ(pile.y, row.y);
  EXPECT_EQ(pile.width, row.width);
  EXPECT_EQ(pile.height, row.height);
  EXPECT_EQ(pile.capacity, row.capacity);
  EXPECT_EQ(pile.spacing, row.spacing);
  EXPECT_EQ(pile.row_step, row.row_step);
}

// The whole expected layout for one window size: the UI scale and card sizes, the draw pile, the
// twelve table stacks, both players' five piles in the noted order, and each player's panel
// position.
struct Golden {
  int64_t width, height;
  float scale;
  int64_t gap, card_width, card_height;
  float draw_x, draw_y;
  float stack_x[12], stack_y[12];
  int64_t stack_width, stack_spacing;
  PileRow players[2][5];  // hand, soldiers, heroes, officers, kings
  float panel[2][2];
};

// s = 1: g 12, w 72, h 108, a 60, b 30; W 1600, H 875.
// s = 0.8: g round(9.6) = 10, w round(57.6) = 58, h round(86.4) = 86, a 48, b 24; W 1280, H 695.
const Golden kGolden[] = {
    {1600, 900, 1.0f, 12, 72, 108,
     812, 462.5f,
     {656, 656, 944, 944, 512, 512, 1088, 1088, 368, 368, 1232, 1232},
     {378.5f, 546.5f, 378.5f, 546.5f, 378.5f, 546.5f, 378.5f, 546.5f, 378.5f, 546.5f, 378.5f, 546.5f},
     132, 30,
     {{{"hand 0", 590, 792, 504, 108, 10, 72, 0},
       {"soldiers 0", 1180, 702, 432, 228, 9, 72, 60},
       {"heroes 0", 60, 702, 216, 0, 5, 72, 0},
       {"officers 0", 288, 702, 216, 0, 9, 72, 0},
       {"kings 0", 288, 822, 216, 0, 10, 72, 0}},
      {{"hand 1", 590, 133, 504, 108, 10, 72, 0},
       {"soldiers 1", 1180, 103, 432, 228, 9, 72, 60},
       {"heroes 1", 60, 103, 216, 0, 5, 72, 0},
       {"officers 1", 288, 103, 216, 0, 9, 72, 0},
       {"kings 1", 288, 223, 216, 0, 10, 72, 0}}},
     {{554, 684}, {554, 241}}},
    {1280, 720, 0.8f, 10, 58, 86,
     650, 372.5f,
     {524, 524, 756, 756, 408, 408, 872, 872, 292, 292, 988, 988},
     {306.5f, 438.5f, 306.5f, 438.5f, 306.5f, 438.5f, 306.5f, 438.5f, 306.5f, 438.5f, 306.5f, 438.5f},
     106, 24,
     {{{"hand 0", 471, 634, 406, 86, 10, 58, 0},
       {"soldiers 0", 941, 561, 348, 182, 9, 58, 48},
       {"heroes 0", 49, 561, 174, 0, 5, 58, 0},
       {"officers 0", 233, 561, 174, 0, 9, 58, 0},
       {"kings 0", 233, 657, 174, 0, 10, 58, 0}},
      {{"hand 1", 471, 111, 406, 86, 10, 58, 0},
       {"soldiers 1", 941, 88, 348, 182, 9, 58, 48},
       {"heroes 1", 49, 88, 174, 0, 5, 58, 0},
       {"officers 1", 233, 88, 174, 0, 9, 58, 0},
       {"kings 1", 233, 184, 174, 0, 10, 58, 0}}},
     {{442, 548}, {442, 197}}},
};

using BoardTest = GameTest;

// For each size the board is laid out afresh. The board starts 25 pixels down and is that much
// shorter than the window: 900 gives 875 and 720 gives 695.
TEST_F(BoardTest, PilesStandWhereTheLayoutPutsThemAtTwoWindowSizes) {
  for (const Golden& golden : kGolden) {
    SCOPED_TRACE(golden.width);
    BoardGeometry(golden.width, golden.height, golden.scale);
    const BoardMetrics& m = CurrentBoardMetrics();
    EXPECT_EQ(m.gap, golden.gap);
    EXPECT_EQ(m.card_width, golden.card_width);
    EXPECT_EQ(m.card_height, golden.card_height);
    const Match& match = CurrentMatch();
    EXPECT_EQ(match.board_width, golden.width);
    EXPECT_EQ(match.board_height, golden.height - 25);
    EXPECT_EQ(match.board_top, 25);
    // The draw pile's y is the board's vertical centre: 25 + 875 / 2 = 462.5, and 25 + 695 / 2 =
    // 372.5. Its x is a gap right of the window centre: 800 + 12 and 640 + 10.
    EXPECT_FLOAT_EQ(match.draw_pile.x, golden.draw_x);
    EXPECT_FLOAT_EQ(match.draw_pile.y, golden.draw_y);
    ASSERT_EQ(match.table_stacks.size(), 12u);
    // Stacks come in pairs sharing an x, one above and one below the draw pile's y (462.5 ± 84,
    // 372.5 ± 66). Columns lie at the window centre ± 144, 288 and 432, one stack width plus a gap
    // apart: 132 + 12, and 106 + 10 at 1280.
    for (size_t k = 0; k < 12; ++k) {
      // Traced from 1, so the first stack reads as stack 1.
      SCOPED_TRACE(k + 1);
      const CardPile& stack = match.table_stacks[k];
      EXPECT_FLOAT_EQ(stack.x, golden.stack_x[k]);
      EXPECT_FLOAT_EQ(stack.y, golden.stack_y[k]);
      EXPECT_EQ(stack.width, golden.stack_width);
      // Every stack holds 6 cards in a single row, so height and row step are 0. The three-stack
      // owner starts at -1.
      EXPECT_EQ(stack.capacity, 6);
      EXPECT_EQ(stack.spacing, golden.stack_spacing);
      EXPECT_EQ(stack.height, 0);
      EXPECT_EQ(stack.row_step, 0);
      EXPECT_EQ(stack.three_stack_owner, -1);
    }
    // Player 0's piles lie at the bottom of the board and player 1's at the top, with the same x
    // values.
    for (size_t p = 0; p < 2; ++p) {
      const MatchPlayer& player = match.players[p];
      ExpectPile(player.hand, golden.players[p][0]);
      ExpectPile(player.soldiers, golden.players[p][1]);
      ExpectPile(player.heroes, golden.players[p][2]);
      ExpectPile(player.officers, golden.players[p][3]);
      ExpectPile(player.kings, golden.players[p][4]);
      EXPECT_FLOAT_EQ(player.panel_x, golden.panel[p][0]);
      EXPECT_FLOAT_EQ(player.panel_y, golden.panel[p][1]);
    }
    // The profiles are attached by address: the own profile to player 0 and the opponent's to
    // player 1.
    EXPECT_EQ(match.coins_per_point, 50.0f);
    EXPECT_EQ(match.players[0].profile, &OwnProfile());
    EXPECT_EQ(match.players[1].profile, &OpponentProfile());
  }
}

// The first layout creates the banner's animated values with their easings and start values. A
// second layout at another size must keep the same handles and values, while the table stacks are
// rebuilt.
TEST_F(BoardTest, TheBannerValuesAreMadeOnceAndKeptByLaterLayouts) {
  BoardGeometry(1600, 900, 1.0f);
  const AnnouncementBanner& banner = CurrentMatch().banner;
  struct Row {
    int64_t value;
    EasingFunction easing;
    float start;
  };
  // Expected start values: the banner is centred at (800, 462.5) at scale 3 and intensity 0. Each
  // slot starts at intensity 0 and scale 3.
  std::vector<Row> rows = {{banner.x, EaseSquare, 800},
                           {banner.y, EaseSquare, 462.5f},
                           {banner.intensity, EaseLateSquare, 0},
                           {banner.scale, EaseSquare, 3}};
  for (int k = 0; k < kBannerSlots; ++k) {
    rows.push_back({banner.slot_intensity[static_cast<size_t>(k)], EaseSine, 0});
    rows.push_back({banner.slot_scale[static_cast<size_t>(k)], EaseSine, 3});
  }
  for (const Row& row : rows) {
    const AnimatedValue* value = FindAnimatedValue(row.value);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->easing, row.easing);
    EXPECT_EQ(AnimatedValueNow(row.value), row.start);
  }
  int64_t x = banner.x;
  // An entry pushed into stack 1's list. The empty list after the relayout shows that the stacks
  // are rebuilt rather than repositioned.
  CurrentMatch().table_stacks[0].cards.push_back(nullptr);  // a stack's list goes with the stack
  BoardGeometry(1280, 720, 0.8f);
  EXPECT_EQ(banner.x, x);
  // Still 800 after laying out at 1280, whose centre is 640: a relayout leaves the banner's
  // position untouched.
  EXPECT_EQ(AnimatedValueNow(banner.x), 800.0f);
  EXPECT_TRUE(CurrentMatch().table_stacks[0].cards.empty());
}

// Two definitions that differ only by Number. Put lays a played instance of a definition on top of
// a stack.
class StackLookup : public GameTest {
 protected:
  CardDefinition three, seven;
  void SetUp() override {
    GameTest::SetUp();
    three.Number = 3;
    seven.Number = 7;
    BoardGeometry(1600, 900, 1.0f);
  }
  void Put(size_t stack, const CardDefinition& d) {
    CurrentMatch().table_stacks[stack].cards.push_back(AddCardInstance(CurrentMatch(), &d, 1));
  }
};

// FindTableStack matches a stack by its bottom card, taking the lowest index that matches. Stack 2
// (seven under three) answers 7, not 3. With true, a number that no stack holds gets the first
// empty stack; with false it gets nothing. For 7, stack 2 is found although stack 0 before it is
// empty.
TEST_F(StackLookup, AMatchingStackWinsOverAnEarlierEmptyOne) {
  Match& match = CurrentMatch();
  Put(1, three);
  Put(2, seven);
  Put(2, three);  // the bottom card decides
  Put(4, three);
  Put(4, seven);
  EXPECT_EQ(FindTableStack(match, 7, true), &match.table_stacks[2]);
  EXPECT_EQ(FindTableStack(match, 7, false), &match.table_stacks[2]);
  EXPECT_EQ(FindTableStack(match, 3, true), &match.table_stacks[1]);
  EXPECT_EQ(FindTableStack(match, 5, true), &match.table_stacks[0]);  // no 5: the first empty stack
  EXPECT_EQ(FindTableStack(match, 5, false), nullptr);                 // even though empty stacks exist
}

// With every stack holding a three, a 7 finds no match and no empty stack even with true. A 3
// still finds the first stack.
TEST_F(StackLookup, AFullTableWithoutTheNumberGivesNone) {
  for (size_t k = 0; k < 12; ++k) Put(k, three);
  EXPECT_EQ(FindTableStack(CurrentMatch(), 7, true), nullptr);
  EXPECT_EQ(FindTableStack(CurrentMatch(), 3, false), &CurrentMatch().table_stacks[0]);
}

// ---- Drawing one card ----------------------------------------------------------------------------

class CardDrawing : public GameTest {
 protected:
  // five and other_five share Number 5, and joker and other_joker share Number 0, so the highlight
  // rows can match by Number without matching the definition.
  CardDefinition five, other_five, seven, joker, other_joker;
  Picture deck_back = 0, highlight = 0, tip = 0;

  // A graphic under a number the call picks (the -1 argument), with one frame of the given size
  // and its origin at the centre. Returns the graphic's number, and the picture through picture
  // when asked.
  int64_t PictureGraphic(int width, int height, Picture* picture = nullptr) {
    Graphic* graphic = CreateGraphic(-1);
    Picture p = surface.AddPicture(width, height);
    AddGraphicFrame(graphic->number, p);
    SetGraphicOrigin(graphic->number, 0.5f, 0.5f);
    if (picture) *picture = p;
    return graphic->number;
  }
  // Same as PictureGraphic, but under a fixed graphic number so the drawing code finds the deck
  // back, highlight and tip by their constants.
  void NumberedPicture(int64_t number, Picture* picture) {
    CreateGraphic(number);
    *picture = surface.AddPicture(16, 16);
    AddGraphicFrame(number, *picture);
    SetGraphicOrigin(number, 0.5f, 0.5f);
  }

  // The layout at 1600 × 900 fixes the card size at 72 × 108. Each card definition gets its own 40
  // × 60 picture with the deck picture as its back face.
  void SetUp() override {
    GameTest::SetUp();
    BoardGeometry(1600, 900, 1.0f);
    NumberedPicture(kDeckPicture, &deck_back);
    NumberedPicture(kCardHighlightPicture, &highlight);
    NumberedPicture(kTipPicture, &tip);
    for (CardDefinition* d : {&five, &other_five, &seven, &joker, &other_joker}) {
      d->Image = PictureGraphic(40, 60);
      SetGraphicBackFace(d->Image, kDeckPicture);
    }
    five.Number = other_five.Number = 5;
    seven.Number = 7;
    joker.Number = other_joker.Number = 0;
  }

  // Zero-length animations, so the card stands at (x, y) at once.
  CardInstance* Card(const CardDefinition& d, float x, float y) {
    CardInstance* card = AddCardInstance(CurrentMatch(), &d, 1);
    AnimateValue(card->x, x, 0, nullptr, 0);
    AnimateValue(card->y, y, 0, nullptr, 0);
    return card;
  }
  // Counts how many recorded draws used the given picture.
  int Draws(Picture picture) const {
    int n = 0;
    for (const RecordedDraw& d : surface.draws) n += d.picture == picture;
    return n;
  }
};

// The 40 × 60 picture is stretched to the layout's card size. A lift of -20 raises the card from y
// 400 to 380.
TEST_F(CardDrawing, TheCardIsDrawnAtItsPlaceLiftedAndTurned) {
  CardInstance* card = Card(five, 300, 400);
  AnimateValue(card->lift, -20, 0, nullptr, 0);
  UpdateCardVisual(*card);
  ASSERT_EQ(surface.draws.size(), 1u);
  const RecordedDraw& d = surface.draws[0];
  EXPECT_EQ(d.picture, GraphicSprite(five.Image, 0));
  EXPECT_EQ(d.kind, DrawKind::kPlain);  // its own colours
  EXPECT_TRUE(d.with_depth);
  // (72 + 24) × (108 + 24) around (300, 380), at the depth of every card.
  EXPECT_NEAR(d.corners[0].x, 252, 1e-3);
  EXPECT_NEAR(d.corners[0].y, 314, 1e-3);
  EXPECT_NEAR(d.corners[2].x, 348, 1e-3);
  EXPECT_NEAR(d.corners[2].y, 446, 1e-3);
  EXPECT_NEAR(d.corners[0].depth, 200, 1e-3);

  surface.draws.clear();
  // At a flip of 180 the back face is drawn, and the drawing stays a single draw.
  AnimateValue(card->flip, 180, 0, nullptr, 0);
  UpdateCardVisual(*card);
  ASSERT_EQ(surface.draws.size(), 1u);
  EXPECT_EQ(surface.draws[0].picture, deck_back);  // face down shows the deck picture
}

// Only the state WaitForHandCard and player 0's turn show the highlight. The lifted card itself is
// always highlighted, face up or down and extra or not. Another lifted card highlights this one
// only when both share a non-zero Number, the lifted one is not extra, and this card lies fully
// face up (flip 0). Two jokers with Number 0 do not match.
TEST_F(CardDrawing, TheHighlightFollowsTheLiftedCard) {
  enum Lifted { kThis, kOther, kNone };
  struct Row {
    const char* name;
    MatchState state;
    int64_t current_player;
    Lifted lifted;
    const CardDefinition* lifted_definition;  // for kOther
    int64_t lifted_extra;
    const CardDefinition* card_definition;
    float card_flip;
    bool highlighted;
  };
  const Row rows[] = {
      {"the lifted card", MatchState::WaitForHandCard, 0, kThis, nullptr, 0, &five, 0, true},
      {"the lifted card, an extra card", MatchState::WaitForHandCard, 0, kThis, nullptr, 1, &five, 0, true},
      {"the lifted card, face down", MatchState::WaitForHandCard, 0, kThis, nullptr, 0, &five, 180, true},
      {"same Number, face up", MatchState::WaitForHandCard, 0, kOther, &other_five, 0, &five, 0, true},
      {"same Number, face down", MatchState::WaitForHandCard, 0, kOther, &other_five, 0, &five, 180, false},
      {"same Number, half turned", MatchState::WaitForHandCard, 0, kOther, &other_five, 0, &five, 90, false},
      {"same Number, lifted extra", MatchState::WaitForHandCard, 0, kOther, &other_five, 1, &five, 0, false},
      {"two jokers", MatchState::WaitForHandCard, 0, kOther, &other_joker, 0, &joker, 0, false},
      {"another Number", MatchState::WaitForHandCard, 0, kOther, &seven, 0, &five, 0, false},
      {"nothing lifted", MatchState::WaitForHandCard, 0, kNone, nullptr, 0, &five, 0, false},
      {"while dealing", MatchState::Deal, 0, kThis, nullptr, 0, &five, 0, false},
      {"while choosing", MatchState::WaitForChoise, 0, kOther, &other_five, 0, &five, 0, false},
      {"the opponent's turn", MatchState::WaitForHandCard, 1, kThis, nullptr, 0, &five, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Rebuilt per row, so cards and draws from the rows before do not count.
    game_test::ResetMatchRecord();
    BoardGeometry(1600, 900, 1.0f);
    surface.draws.clear();
    Match& match = CurrentMatch();
    match.state = row.state;
    match.current_player = row.current_player;
    CardInstance* card = Card(*row.card_definition, 500, 500);
    AnimateValue(card->flip, row.card_flip, 0, nullptr, 0);
    // Another instance at a different place, so the row checks the match by Number rather than by
    // identity.
    CardInstance* other = row.lifted == kOther ? Card(*row.lifted_definition, 600, 500) : nullptr;
    LiftedCard = row.lifted == kThis ? card : other;
    if (LiftedCard) LiftedCard->extra = row.lifted_extra;
    UpdateCardVisual(*card);
    EXPECT_EQ(Draws(highlight), row.highlighted ? 1 : 0);
    if (row.highlighted) {
      const RecordedDraw& d = surface.draws.back();
      EXPECT_EQ(d.picture, highlight);
      // 500 − 48 and 500 + 66: the same 96 × 132 box as the card, centred where the card stands.
      EXPECT_NEAR(d.corners[0].x, 452, 1e-3);  // the card's size at the card's place
      EXPECT_NEAR(d.corners[2].y, 566, 1e-3);
    }
  }
}

// The tip is drawn only once the card's highlight is set, as a second draw after the card, in
// intensity mode.
TEST_F(CardDrawing, TheTutorialTipPulsesOverTheCard) {
  clock.now = 0;
  CardInstance* card = Card(seven, 200, 300);
  UpdateCardVisual(*card);
  EXPECT_EQ(Draws(tip), 0);
  card->highlight = 1;
  struct Row {
    int64_t now;
    int intensity;
  };
  // round(224 + 31 × sin(t / 200)): t = 100 gives 224 + 14.86; t = 942 is just short of 3π/2 × 200;
  // t = 2000 gives 224 + 31 × sin(10) = 224 − 16.86.
  const Row rows[] = {{100, 239}, {942, 193}, {0, 224}, {2000, 207}};
  // The row at t = 0 comes after t = 942, so the intensity depends only on the clock and not on
  // the frames before it.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.now);
    clock.now = row.now;
    surface.draws.clear();
    UpdateCardVisual(*card);
    ASSERT_EQ(surface.draws.size(), 2u);
    const RecordedDraw& d = surface.draws[1];
    EXPECT_EQ(d.picture, tip);
    EXPECT_EQ(d.kind, DrawKind::kIntensity);
    EXPECT_EQ(d.intensity, row.intensity);
    // 200 − 48 and 300 + 66: the tip covers the card's own box.
    EXPECT_NEAR(d.corners[0].x, 152, 1e-3);
    EXPECT_NEAR(d.corners[2].y, 366, 1e-3);
  }
}

// A definition with no Image draws no card picture, yet the tip is still drawn, as the only draw.
TEST_F(CardDrawing, ACardWithoutAPictureStillGetsItsMarks) {
  CardDefinition bare;
  bare.Number = 7;
  CardInstance* card = Card(bare, 200, 300);
  card->highlight = 1;
  UpdateCardVisual(*card);
  ASSERT_EQ(surface.draws.size(), 1u);
  EXPECT_EQ(surface.draws[0].picture, tip);
}

}  // namespace
