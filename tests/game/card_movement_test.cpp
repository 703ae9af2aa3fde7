// Card movement on the fake clock and the fake sound service: the five modes, the hand sort, the
// three layout regimes, and the banner and panel tweens. Board at 1600 × 900 (scale 1): table stack 1
// at (656, 378.5) spacing 30; hands at x 590 (y 792 local, 133 opponent) spacing 72; local soldiers at
// (1180, 702), capacity 9, row step 60.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/card_movement.h"
#include "gui/animated_value.h"
#include "tests/game/game_test_support.h"

namespace {

using game_test::GameTest;

// Fixture for the movement tests: two card definitions that differ only in Number, the board at
// 1600 × 900 with scale 1, and every game sound loaded so that each play reaches the fake sound
// service.
class Movement : public GameTest {
 protected:
  // Card instances keep the address of these definitions, so they must outlive every card the test
  // creates.
  CardDefinition soldier, other;

  void SetUp() override {
    GameTest::SetUp();
    soldier.Number = 3;
    other.Number = 8;
    BoardGeometry(1600, 900, 1.0f);
    game_test::LoadAllGameSounds(sound);
  }

  // Appends the new instance to the end of the pile, which the moves treat as its top: MoveCard
  // with no card takes the last card put there. Extra and played default to 0, which gives a plain
  // card.
  CardInstance* Put(CardPile& pile, const CardDefinition& d, int64_t id, int64_t extra = 0, int64_t played = 0) {
    CardInstance* card = AddCardInstance(CurrentMatch(), &d, id);
    card->extra = extra;
    card->played = played;
    pile.cards.push_back(card);
    return card;
  }

  // Lists the numbers of the recorded plays in order. It also checks that each play asked for
  // overlap, so every comparison of the list checks that flag too.
  std::vector<int64_t> PlayedSounds() const {
    std::vector<int64_t> numbers;
    for (const SoundCall& call : sound.CallsOf(SoundCallKind::kPlay)) {
      EXPECT_EQ(call.flags, kPlayOverlap);
      numbers.push_back(call.number);
    }
    return numbers;
  }

