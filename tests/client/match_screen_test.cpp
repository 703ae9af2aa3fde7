// The match screen on the recording surface at 1600 × 900 (s = 1: card 72 × 108, gap 12; the local
// player's heroes at (60, 702), kings at (288, 822), soldiers at (1180, 702), hand at (590, 792),
// badge row at (554, 684); the opponent's heroes at (60, 103), kings at (288, 223)): panels by player
// kind, the turn's light and countdown, pile frames and labels, badge colours, score boxes, the hand
// card lifted under the mouse, and the three-card stack marks between the unplayed and played cards.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/match_screen.h"
#include "gui/animated_value.h"
#include "gui/graphic.h"
#include "gui/input_state.h"
#include "tests/client/drawing_fixture.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kGrey = 0x808080, kExperience = 0xFFC040, kCoins = 0x00E0FF;

class MatchScreen : public DrawingTest {
 public:
  void SetUp() override {
    DrawingTest::SetUp();
    CurrentMatch().id = 7;
  }
  // The one text of typeface 0 reading `text` whose anchor, for the alignment, is (x, y).
  void ExpectText(std::u16string_view text, float h, float v, float x, float y, uint32_t colour, float size,
                  int intensity = 255) {
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    std::vector<DrawnText> found;
    for (const DrawnText& drawn_text : drawn.TextsReading(0, text))
      if (std::abs(drawn_text.AnchorX(h) - x) < 0.02f && std::abs(drawn_text.AnchorY(v) - y) < 0.02f)
        found.push_back(drawn_text);
    ASSERT_EQ(found.size(), 1u) << "anchored at " << x << ", " << y;
    EXPECT_EQ(found[0].colour, colour);
    EXPECT_NEAR(found[0].size, size, 0.0005);
    EXPECT_EQ(found[0].intensity, intensity);
  }
  // The pictures of a graphic placed at (x, y).
  std::vector<PlacedPicture> At(int64_t graphic, float x, float y) {
    std::vector<PlacedPicture> found;
    for (const PlacedPicture& placed : drawn.Pictures(graphic))
      if (std::abs(placed.x - x) < 0.01f && std::abs(placed.y - y) < 0.01f) found.push_back(placed);
    return found;
  }
};

TEST_F(MatchScreen, PanelsShowWhatThePlayerKindHas) {
  Match& match = CurrentMatch();
  match.players[0].kind = kPlayerHuman;
  OwnProfile() = PlayerProfile{1, u"Ada", 1234, 5000, 0, 0};
  match.players[1].kind = kPlayerComputer;
  OpponentProfile() = PlayerProfile{0, u"Bot", 0, 300, 0, 0};
  DrawPlayerPanels();

  // Frames (heroes width + 8) × (card height + 8) at (heroes x − 36 − 4, kings y − 54 − 4), twice for a
  // seated player.
  for (float y : {764.0f, 165.0f}) {
    const std::vector<PlacedPicture> frames = At(kPileFrame, 20, y);
    ASSERT_EQ(frames.size(), 2u) << y;
    EXPECT_NEAR(frames[0].width, 224, 0.01);
    EXPECT_NEAR(frames[0].height, 116, 0.01);
  }
  // Texts at px = 29 (right ones at rx = 235), py = kings y − 54, with font scale 1.1.
  ExpectText(u"Ada", 0, 0.5f, 29, 768 + 16.2f, kWhite, 0.66f);
  ExpectText(u"(level 4)", 0, 0.5f, 29, 768 + 37.8f, kGrey, 0.495f);
  ExpectText(u"experience", 0, 0.5f, 29, 768 + 70.2f, kExperience, 0.495f);
  ExpectText(u"coins", 0, 0.5f, 29, 768 + 91.8f, kCoins, 0.495f);
  ExpectText(u"1\u00A0234", 1, 0.5f, 235, 768 + 70.2f, kExperience, 0.495f);
  ExpectText(u"5\u00A0000", 1, 0.5f, 235, 768 + 91.8f, kCoins, 0.495f);
  ExpectText(u"Bot", 0, 0.5f, 29, 169 + 16.2f, kWhite, 0.66f);
  ExpectText(u"(artificial intelligence)", 0, 0.5f, 29, 169 + 37.8f, kGrey, 0.495f);
  ExpectText(u"coins", 0, 0.5f, 29, 169 + 91.8f, kCoins, 0.495f);
  ExpectText(u"300", 1, 0.5f, 235, 169 + 91.8f, kCoins, 0.495f);
  EXPECT_TRUE(drawn.TextsReading(0, u"experience").size() == 1) << "the computer shows no experience";

  // A computer without coins shows no coins; an empty seat only its frame, once.
  OpponentProfile().coins = 0;
  match.players[0].kind = kPlayerNotSet;
  drawn.Clear();
  DrawPlayerPanels();
  EXPECT_EQ(At(kPileFrame, 20, 764).size(), 1u);
  EXPECT_TRUE(drawn.TextsReading(0, u"Ada").empty());
  EXPECT_TRUE(drawn.TextsReading(0, u"coins").empty());
  EXPECT_TRUE(drawn.TextsReading(0, u"0").empty());
}

