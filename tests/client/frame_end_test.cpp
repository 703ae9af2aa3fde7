// The frame on the built interface (the shipped design, headless): the waiting spinners on the
// progress and decision windows, the countdowns on the question windows' buttons, the sliding
// windows' positions in every frame, and frames of the tutorial played through the control reactions
// with the shipped cards: panels, labels, badges, the lifted hand card, the banner's card row and the
// pile counters.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "client/client_session.h"
#include "client/client_steps.h"
#include "client/control_reactions.h"
#include "client/frame_drawing.h"
#include "client/hint_labels.h"
#include "client/interface_access.h"
#include "client/match_screen.h"
#include "client/offline_game.h"
#include "client/user_interface.h"
#include "client/window_updates.h"
#include "game/cards.h"
#include "game/game_interface.h"
#include "game/interface_numbers.h"
#include "game/match.h"
#include "game/match_result.h"
#include "game/music.h"
#include "game/scoring.h"
#include "gui/animated_value.h"
#include "gui/control.h"
#include "gui/control_variables.h"
#include "gui/graphic.h"
#include "gui/input_state.h"
#include "platform/core/paths.h"
#include "support/localisation.h"
#include "support/tasks.h"
#include "tests/client/drawing_fixture.h"
#include "tests/client/reaction_fixture.h"

