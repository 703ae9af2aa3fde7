// The windows that ask the player something or show what waits, each shown while the settings window
// is open (the interface built at 1600 x 900, clicked through the real input pass): it lies above the
// settings window, and a click at each of its buttons reaches that button, not the settings control
// under it. And the screens the settings window is opened over stay under it. The reactions to the
// clicks are switched off: what is tested is where a click lands.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "client/client_steps.h"
#include "client/interface_access.h"
#include "client/settings_visit.h"
#include "client/window_updates.h"
#include "game/interface_numbers.h"
#include "game/match.h"
#include "gui/animated_value.h"
#include "tests/client/reaction_fixture.h"

namespace {

// Where a click goes and what it fires there ("" for nothing).
struct Spot {
  int x, y;
  const char* fired;
};

struct AskingWindow {
  const char* name;
  int64_t window;
  // Brings the window into view as the program does, or over the settings window's sound switch
  // where it would lie elsewhere.
  void (*show)(int64_t window);
  std::vector<Spot> spots;
};

void PrintTo(const AskingWindow& w, std::ostream* out) { *out << w.name; }

void ShowIt(int64_t window) { Show(window); }

// The join request slides down to a quarter of the board's height.
void SlideIn(int64_t window) {
  AnimateValue(kJoinRequestSlideValue, static_cast<float>(CurrentMatch().board_height) / 4.0f, 0.0f, nullptr, 0.0f);
  CopySlidingWindowPositions();
  Show(window);
}

// Centred on the settings window's sound switch at (742, 497): a window with no button to click, or one
// of the screens.
void OverTheSoundSwitch(int64_t window) {
  Show(window);
  SetNumber(window, u"X", 742);
  SetNumber(window, u"Y", 497);
}

// The places worked out by hand from the design: a window's content starts at X − Width/2,
// Y − Height/2, the centre of its close box lies 15 pixels left of its right edge and 15 above its
// content, in the title band, and a button is placed by its centre. The settings window lies at
// 550..1050 × 192..702 with its sound switch at (742, 497).
const AskingWindow kAskingWindows[] = {
    {"Validation", kValidationWindow, ShowIt, {{800, 497, "168 Click"}, {935, 377, "166 Close"}}},
    {"WaitingForOpponent", kWaitingForOpponentWindow, ShowIt, {{800, 492, "170 Click"}}},
    {"CreateMatch", kCreateMatchWindow, ShowIt,
     {{840, 427, "122 Change"}, {800, 497, "124 Click"}, {960, 377, "121 Close"}}},
    {"JoinRequest", kJoinRequestWindow, SlideIn, {{680, 249, "137 Click"}, {920, 249, "138 Click"}}},
    {"Progress", kProgressWindow, ShowIt, {{800, 482, "129 Click"}}},
    {"OpeningDraw", kOpeningDrawWindow, ShowIt,
     {{560, 530, "25 Click"}, {680, 530, "26 Click"}, {800, 530, "27 Click"}, {920, 530, "28 Click"},
      {1040, 530, "29 Click"}}},
    {"CardChoice", kCardChoiceWindow, ShowIt, {{730, 530, "44 Click"}, {870, 530, "45 Click"}}},
    {"NinthOfficer", kNinthOfficerWindow, ShowIt, {{770, 497, "109 Click"}, {930, 497, "110 Click"}}},
    {"Attack", kAttackWindow, ShowIt, {{750, 497, "10 Click"}, {930, 497, "11 Click"}}},
    {"Smash", kSmashWindow, ShowIt, {{780, 497, "35 Click"}, {960, 497, "36 Click"}}},
    {"DoubleChance", kDoubleChanceWindow, ShowIt, {{780, 497, "67 Click"}, {960, 497, "68 Click"}}},
    {"Mission", kMissionWindow, OverTheSoundSwitch, {{742, 497, ""}}},
    {"DecisionWait", kDecisionWaitWindow, OverTheSoundSwitch, {{742, 497, ""}}},
    {"Result", kResultWindow, ShowIt, {{670, 642, "158 Click"}, {930, 642, "159 Click"}}},
};

// The interface built, and the settings window opened with the gear over the main menu; the reactions
// to later clicks are switched off.
class SettingsOpen : public BuiltInterface {
 public:
  ClientStepTable saved_steps = ClientSteps();
  std::array<ControlEventHandler, kControlCount> saved_handlers{};