  // Dereferences the lookup without a check, so the value must already have an animation.
  static float Target(int64_t value) { return FindAnimatedValue(value)->to; }
};

// Lets table rows name piles. kEmptyStack is table_stacks[0]; kFullStack is table_stacks[1], which
// each row seeds with one card first.
enum PileName { kDraw, kHand0, kHand1, kEmptyStack, kFullStack, kSoldiers0 };

// Looks the pile up in the current match on every call, so a reference taken after
// ResetMatchRecord points into the fresh match. The return after the switch covers a value outside
// the enum.
CardPile& PileOf(PileName name) {
  Match& match = CurrentMatch();
  switch (name) {
    case kDraw: return match.draw_pile;
    case kHand0: return match.players[0].hand;
    case kHand1: return match.players[1].hand;
    case kEmptyStack: return match.table_stacks[0];
    case kFullStack: return match.table_stacks[1];
    case kSoldiers0: return match.players[0].soldiers;
  }
  return match.draw_pile;
}

// Each of the ten rows runs twice. The muted pass must change only the sounds; places, curves,
// flip and flags stay the same.
TEST_F(Movement, EveryModeTurnsFlagsAndSoundsTheCardItsOwnWay) {
  struct Row {
    const char* name;
    int64_t mode;
    PileName from, to;
    float place_x, place_y;  // where the layout puts the card
    EasingFunction curve;    // of x and y
    float side;
    EasingFunction flip_curve;  // nullptr: the flip is left as it was (face down)
    int64_t extra, played;   // afterwards (the card starts as an extra, played card, face down)
    std::vector<int64_t> sounds;
  };
  // Reading the rows: a draw to the opponent keeps the card face down (side 180, flip untouched),
  // and an extra draw to the opponent also clears extra. Dealing and capturing clear played. Only
  // turning up pairs the pull sound 1 with a put sound, 3 on an empty stack or 4 onto a card.
  const Row rows[] = {
      {"extra draw to the local hand", kMoveExtraDraw, kDraw, kHand0, 590, 792, EaseCosine, 180, nullptr, 1, 1, {1}},
      {"extra draw to the opponent", kMoveExtraDraw, kDraw, kHand1, 590, 133, EaseCosine, 180, nullptr, 0, 1, {1}},
      {"draw to the local hand", kMoveDraw, kDraw, kHand0, 590, 792, EaseCosine, 0, EaseSine, 1, 1, {1}},
      {"draw to the opponent (stays down)", kMoveDraw, kDraw, kHand1, 590, 133, EaseCosine, 180, nullptr, 1, 1, {1}},
      {"deal onto the table", kMoveCapture, kDraw, kEmptyStack, 656, 378.5f, EaseCosine, 0, EaseSine, 1, 0, {1}},
      {"capture", kMoveCapture, kFullStack, kSoldiers0, 1180, 702, EaseCosine, 0, EaseSine, 1, 0, {2}},
      {"turn up onto an empty stack", kMoveTurnUp, kDraw, kEmptyStack, 656, 378.5f, EaseLateSquare, 0, EaseEarlyLinear, 1, 1, {1, 3}},
      {"turn up onto a card", kMoveTurnUp, kDraw, kFullStack, 686, 546.5f, EaseLateSquare, 0, EaseEarlyLinear, 1, 1, {1, 4}},
      {"play onto an empty stack", kMovePlay, kHand0, kEmptyStack, 656, 378.5f, EaseSquare, 0, EaseSine, 1, 1, {3}},
      {"play onto a card", kMovePlay, kHand0, kFullStack, 686, 546.5f, EaseSquare, 0, EaseSine, 1, 1, {4}},
  };
  for (bool muted : {false, true}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (muted ? ", muted" : ""));
      // Each row starts from an emptied match record, and the geometry is applied again after the
      // reset.
      game_test::ResetMatchRecord();
      BoardGeometry(1600, 900, 1.0f);
      // At volume 0.5 each play carries the value 50, as checked below; at 0 no play is recorded
      // at all.
      game_test::TestSoundSettings().effect_volume = muted ? 0.0f : 0.5f;
      Match& match = CurrentMatch();
      // Card 40 fills the first place of stack 1, so a card moved there lands one spacing further,
      // at 656 + 30 = 686.
      Put(match.table_stacks[1], other, 40);  // the stack that already holds a card
      // Id 7, with extra and played both set, so each row shows which flags the mode clears.
      CardInstance* card = Put(PileOf(row.from), soldier, 7, 1, 1);
      Put(match.draw_pile, other, 41);          // a later card of the drawing order, not moved
      // An instant tween with no curve leaves the card face down. Its end then equals clock.now,
      // which rows without a flip curve expect to find unchanged.
      AnimateValue(card->flip, 180, 0, nullptr, 0);
      // Standing at its new place already, the card keeps the curve the move gives it.
      AnimateValue(card->x, row.place_x, 0, nullptr, 0);
      AnimateValue(card->y, row.place_y, 0, nullptr, 0);
      CardPile& target = PileOf(row.to);
      // Cleared here so that only the move's own sounds are compared.
      sound.calls.clear();

      EXPECT_EQ(MoveCard(card, PileOf(row.from), target, row.mode), card);
      EXPECT_EQ(target.cards.back(), card);
      EXPECT_EQ(std::count(PileOf(row.from).cards.begin(), PileOf(row.from).cards.end(), card), 0);
      // match.cards is the drawing order, and the moved card becomes its last entry.
      EXPECT_EQ(match.cards.back(), card);  // drawn over every other card from now on
      EXPECT_FLOAT_EQ(Target(card->x), row.place_x);
      EXPECT_FLOAT_EQ(Target(card->y), row.place_y);
      EXPECT_EQ(FindAnimatedValue(card->x)->easing, row.curve);
      EXPECT_EQ(FindAnimatedValue(card->y)->easing, row.curve);
      const AnimatedValue& flip = *FindAnimatedValue(card->flip);
      EXPECT_EQ(flip.to, row.side);
      EXPECT_EQ(flip.easing, row.flip_curve);
      // Every mode that turns the card flips it over 400 ticks.
      if (row.flip_curve)
        EXPECT_EQ(flip.end - flip.start, 400);
      else
        EXPECT_EQ(flip.end, clock.now);  // untouched since it was put face down
      EXPECT_EQ(card->extra, row.extra);
      EXPECT_EQ(card->played, row.played);
      EXPECT_EQ(PlayedSounds(), muted ? std::vector<int64_t>{} : row.sounds);
      for (const SoundCall& call : sound.CallsOf(SoundCallKind::kPlay)) EXPECT_EQ(call.value, 50);
    }
  }
}