TEST_F(MatchScreen, InTheTutorialThePanelsAreTheLocalPlayerAndAComputer) {
  Match& match = CurrentMatch();
  match.id = -1;
  // What an earlier online match left: two humans and the old opponent's profile.
  match.players[0].kind = kPlayerComputer;
  match.players[1].kind = kPlayerHuman;
  OwnProfile() = PlayerProfile{1, u"Ada", 0, 10, 0, 0};
  OpponentProfile() = PlayerProfile{9, u"Old opponent", 900, 50, 0, 0};
  DrawPlayerPanels();
  ExpectText(u"Ada", 0, 0.5f, 29, 768 + 16.2f, kWhite, 0.66f);
  ExpectText(u"(level 1)", 0, 0.5f, 29, 768 + 37.8f, kGrey, 0.495f);
  ExpectText(u"(artificial intelligence)", 0, 0.5f, 29, 169 + 37.8f, kGrey, 0.495f);
  EXPECT_TRUE(drawn.TextsReading(0, u"Old opponent").empty());
  EXPECT_EQ(drawn.TextsReading(0, u"coins").size(), 1u) << "the computer opponent has no coins";
}

TEST_F(MatchScreen, TheTurnLightsThePanelAndCountsTheSecondsDown) {
  Match& match = CurrentMatch();
  match.players[0].kind = kPlayerHuman;
  match.current_player = 0;
  match.state = MatchState::WaitForHandCard;
  const struct {
    int64_t left_ms;
    int light;          // trunc(−sin(2π t) × 63 + 192)
    const char16_t* seconds;
    int intensity;      // round(255 f), f = frac(t)^5
    float size;         // 0.3 f + 0.5
  } cases[] = {
      {2750, 255, u"2", 61, 0.5711914f},   // f = 0.75^5 = 0.2373047
      {2250, 129, u"2", 0, 0.5002930f},    // f = 0.25^5
      {2625, 236, u"2", 24, 0.5286102f},   // 236.55 cut to 236; f = 0.625^5 = 0.0953674
      {-500, 192, nullptr, 0, 0},          // past the deadline: no number
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left_ms);
    match.turn_deadline = clock.now + c.left_ms;
    drawn.Clear();
    DrawPlayerPanels();
    // (heroes width + 12) × (card height + 12) at (heroes x − 36 − 6, py − 6).
    const std::vector<PlacedPicture> light = drawn.Pictures(kTurnFrame);
    ASSERT_EQ(light.size(), 1u);
    EXPECT_NEAR(light[0].x, 18, 0.01);
    EXPECT_NEAR(light[0].y, 762, 0.01);
    EXPECT_NEAR(light[0].width, 228, 0.01);
    EXPECT_NEAR(light[0].height, 120, 0.01);
    EXPECT_EQ(light[0].kind, DrawKind::kIntensity);
    EXPECT_EQ(light[0].intensity, c.light);
    if (c.seconds) {
      ExpectText(c.seconds, 1, 0.5f, 235, 783, kCoins, c.size, c.intensity);
    } else {
      for (const DrawnText& text : drawn.Texts(0))
        EXPECT_FALSE(std::abs(text.AnchorX(1) - 235) < 0.02f && std::abs(text.AnchorY(0.5f) - 783) < 0.02f)
            << "no seconds";
    }
  }
  // The other player's turn, or another state: no light on this panel.
  match.state = MatchState::None;
  drawn.Clear();
  DrawPlayerPanels();
  EXPECT_TRUE(drawn.Pictures(kTurnFrame).empty());
}