  void SetUp() override {
    BuiltInterface::SetUp();
    std::copy_n(ControlEventHandlers(), kControlCount, saved_handlers.begin());
    // As in the program: the settings window follows the screen under it before every event.
    ClientSteps().follow_screen = FollowScreenUnderSettings;
  }
  void TearDown() override {
    std::copy(saved_handlers.begin(), saved_handlers.end(), ControlEventHandlers());
    ClientSteps() = saved_steps;
    BuiltInterface::TearDown();
  }

  void OpenSettings() {
    ASSERT_EQ(Click(1512, 12), std::vector<std::string>{"93 Click"});
    Frame(500);
    ASSERT_TRUE(Shown(kSettingsWindow));
    // Where the tables' spots lie, the settings window's sound switch is what a click would reach.
    ASSERT_EQ(Var(kSoundSwitch, u"State"), "1");
    std::fill_n(ControlEventHandlers(), kControlCount, nullptr);
  }
};

class WindowOverSettings : public SettingsOpen, public ::testing::WithParamInterface<AskingWindow> {};

TEST_P(WindowOverSettings, IsAboveTheOpenSettingsWindowAndTakesTheClicksAtItsButtons) {
  const AskingWindow& w = GetParam();
  OpenSettings();
  if (HasFatalFailure()) return;
  w.show(w.window);
  Frame(500);  // the window has come to rest
  ASSERT_TRUE(Shown(w.window));
  ASSERT_TRUE(Shown(kSettingsWindow));

  for (const Spot& spot : w.spots) {
    SCOPED_TRACE(std::to_string(spot.x) + ", " + std::to_string(spot.y));
    ASSERT_TRUE(spot.x >= 550 && spot.x < 1050 && spot.y >= 192 && spot.y < 702)
        << "not over the settings window";
    const std::vector<std::string> expected =
        *spot.fired ? std::vector<std::string>{spot.fired} : std::vector<std::string>{};
    EXPECT_EQ(Click(spot.x, spot.y), expected);
    Frame(500);
  }
  EXPECT_EQ(Var(kSoundSwitch, u"State"), "1") << "a click went through to the settings window";
  EXPECT_TRUE(Shown(kSettingsWindow));
}

// A window of the screens under the settings window, moved over its sound switch: the switch still
// takes the click.
struct ScreenWindow {
  const char* name;
  int64_t window;
};

void PrintTo(const ScreenWindow& w, std::ostream* out) { *out << w.name; }

const ScreenWindow kScreenWindows[] = {
    {"MainMenu", kMainMenuWindow}, {"Tutorial", kTutorialWindow},     {"Online", kOnlineWindow},
    {"Profile", kProfileWindow},   {"PlayerList", kPlayerListWindow}, {"MatchList", kMatchListWindow},
    {"Chat", kChatWindow},         {"Hint", kHintWindow},
};

class ScreenBelowSettings : public SettingsOpen, public ::testing::WithParamInterface<ScreenWindow> {};

TEST_P(ScreenBelowSettings, StaysUnderTheOpenSettingsWindow) {
  const int64_t window = GetParam().window;
  OpenSettings();
  if (HasFatalFailure()) return;
  OverTheSoundSwitch(window);
  Frame(500);
  ASSERT_TRUE(Shown(window));
  EXPECT_EQ(Click(742, 497), std::vector<std::string>{"56 Click"});
  EXPECT_EQ(Var(kSoundSwitch, u"State"), "0");
}

INSTANTIATE_TEST_SUITE_P(, WindowOverSettings, ::testing::ValuesIn(kAskingWindows),
                         [](const ::testing::TestParamInfo<AskingWindow>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(, ScreenBelowSettings, ::testing::ValuesIn(kScreenWindows),
                         [](const ::testing::TestParamInfo<ScreenWindow>& info) { return info.param.name; });

}  // namespace