// Turning up plays the pull sound 1 and then the put sound 3. Without sound 1 neither plays, while
// without sound 3 the pull still plays. The last two rows change the first two settings fields,
// and they give silence with every sound loaded.
TEST_F(Movement, TurningUpNeedsTheFirstSoundForTheSecond) {
  struct Row {
    const char* name;
    GameSoundSettings settings;
    std::vector<int64_t> unloaded;
    std::vector<int64_t> sounds;
  };
  const Row rows[] = {
      {"both", {1, 1, 1.0f, 0, 0}, {}, {1, 3}},
      {"no pull sound", {1, 1, 1.0f, 0, 0}, {1}, {}},
      {"no put sound", {1, 1, 1.0f, 0, 0}, {3}, {1}},
      {"sound switched off", {1, 0, 1.0f, 1, 1}, {}, {}},
      {"no sound output", {0, 1, 1.0f, 1, 1}, {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    game_test::ResetMatchRecord();
    BoardGeometry(1600, 900, 1.0f);
    game_test::LoadAllGameSounds(sound);
    // Sounds are unloaded after loading them all, so each row starts from the same full set.
    for (int64_t number : row.unloaded) sound.FreeSound(number);
    game_test::TestSoundSettings() = row.settings;
    Put(CurrentMatch().draw_pile, soldier, 1);
    sound.calls.clear();
    // With no card given, the draw pile's single card moves. The stack receives it whatever the
    // sound outcome.
    MoveCard(nullptr, CurrentMatch().draw_pile, CurrentMatch().table_stacks[0], kMoveTurnUp);
    EXPECT_EQ(PlayedSounds(), row.sounds);
    EXPECT_EQ(CurrentMatch().table_stacks[0].cards.size(), 1u);
  }
}

TEST_F(Movement, WithoutACardTheTopCardMovesAndAnEmptyPileGivesNone) {
  Match& match = CurrentMatch();
  Put(match.draw_pile, soldier, 1);
  CardInstance* top = Put(match.draw_pile, other, 2);
  EXPECT_EQ(MoveCard(nullptr, match.draw_pile, match.players[1].hand, kMoveDraw), top);
  EXPECT_EQ(match.draw_pile.cards.size(), 1u);

  // Stack 5 is never filled in this test, so it stands for an empty pile.
  CardPile& empty = match.table_stacks[5];
  sound.calls.clear();
  EXPECT_EQ(MoveCard(nullptr, empty, match.players[0].hand, kMoveDraw), nullptr);
  EXPECT_TRUE(sound.calls.empty());
  EXPECT_EQ(match.players[0].hand.cards.size(), 0u);
  // A mode outside the five moves nothing.
  EXPECT_EQ(MoveCard(nullptr, match.draw_pile, match.players[0].hand, 3), nullptr);
  EXPECT_EQ(match.draw_pile.cards.size(), 1u);
}

// Cards without extra are sorted by id: 3, 7, 12. The extras follow in the order they arrived, so
// e1 (id 2) stays ahead of e2 (id 1).
TEST_F(Movement, TheLocalHandSortsByIdWithExtraCardsLastInArrivalOrder) {
  Match& match = CurrentMatch();
  CardPile& hand = match.players[0].hand;
  CardInstance* c12 = Put(hand, soldier, 12);
  CardInstance* e1 = Put(hand, soldier, 2, 1);
  CardInstance* c3 = Put(hand, soldier, 3);
  CardInstance* e2 = Put(hand, soldier, 1, 1);
  CardInstance* c7 = Put(hand, soldier, 7);
  CardInstance* elsewhere = Put(match.table_stacks[0], soldier, 20);  // drawn last before the sort
  LayOutPile(hand);
  const std::vector<CardInstance*> sorted = {c3, c7, c12, e1, e2};
  EXPECT_EQ(hand.cards, sorted);
  // The drawing order follows the hand; other cards keep their places in it.
  EXPECT_EQ(match.cards, (std::vector<CardInstance*>{c3, c7, c12, e1, e2, elsewhere}));
  // Five cards fit at the full spacing: 590, 662, 734, 806, 878.
  for (size_t i = 0; i < sorted.size(); ++i) EXPECT_FLOAT_EQ(Target(sorted[i]->x), 590.0f + 72.0f * i);

  // The opponent's hand keeps its order.
  CardPile& theirs = match.players[1].hand;
  CardInstance* t9 = Put(theirs, soldier, 9);
  CardInstance* t4 = Put(theirs, soldier, 4);
  LayOutPile(theirs);
  EXPECT_EQ(theirs.cards, (std::vector<CardInstance*>{t9, t4}));
}

TEST_F(Movement, PilesSpreadInThreeRegimes) {
  Match& match = CurrentMatch();
  struct Place {
    float x, y;
  };
  // Also checks that every x tween runs for 400 ticks on the cosine curve. A failed ASSERT returns
  // only from this lambda.
  auto expect_places = [&](const CardPile& pile, const std::vector<Place>& places) {
    ASSERT_EQ(pile.cards.size(), places.size());
    for (size_t i = 0; i < places.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(Target(pile.cards[i]->x), places[i].x, 1e-3);
      EXPECT_NEAR(Target(pile.cards[i]->y), places[i].y, 1e-3);
      const AnimatedValue& x = *FindAnimatedValue(pile.cards[i]->x);
      EXPECT_EQ(x.easing, &EaseCosine);
      EXPECT_EQ(x.end - x.start, 400);
    }
  };
  {
    SCOPED_TRACE("they fit: 72 + 2 × 30 <= 132");
    CardPile& stack = match.table_stacks[0];
    Put(stack, soldier, 1);
    Put(stack, soldier, 2);
    // The played third card still takes the plain spacing because the stack fits.
    Put(stack, soldier, 3, 0, 1);
    LayOutPile(stack);
    expect_places(stack, {{656, 378.5f}, {686, 378.5f}, {716, 378.5f}});
  }
  {
    SCOPED_TRACE("squeezed: 8 unplayed cards over 504 - 72, a played one beyond");
    CardPile& hand = match.players[1].hand;
    // Nine cards at 72 apart would overrun 504. The eight unplayed ones share 432, so the step is
    // 432 / 7 ≈ 61.714.
    for (int64_t id = 1; id <= 8; ++id) Put(hand, soldier, id);
    Put(hand, soldier, 9, 0, 1);
    LayOutPile(hand);
    // x + 432 × i / 7, not rounded down; the played card at x + 432 + 1 × 72.
    std::vector<Place> places;
    for (int i = 0; i < 8; ++i) places.push_back({590.0f + 432.0f * static_cast<float>(i) / 7.0f, 133});
    places.push_back({1094, 133});
    expect_places(hand, places);
    EXPECT_NEAR(places[1].x, 651.714f, 1e-3);
  }
  {
    SCOPED_TRACE("rows: ten soldiers, nine a row");
    CardPile& soldiers = match.players[0].soldiers;
    for (int64_t id = 1; id <= 10; ++id) Put(soldiers, soldier, id);
    LayOutPile(soldiers);
    std::vector<Place> places;
    // Nine across at steps of 45. The tenth starts a second row one row step (60) lower, at 702 +
    // 60 = 762.
    for (int i = 0; i < 9; ++i) places.push_back({1180.0f + 45.0f * static_cast<float>(i), 702});
    places.push_back({1180, 762});
    expect_places(soldiers, places);
  }
  {
    SCOPED_TRACE("an eleventh hand card lands on the first card's place");
    CardPile& hand = match.players[0].hand;
    for (int64_t id = 1; id <= 11; ++id) Put(hand, soldier, id);
    LayOutPile(hand);
    // Ten cards share 432 at steps of 432 / 9 = 48. The eleventh wraps back to 590, 792.
    EXPECT_FLOAT_EQ(Target(hand.cards[10]->x), 590);
    EXPECT_FLOAT_EQ(Target(hand.cards[10]->y), 792);
    EXPECT_FLOAT_EQ(Target(hand.cards[1]->x), 590.0f + 432.0f / 9.0f);
  }
}

TEST_F(Movement, TheDrawPileKeepsItsPlacesAndAnUnchangedTargetKeepsItsAnimation) {
  Match& match = CurrentMatch();
  CardInstance* card = Put(match.draw_pile, soldier, 1);
  // The draw pile is laid out without touching this target of 811.
  AnimateValue(card->x, 811, 0, nullptr, 0);
  LayOutPile(match.draw_pile);
  EXPECT_EQ(Target(card->x), 811);

  CardPile& stack = match.table_stacks[0];
  CardInstance* first = Put(stack, soldier, 2);
  LayOutPile(stack);
  int64_t started = FindAnimatedValue(first->x)->start;
  // Halfway through the first card's tween another card arrives. The first card's target (656)
  // stays the same, so its tween keeps its start.
  clock.Advance(200);
  Put(stack, soldier, 3);
  LayOutPile(stack);
  EXPECT_EQ(FindAnimatedValue(first->x)->start, started);
}

TEST_F(Movement, TheBannerFadesOutAndThePanelSlidesAway) {
  AnnouncementBanner& banner = CurrentMatch().banner;
  AnimateValue(banner.intensity, 255, 0, nullptr, 0);
  for (int64_t value : banner.slot_intensity) AnimateValue(value, 255, 0, nullptr, 0);
  // An end time already passed is what makes ResetSlotTweens fade the banner. The end time is
  // cleared to 0 afterwards.
  banner.end_time = clock.now - 1;
  ResetSlotTweens();
  EXPECT_EQ(banner.end_time, 0);
  // Every slot fades to 0 over 200 ticks, and the banner intensity fades to 0 on its late-square
  // curve.
  for (int64_t value : banner.slot_intensity) {
    const AnimatedValue& v = *FindAnimatedValue(value);
    EXPECT_EQ(v.to, 0);
    EXPECT_EQ(v.end - v.start, 200);
    EXPECT_EQ(v.easing, &EaseSine);  // curves unchanged
  }
  EXPECT_EQ(FindAnimatedValue(banner.intensity)->to, 0);
  EXPECT_EQ(FindAnimatedValue(banner.intensity)->easing, &EaseLateSquare);
  EXPECT_EQ(FindAnimatedValue(banner.scale)->to, 3.0f);  // the scale is left alone

  // The tween must exist before HidePanelTween can retarget it. It slides to -200 over 500 ticks
  // and keeps EaseSquare.
  CreateAnimatedValue(kHintSlideValue, EaseSquare, 145);
  HidePanelTween();
  const AnimatedValue& panel = *FindAnimatedValue(kHintSlideValue);
  EXPECT_EQ(panel.to, -200);
  EXPECT_EQ(panel.end - panel.start, 500);
  EXPECT_EQ(panel.easing, &EaseSquare);
  // Freed here because the fixture does not create this value.
  FreeAnimatedValue(kHintSlideValue);
}

}  // namespace