namespace {

class FrameEnd : public BuiltInterface {
 public:
  DrawingRecorder drawn{surface};
  void SetUp() override {
    BuiltInterface::SetUp();
    drawn.MakeGraphic(kSpinnerPicture, 24, 16);
  }
};

TEST_F(FrameEnd, SpinnersTurnAtTheTopLeftOfTheWaitingWindows) {
  // Window 127 as built: 600 × 120 around (800, 462); window 61: 400 × 70 around (800, 134).
  ASSERT_EQ(Var(kProgressWindow, u"X") + " " + Var(kProgressWindow, u"Y"), "800 462");
  ASSERT_EQ(Var(kProgressWindow, u"Width") + " " + Var(kProgressWindow, u"Height"), "600 120");
  ASSERT_EQ(Var(kDecisionWaitWindow, u"Y") + " " + Var(kDecisionWaitWindow, u"Height"), "134 70");
  clock.now = 101234;  // 1012 steps of 45°: 45540° = 126 turns and 180°
  Graphic* reference = CreateGraphic(-1);
  SetGraphicRotation(reference->number, 180, -20, -40);

  DrawSpinners();
  EXPECT_TRUE(drawn.Pictures(kSpinnerPicture).empty()) << "no waiting window shown";

  Show(kProgressWindow);
  SetText(kProgressButton, u"Text", Tr(u"ok"));
  DrawSpinners();
  EXPECT_TRUE(drawn.Pictures(kSpinnerPicture).empty()) << "a progress window that only reports";

  SetText(kProgressButton, u"Text", Tr(u"cancel"));
  DrawSpinners();
  const Graphic* spinner = GetGraphic(kSpinnerPicture);
  ASSERT_EQ(drawn.Pictures(kSpinnerPicture).size(), 1u);
  // (X − Width / 2 + 20, Y − Height / 2 − 2); 36 wide, 24 high.
  EXPECT_EQ(spinner->x, 520);
  EXPECT_EQ(spinner->y, 400);
  EXPECT_EQ(spinner->width, 36);
  EXPECT_EQ(spinner->height, 24);
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      EXPECT_NEAR(spinner->rotation.m[row][column], reference->rotation.m[row][column], 1e-5) << row << column;

  Hide(kProgressWindow);
  Show(kDecisionWaitWindow);
  drawn.Clear();
  DrawSpinners();
  ASSERT_EQ(drawn.Pictures(kSpinnerPicture).size(), 1u);
  EXPECT_EQ(spinner->x, 620);
  EXPECT_EQ(spinner->y, 97);
}

TEST_F(FrameEnd, CountdownsShowTheWholeSecondsLeftThenTheCaptionAlone) {
  // A caption with an apostrophe is shown as written.
  const std::string folder = ::testing::TempDir() + "quorvel_countdown_" + std::to_string(getpid());
  std::filesystem::create_directories(folder + "/Resources/Languages");
  std::ofstream(folder + "/Resources/Languages/Test.xml")
      << "<Language Name=\"Test\"><Translate Name=\"hold\">Don't smash</Translate>"
         "<Translate Name=\"pick\">Pick</Translate><Translate Name=\"no\">No</Translate>"
         "<Translate Name=\"hide\">Hide</Translate><Translate Name=\"instant victory\">Win</Translate></Language>";
  SetProgramFolder(folder);
  std::vector<LanguageEntry> listed;
  LoadLanguages(u"Test.xml", u"", listed);

  const struct {
    int64_t window, button;
    std::string caption;
  } questions[] = {
      {kAttackWindow, kInstantVictoryButton, "Win"},
      {kNinthOfficerWindow, kNinthOfficerNoButton, "No"},
      {kCardChoiceWindow, kCardChoiceSecondButton, "Pick"},
      {kSmashWindow, 36, "Don't smash"},
      {kDoubleChanceWindow, 68, "Hide"},
  };
  const struct {
    int64_t left_ms;
    std::string ending;
  } times[] = {{2500, " (2)"}, {1000, " (1)"}, {999, " (0)"}, {0, " (0)"}, {-1, ""}, {-1000, ""}, {-1001, ""}};
  for (const auto& question : questions) {
    SCOPED_TRACE(question.caption);
    SetText(question.button, u"Text", u"untouched");
    SetControlValue(question.button, clock.now + 5000);
    UpdateCountdowns();
    EXPECT_EQ(Var(question.button, u"Text"), "untouched") << "a hidden window's button";
    Show(question.window);
    for (const auto& time : times) {
      SetControlValue(question.button, clock.now + time.left_ms);
      UpdateCountdowns();
      EXPECT_EQ(Var(question.button, u"Text"), question.caption + time.ending) << time.left_ms;
    }
    Hide(question.window);
  }
  std::filesystem::remove_all(folder);
}

TEST_F(FrameEnd, SlidingWindowsFollowTheirValuesAlsoWithoutAMatch) {
  AnimateValue(kMissionSlideValue, 1234.4f, 0, nullptr, 0);
  AnimateValue(kHintSlideValue, -200.5f, 0, nullptr, 0);
  AnimateValue(kJoinRequestSlideValue, 37.5f, 0, nullptr, 0);
  ASSERT_EQ(CurrentMatch().id, 0);
  DrawFrame();
  EXPECT_EQ(Var(kMissionWindow, u"X"), "1234");
  EXPECT_EQ(Var(74, u"X"), "-200");
  EXPECT_EQ(Var(kJoinRequestWindow, u"Y"), "38");
}

// ---- The tutorial, frame by frame --------------------------------------------------------------

class TutorialFrames : public FrameEnd {
 public:
  void SetUp() override {
    FrameEnd::SetUp();
    LoadCardTables(std::string(QV_SOURCE_DIR) + "/Resources");
    InstallClientGameInterface();
    drawn.MakeNumberedPictures();
    drawn.MakeTypefaces();
    for (const auto& definition : GetCardTables().definitions) drawn.Track(definition->Image);
  }
  void TearDown() override {
    SetGameInterface(GameInterface{});
    SetResultShownProcedure(nullptr);
    BuiltInterface::TearDown();
    ClearCardTables();
  }
  // Frames of the fake clock, as the main loop runs them, until nothing is pending.
  void RunUntilIdle() {
    for (int i = 0; i < 4000 && (CountTasks(-1) != 0 || ComputerToMove()); ++i) Step(50);
    Step(50);
  }
  bool ComputerToMove() {
    const Match& match = CurrentMatch();
    return match.state == MatchState::WaitForHandCard && match.current_player == 1;
  }
  void Step(int64_t ms) {
    clock.Advance(ms);
    RunDueTasks();
    RunTutorialFrameStep();
  }
  CardInstance* Card(int64_t id) {
    for (CardInstance* card : CurrentMatch().cards)
      if (card->card_id == id) return card;
    return nullptr;
  }
  // The mouse over a card, as the input pass leaves it.
  void MouseOver(const CardInstance& card) {
    CurrentInput().CursorX = static_cast<int64_t>(AnimatedValueNow(card.x));
    CurrentInput().CursorY = static_cast<int64_t>(AnimatedValueNow(card.y));
  }
  // The card stays chosen, as for the smash window's buttons that play it.
  void Release(int64_t id) {
    LiftedCard = Card(id);
    HandCardRelease();
  }
  void Frame() {
    drawn.Clear();
    DrawFrame();
  }
  std::vector<PlacedPicture> PicturesAt(int64_t graphic, float x, float y) {
    std::vector<PlacedPicture> found;
    for (const PlacedPicture& placed : drawn.Pictures(graphic))
      if (std::abs(placed.x - x) < 0.01f && std::abs(placed.y - y) < 0.01f) found.push_back(placed);
    return found;
  }
};

TEST_F(TutorialFrames, PanelsLabelsBadgesLiftedCardBannerRowAndCounters) {
  HandleControlEvent(87, u"Click");
  RunUntilIdle();
  HandleControlEvent(165, u"Click");
  HandleControlEvent(165, u"Click");
  RunUntilIdle();
  Release(16);
  RunUntilIdle();
  HandleControlEvent(165, u"Click");
  RunUntilIdle();
  Release(27);
  RunUntilIdle();
  ASSERT_EQ(Session().TutorialStep, 7);

  // Step 7: the local panel with the local player's level, the computer's panel, the step's labels,
  // and no main menu decoration behind the match.
  Frame();
  EXPECT_EQ(drawn.TextsReading(0, u"(Level 1)").size(), 1u);
  EXPECT_EQ(drawn.TextsReading(0, u"(Computer)").size(), 1u);
  for (const HintLabel& label : TutorialLabels(7)) EXPECT_EQ(drawn.TextsReading(0, label.text).size(), 1u);
  EXPECT_TRUE(drawn.Pictures(28).empty());
  // The local player almost has the green kings (4K and 5K taken): its badge pulses; the red kings,
  // which the computer almost has, are dim in the local row.
  const double pulse = std::sin(static_cast<double>(clock.now) * 0.01) * 85 + 160;
  const std::vector<PlacedPicture> green = PicturesAt(16, 604, 684);
  ASSERT_EQ(green.size(), 1u);
  EXPECT_EQ(green[0].intensity, static_cast<int>(std::lround(pulse)));
  const std::vector<PlacedPicture> red = PicturesAt(15, 554, 684);
  ASSERT_EQ(red.size(), 1u);
  EXPECT_EQ(red[0].intensity, 0x40);

  // The marked 7K under the mouse rises 20 pixels and is lit.
  CardInstance* king = Card(26);
  ASSERT_NE(king, nullptr);
  const float x = AnimatedValueNow(king->x), y = AnimatedValueNow(king->y);
  MouseOver(*king);
  Frame();
  EXPECT_EQ(LiftedCard, king);
  clock.Advance(200);
  Frame();
  const std::vector<PlacedPicture> lifted = PicturesAt(king->definition->Image, x, y - 20);
  ASSERT_EQ(lifted.size(), 1u);
  EXPECT_EQ(PicturesAt(4, x, y - 20).size(), 1u) << "the play highlight";

  // Played: the green kings are complete, and the banner shows the set's three kings in slots 0, 3
  // and 6 under the board's centre (800, 462.5 + 43.75).
  HandCardRelease();
  const AnnouncementBanner& banner = CurrentMatch().banner;
  for (int i = 0; i < 400 && banner.value != kComboGreenKings; ++i) Step(20);
  ASSERT_EQ(banner.value, kComboGreenKings);
  clock.Advance(1200);
  Frame();
  const char16_t* kings[] = {u"4K", u"5K", u"7K"};
  const float xs[] = {650, 800, 950};
  for (int k = 0; k < 3; ++k) {
    const std::vector<PlacedPicture> card = PicturesAt(FindCardDefinition(kings[k])->Image, xs[k], 506.25f);
    ASSERT_EQ(card.size(), 1u) << k;
    EXPECT_NEAR(card[0].width, 144, 0.01) << k;
    EXPECT_EQ(card[0].intensity, 255) << k;
  }

  // On to step 13, after the smash: the local soldiers' Valence is 12 (+3 at the pile's corner,
  // (1180 + 432 − 36, 702 − 54)), five kings (+1 at (288 + 216 − 36, 822 − 54)), and the green kings'
  // badge +3 at (554 + 50 + 10, 684 − 20).
  RunUntilIdle();
  ASSERT_EQ(Session().TutorialStep, 8);
  Release(9);
  RunUntilIdle();
  HandleControlEvent(44, u"Click");
  RunUntilIdle();
  Release(47);
  RunUntilIdle();
  HandleControlEvent(165, u"Click");
  RunUntilIdle();
  Release(41);
  HandleControlEvent(35, u"Click");
  RunUntilIdle();
  ASSERT_EQ(Session().TutorialStep, 13);
  Frame();
  EXPECT_EQ(PicturesAt(kBadgePicture, 1576, 648).size(), 1u) << "soldiers";
  EXPECT_EQ(PicturesAt(kBadgePicture, 468, 768).size(), 1u) << "kings";
  EXPECT_EQ(PicturesAt(kBadgePicture, 614, 664).size(), 1u) << "green kings";
  EXPECT_EQ(drawn.TextsReading(0, u"+3").size(), 2u);
  EXPECT_EQ(drawn.TextsReading(0, u"+1").size(), 1u);
  EXPECT_EQ(Report(), "");
}

}  // namespace