TEST_F(MatchScreen, PileFramesAndLabels) {
  DrawPlayerPanels();
  const struct {
    const char16_t* label;
    float frame_x, frame_y, width, height, label_x, label_y;
  } piles[] = {
      // (x − 40, y − 58), (width + 8) × (108 + 8); label's right bottom at (x − 36 + width, y + 54).
      {u"heroes ", 20, 644, 224, 116, 240, 756},
      {u"officers ", 248, 644, 224, 116, 468, 756},
      {u"kings ", 248, 764, 224, 116, 468, 876},
      // Soldiers and hand: (width + 8) × (height + 8); label at (x − 36 + width, y + height − 54).
      {u"soldiers ", 1140, 644, 440, 236, 1576, 876},
      {u"hand ", 550, 734, 512, 116, 1058, 846},
  };
  for (const auto& pile : piles) {
    SCOPED_TRACE(std::string(pile.label, pile.label + std::char_traits<char16_t>::length(pile.label)));
    const std::vector<PlacedPicture> frames = At(kPileFrame, pile.frame_x, pile.frame_y);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_NEAR(frames[0].width, pile.width, 0.01);
    EXPECT_NEAR(frames[0].height, pile.height, 0.01);
    ExpectText(pile.label, 1, 1, pile.label_x, pile.label_y, kWhite, 0.825f, 48);
  }
}

TEST_F(MatchScreen, BadgesAreFaintFullPulsingOrDim) {
  Match& match = CurrentMatch();
  clock.now = 157237;  // 1572.37 radians lies 0.003 past a quarter turn: the pulse is at its top
  match.lost_sets = kComboRedKings;
  match.players[1].combo_flags = kComboGreenKings | kComboFiveHeroes;
  match.players[0].combo_flags = kComboBlueKings;
  match.players[0].almost_flags = kComboGoldenOfficers | kComboFiveHeroes;
  DrawPlayerPanels();
  const struct {
    int k;
    DrawKind kind;
    int intensity;
  } badges[] = {
      {0, DrawKind::kColour, 0x20},      // nobody can complete it
      {1, DrawKind::kColour, 0x20},      // the opponent has it
      {2, DrawKind::kIntensity, 255},    // complete
      {3, DrawKind::kIntensity, 245},    // almost: round(sin(1572.37) × 85 + 160)
      {4, DrawKind::kIntensity, 0x40},   // nothing yet
      {5, DrawKind::kColour, 0x20},      // the opponent's, whatever this player almost has
  };
  for (const auto& badge : badges) {
    SCOPED_TRACE(badge.k);
    const float x = 554 + 50.0f * static_cast<float>(badge.k);
    const std::vector<PlacedPicture> pictures = At(kFirstSetBadge + badge.k, x, 684);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_NEAR(pictures[0].width, 32, 0.01);
    EXPECT_EQ(pictures[0].kind, badge.kind);
    EXPECT_EQ(pictures[0].intensity, badge.intensity);
    if (badge.kind == DrawKind::kColour) {
      EXPECT_EQ(pictures[0].colour, 0u);
    }
    const std::vector<PlacedPicture> back = At(kBadgeBackground, x, 684);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_NEAR(back[0].width, 59, 0.01);
  }
}

