// The announcement banner on the recording surface at 1600 × 900 (board 1600 × 875, card 72 × 108,
// gap 12): its pictures and text, the death kiss frame, the card rows of each combination with each
// card in its slot (and no more cards than the row has slots), and its fading out when its time is over.
#include <gtest/gtest.h>

#include "client/banner_drawing.h"
#include "client/match_screen.h"
#include "gui/animated_value.h"
#include "gui/graphic.h"
#include "tests/client/drawing_fixture.h"

namespace {

class BannerDrawing : public DrawingTest {
 public:
  // The banner at (800, 400), intensity 200.7, grown to `scale`; slot k at intensity 100 + 10 k and
  // scale 1 + 0.25 k.
  void Show(std::u16string text, int64_t value, int64_t slot_value, float scale = 1) {
    Match& match = CurrentMatch();
    match.id = 7;
    AnnouncementBanner& banner = match.banner;
    banner.text = std::move(text);
    banner.value = value;
    banner.slot_value = slot_value;
    AnimateValue(banner.x, 800, 0, nullptr, 0);
    AnimateValue(banner.y, 400, 0, nullptr, 0);
    AnimateValue(banner.intensity, 200.7f, 0, nullptr, 0);
    AnimateValue(banner.scale, scale, 0, nullptr, 0);
    for (int k = 0; k < kBannerSlots; ++k) {
      AnimateValue(banner.slot_intensity[static_cast<size_t>(k)], 100.0f + 10.0f * static_cast<float>(k), 0, nullptr, 0);
      AnimateValue(banner.slot_scale[static_cast<size_t>(k)], 1.0f + 0.25f * static_cast<float>(k), 0, nullptr, 0);
    }
  }
  std::vector<int64_t> Cards(std::initializer_list<const CardDefinition*> definitions) {
    std::vector<int64_t> pictures;
    for (const CardDefinition* definition : definitions) pictures.push_back(definition->Image);
    return pictures;
  }
  // The card pictures drawn (anything but the banner's own pictures), in order.
  std::vector<PlacedPicture> CardsDrawn() {
    std::vector<PlacedPicture> cards;
    for (const PlacedPicture& placed : drawn.AllPictures())
      if (placed.graphic != kBannerPicture && placed.graphic != kBannerBackPicture &&
          placed.graphic != kThreeStackFrame)
        cards.push_back(placed);
    return cards;
  }
};

TEST_F(BannerDrawing, ACombinationShowsItsTextAboveAndItsCardsBelow) {
  Show(u"green kings", kComboGreenKings, 0);
  DrawBanner();
  // Picture 32: (W × 0.5, 12 + 64) at (bx, by − 0.13 H); picture 33: (W × 0.75, 162 + 128) at
  // (bx, by + 0.05 H); both at the banner's intensity cut to a whole number.
  const std::vector<PlacedPicture> top = drawn.Pictures(kBannerPicture);
  const std::vector<PlacedPicture> back = drawn.Pictures(kBannerBackPicture);
  ASSERT_EQ(top.size(), 1u);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_NEAR(top[0].x, 800, 0.01);
  EXPECT_NEAR(top[0].y, 286.25, 0.01);
  EXPECT_NEAR(top[0].width, 800, 0.01);
  EXPECT_NEAR(top[0].height, 76, 0.01);
  EXPECT_NEAR(back[0].y, 443.75, 0.01);
  EXPECT_NEAR(back[0].width, 1200, 0.01);
  EXPECT_NEAR(back[0].height, 290, 0.01);
  EXPECT_EQ(top[0].intensity, 200);
  EXPECT_EQ(back[0].intensity, 200);
  const std::vector<DrawnText> text = drawn.TextsReading(1, u"green kings");
  ASSERT_EQ(text.size(), 1u);
  EXPECT_NEAR(text[0].AnchorX(0.5f), 800, 0.01);
  EXPECT_NEAR(text[0].AnchorY(0.5f), 286.25, 0.01);
  EXPECT_NEAR(text[0].size, 0.6, 0.0001);
  EXPECT_EQ(text[0].kind, DrawKind::kIntensity) << "the glyphs' own colours";
  EXPECT_EQ(text[0].intensity, 200);
}

TEST_F(BannerDrawing, EachCombinationFillsItsOwnSlotsAndNoMore) {
  const CardDefinition& four = AddDefinition(u"4", 4, kTypeSoldier, kSetNone, 2);
  const CardDefinition& king4 = AddDefinition(u"4K", 4, kTypeKing, kSetGreenKings);
  const CardDefinition& king5 = AddDefinition(u"5K", 5, kTypeKing, kSetGreenKings);
  const CardDefinition& officer4 = AddDefinition(u"4O", 4, kTypeOfficer, kSetGoldenOfficers);
  const CardDefinition& king7 = AddDefinition(u"7K", 7, kTypeKing, kSetGreenKings);
  const CardDefinition& king8 = AddDefinition(u"8K", 8, kTypeKing, kSetGreenKings);  // a fourth green king
  std::vector<const CardDefinition*> officers = {&officer4}, heroes;
  for (int n = 0; n < 9; ++n) officers.push_back(&AddDefinition(u"O" + std::u16string(1, u'a' + n), 12, kTypeOfficer, kSetNone));
  for (int n = 0; n < 6; ++n) heroes.push_back(&AddDefinition(u"H" + std::u16string(1, u'a' + n), 1, kTypeHero, kSetNone));
  const CardDefinition& hidden = HiddenCard();
  (void)king8;

  // Card k of the row in slot s: at bx + offset × (1 + 0.25 s), by + 43.75; (72 + 24) × 1.5 × (1 + 0.25 s)
  // wide; at the slot's intensity 100 + 10 s.
  const struct {
    const char* what;
    int64_t value, slot_value;
    std::vector<int64_t> pictures;
    std::vector<int> slots;
    std::vector<float> x;
  } rows[] = {
      {"a set: three slots", kComboGreenKings, 0, Cards({&king4, &king5, &king7}), {0, 3, 6}, {650, 800, 1175}},
      {"five heroes", kComboFiveHeroes, 0, Cards({heroes[0], heroes[1], heroes[2], heroes[3], heroes[4]}),
       {0, 2, 4, 6, 8}, {600, 650, 800, 1050, 1400}},
      {"officer power", kComboOfficerPower, 0,
       Cards({officers[0], officers[1], officers[2], officers[3], officers[4], officers[5], officers[6], officers[7],
              officers[8]}),
       {0, 1, 2, 3, 4, 5, 6, 7, 8}, {600, 612.5f, 650, 712.5f, 800, 912.5f, 1050, 1212.5f, 1400}},
      {"4-card victory: every copy of the Number", kComboFourCardVictory, 4, Cards({&four, &four, &king4, &officer4}),
       {0, 1, 2, 3}, {687.5f, 753.125f, 856.25f, 996.875f}},
      // The deck: 0 the hidden card, 1 and 2 the 4s, 3 4K, 4 5K, 5 4O, ...; ids 3, 1 and 0.
      {"double chance: three ids", kBannerDoubleChanceCards, 3 | 1 << 8 | 0 << 16, Cards({&king4, &four, &hidden}),
       {0, 1, 2}, {675, 800, 987.5f}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Show(u"banner", row.value, row.slot_value);
    drawn.Clear();
    DrawBanner();
    const std::vector<PlacedPicture> cards = CardsDrawn();
    ASSERT_EQ(cards.size(), row.pictures.size());
    for (size_t n = 0; n < cards.size(); ++n) {
      const float scale = 1 + 0.25f * static_cast<float>(row.slots[n]);
      EXPECT_EQ(cards[n].graphic, row.pictures[n]) << n;
      EXPECT_NEAR(cards[n].x, row.x[n], 0.01) << n;
      EXPECT_NEAR(cards[n].y, 443.75, 0.01) << n;
      EXPECT_NEAR(cards[n].width, 144 * scale, 0.01) << n;
      EXPECT_NEAR(cards[n].height, 216 * scale, 0.01) << n;
      EXPECT_NEAR(cards[n].angle, 0, 0.001) << n;
      EXPECT_EQ(cards[n].intensity, 100 + 10 * row.slots[n]) << n;
    }
  }
}

TEST_F(BannerDrawing, APlainBannerAndTheTextHeightRoundedToEvenPixels) {
  // Scale 1.25: the text is 20 × 0.75 = 15 high, taken as 16; picture 32 is 1000 × (16 × 1.25 + 64).
  Show(u"smash", 0, 0, 1.25f);
  DrawBanner();
  const std::vector<PlacedPicture> top = drawn.Pictures(kBannerPicture);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_NEAR(top[0].x, 800, 0.01);
  EXPECT_NEAR(top[0].y, 400, 0.01);
  EXPECT_NEAR(top[0].width, 1000, 0.01);
  EXPECT_NEAR(top[0].height, 84, 0.01);
  EXPECT_TRUE(drawn.Pictures(kBannerBackPicture).empty());
  EXPECT_TRUE(CardsDrawn().empty());
  const std::vector<DrawnText> text = drawn.TextsReading(1, u"smash");
  ASSERT_EQ(text.size(), 1u);
  EXPECT_NEAR(text[0].AnchorY(0.5f), 400, 0.01);
  EXPECT_NEAR(text[0].size, 0.75, 0.0001);
}

TEST_F(BannerDrawing, TheDeathKissStandsOnAStackFrameGrownWithTheBanner) {
  Show(u"death kiss", 0, 0);
  DrawBanner();
  // ((132 + 24) / 0.75, (108 + 24) / 0.75) at (bx, by + 54), at the banner's intensity; white again after.
  const std::vector<PlacedPicture> frame = drawn.Pictures(kThreeStackFrame);
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_NEAR(frame[0].x, 800, 0.01);
  EXPECT_NEAR(frame[0].y, 454, 0.01);
  EXPECT_NEAR(frame[0].width, 208, 0.01);
  EXPECT_NEAR(frame[0].height, 176, 0.01);
  EXPECT_EQ(frame[0].intensity, 200);
  EXPECT_EQ(GetGraphic(kThreeStackFrame)->frames[0].colour, 0xFFFFFFFF);
}

TEST_F(BannerDrawing, FadesOutOnceItsTimeIsOver) {
  Show(u"smash", 0, 0);
  AnnouncementBanner& banner = CurrentMatch().banner;
  banner.end_time = clock.now + 1;
  DrawBanner();
  EXPECT_EQ(banner.end_time, clock.now + 1);
  EXPECT_EQ(GetAnimatedValue(banner.intensity)->to, 200.7f);
  clock.Advance(2);
  DrawBanner();
  EXPECT_EQ(banner.end_time, 0);
  EXPECT_EQ(GetAnimatedValue(banner.intensity)->to, 0.0f);
}

}  // namespace