TEST_F(MatchScreen, ScoreBoxesShowPointsToSevenOrEarnedAndTheMultiplier) {
  const struct {
    int64_t points, multiplier;
    const char16_t* points_text;
    uint32_t points_colour;
    const char16_t* multiplier_text;
    uint32_t multiplier_colour;
  } cases[] = {
      {5, 1, u"5/7", 0xE0E0E0, nullptr, 0},
      {8, 2, u"+ 8", 0x40C0FF, u"× 2", 0x40C0FF},
      {5, 4, u"5/7", 0xE0E0E0, u"× 4", 0xE0E0E0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points * 10 + c.multiplier);
    MatchPlayer& me = CurrentMatch().players[0];
    me.points = c.points;
    me.multiplier = c.multiplier;
    drawn.Clear();
    DrawPlayerPanels();
    // (55 + 24) × (35 + 24) at (ax + 410, ay) and (65 + 24) × (35 + 24) at (ax + 485, ay).
    const std::vector<PlacedPicture> points_box = At(kBadgeBackground, 964, 684);
    const std::vector<PlacedPicture> multiplier_box = At(kBadgeBackground, 1039, 684);
    ASSERT_EQ(points_box.size(), 1u);
    ASSERT_EQ(multiplier_box.size(), 1u);
    EXPECT_NEAR(points_box[0].width, 79, 0.01);
    EXPECT_NEAR(multiplier_box[0].width, 89, 0.01);
    EXPECT_NEAR(multiplier_box[0].height, 59, 0.01);
    ExpectText(c.points_text, 0.5f, 0.5f, 964, 684, c.points_colour, 0.6f);
    if (c.multiplier_text) {
      ExpectText(c.multiplier_text, 0.5f, 0.5f, 1039, 684, c.multiplier_colour, 0.6f);
    } else {
      EXPECT_TRUE(drawn.TextsReading(0, u"× 1").empty());
    }
  }
}

class LiftedCards : public MatchScreen {
 public:
  CardDefinition* definition = nullptr;
  std::vector<CardInstance*> hand;

  void SetUp() override {
    MatchScreen::SetUp();
    definition = &AddDefinition(u"5", 5, kTypeSoldier, kSetNone);
    CardPile& pile = CurrentMatch().players[0].hand;
    for (float x : {600.0f, 640.0f, 744.0f}) hand.push_back(Put(pile, *definition, x, 792));
    Match& match = CurrentMatch();
    match.current_player = 0;
    match.state = MatchState::WaitForHandCard;
  }
  void MouseAt(int64_t x, int64_t y) {
    CurrentInput().CursorX = x;
    CurrentInput().CursorY = y;
  }
  float LiftTarget(const CardInstance* card) { return GetAnimatedValue(card->lift)->to; }
};

TEST_F(LiftedCards, TheLastCardUnderTheMouseRisesAndSinksWhenLeft) {
  // Rectangles x ± 36, y ± 54, strict: 564 .. 636, 604 .. 676, 708 .. 780; 738 .. 846 high.
  const struct {
    int64_t x, y;
    int lifted;  // index into the hand, -1 none
  } places[] = {
      {620, 792, 1},   // over the first two: the later one in the hand
      {580, 792, 0},
      {676, 792, -1},  // on the second's right edge
      {708, 792, -1},  // on the third's left edge
      {690, 792, -1},  // between the cards
      {720, 845, 2},
      {720, 846, -1},  // on the bottom edge
  };
  for (const auto& place : places) {
    SCOPED_TRACE(place.x * 1000 + place.y);
    MouseAt(place.x, place.y);
    LiftHandCard();
    EXPECT_EQ(LiftedCard, place.lifted < 0 ? nullptr : hand[static_cast<size_t>(place.lifted)]);
  }
  // Onto the first card: it rises 20 pixels in 0.2 s; onto the third: the first sinks, the third rises.
  MouseAt(580, 792);
  LiftHandCard();
  EXPECT_EQ(LiftTarget(hand[0]), -20);
  clock.Advance(200);
  EXPECT_EQ(AnimatedValueNow(hand[0]->lift), -20);
  MouseAt(720, 792);
  LiftHandCard();
  EXPECT_EQ(LiftTarget(hand[0]), 0);
  EXPECT_EQ(LiftTarget(hand[2]), -20);
  EXPECT_EQ(GetAnimatedValue(hand[2]->lift)->end - GetAnimatedValue(hand[2]->lift)->start, 200);
  EXPECT_EQ(PreviousLiftedCard, hand[0]);
}

TEST_F(LiftedCards, WhenTheTurnEndsEveryLiftedCardSinksAndStaysChosen) {
  CardInstance* staying = hand[1];
  staying->stays = 1;
  MouseAt(620, 792);
  LiftHandCard();
  EXPECT_EQ(LiftedCard, hand[0]) << "a staying card is never lifted";
  // A quick move from one card to another, then the turn ends in the very next frame.
  MouseAt(720, 792);
  LiftHandCard();
  ASSERT_EQ(LiftedCard, hand[2]);
  CurrentMatch().state = MatchState::None;
  LiftHandCard();
  EXPECT_EQ(LiftTarget(hand[0]), 0);
  EXPECT_EQ(LiftTarget(hand[2]), 0) << "the card lifted last sinks too";
  EXPECT_EQ(LiftedCard, hand[2]) << "still chosen for the buttons that play it";
  // The opponent's turn lifts nothing.
  CurrentMatch().state = MatchState::WaitForHandCard;
  CurrentMatch().current_player = 1;
  MouseAt(580, 792);
  LiftHandCard();
  EXPECT_EQ(LiftTarget(hand[0]), 0);
}

TEST_F(MatchScreen, ThreeCardStacksAreMarkedBetweenTheUnplayedAndThePlayedCards) {
  clock.now = 100250;  // 200.5 π: the glow at its brightest
  const CardDefinition& seven = AddDefinition(u"7", 7, kTypeSoldier, kSetNone);
  const CardDefinition& joker = AddDefinition(u"xx", 0, kTypeSoldier, kSetNone);
  Match& match = CurrentMatch();
  auto stack = [&](size_t k) -> CardPile& { return match.table_stacks[k]; };
  // Stack 0 (656, 378.5): three table cards and a joker: marked. Stack 1: two and a played one: not.
  // Stack 2 (944, 378.5): three table cards, a staying one, and a played card on top: marked.
  for (int i = 0; i < 3; ++i) Put(stack(0), seven, 656, 378.5f);
  Put(stack(0), joker, 656, 378.5f);
  Put(stack(1), seven, 656, 546.5f);
  Put(stack(1), seven, 656, 546.5f);
  Put(stack(1), seven, 656, 546.5f, 1);
  for (int i = 0; i < 4; ++i) Put(stack(2), seven, 944, 378.5f);
  stack(2).cards.back()->stays = 1;
  Put(stack(2), seven, 944, 378.5f, 1);
  DrawMatchCards();

  // (132 + 24) × (108 + 24) at (stack x − 36 + 66, stack y).
  for (float x : {686.0f, 974.0f}) {
    const std::vector<PlacedPicture> frame = At(kThreeStackFrame, x, 378.5f);
    const std::vector<PlacedPicture> glow = At(kThreeStackGlow, x, 378.5f);
    ASSERT_EQ(frame.size(), 1u) << x;
    ASSERT_EQ(glow.size(), 1u) << x;
    EXPECT_NEAR(frame[0].width, 156, 0.01);
    EXPECT_NEAR(frame[0].height, 132, 0.01);
    EXPECT_EQ(glow[0].kind, DrawKind::kIntensity);
    EXPECT_EQ(glow[0].intensity, 255);
  }
  EXPECT_TRUE(At(kThreeStackFrame, 686, 546.5f).empty());

  // Every unplayed card comes before the first mark, every played card after the last.
  const std::vector<PlacedPicture> all = drawn.AllPictures();
  size_t first_mark = all.size(), last_mark = 0;
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].graphic == kThreeStackFrame || all[i].graphic == kThreeStackGlow) {
      first_mark = std::min(first_mark, i);
      last_mark = std::max(last_mark, i);
    }
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].graphic == kThreeStackFrame || all[i].graphic == kThreeStackGlow) continue;
    if (all[i].graphic != seven.Image && all[i].graphic != joker.Image) continue;
    const bool played_place = i > last_mark;
    EXPECT_TRUE(played_place || i < first_mark) << i;
  }
  EXPECT_EQ(all.size(), 12u + 4u) << "twelve cards, four marks";
}

}  // namespace
