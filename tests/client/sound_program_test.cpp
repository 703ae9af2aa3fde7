// The real program's sound, heard through OpenAL Soft's wave writer as its sound device, in the
// end-to-end tests' surroundings: with the default settings the main menu's music plays after the
// logo and follows the music volume slider; with sound switched off in the configuration the output
// stays silent, and the settings window's sound switch (live, since a device exists) turns it on;
// without a device the switch is greyed out and the player's setting is saved as it was. However the
// program ends normally (Quit, the window's close, SIGTERM), it closes the device, so the written
// file's header is finished.
// Levels are compared with silence and with each other, never with exact values: the music's loudness
// varies over the piece.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/client/client_test_support.h"
#include "tests/client/close_request.h"
#include "tests/client/program_support.h"
#include "tests/client/wave_output.h"

namespace {

using namespace std::chrono_literals;

// A 1600 x 900 window (board 1600 x 875 from y 25). The main menu's buttons are 200 x 30 around x 210,
// its settings button at y 507 and quit at 557. The settings window is 500 x 480 around (800, 462): its
// title lies in the band above its top (y 222); its Audio section starts at (570, 462) with the sound
// switch's rail from (720, 485) 44 x 24, its caption from x 774 around y 497 (light while it can be
// used, grey while disabled), and the music volume slider running 250 wide from (720, 592).
constexpr int kSettingsButtonY = 507;
constexpr int kSwitchX = 742, kSwitchY = 497;
constexpr int kMusicSliderY = 592;

const char* kConfigurationStart = "\xEF\xBB\xBF\r\n[General]\r\nLanguage = English\r\n[Window]\r\nWidth = 1600\r\nHeight = 900\r\n";

class SoundProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (DisplayOrXdotoolMissing()) GTEST_SKIP() << "needs a display (run under Xvfb) and xdotool";
  }

  // Starts the program with the configuration's sound section and waits for its main menu.
  void Start(const std::string& sound_section) {
    WriteFileBytes(surroundings_.Configuration(), kConfigurationStart + sound_section);
    program_ = std::make_unique<ProgramProcess>(errors_);
    ASSERT_GT(program_->pid(), 0);
    window_ = FindProgramWindow(program_->pid());
    ASSERT_FALSE(window_.empty()) << ReadFileBytes(errors_);
    // The quit button's caption once the logo has gone.
    ASSERT_TRUE(Eventually([&] { return BrightNow(window_, 110, 549, 310, 566) > 25; })) << ReadFileBytes(errors_);
  }

  // The levels of 100 ms windows over the next `seconds` of output.
  std::vector<double> Listen(std::chrono::milliseconds length) {
    const size_t from = output_.FramesNow();
    const size_t frames = size_t(length.count()) * kWaveRate / 1000;
    // The writer keeps pace with the clock; a loaded machine may lag behind it.
    Eventually([&] { return output_.FramesNow() >= from + frames; });
    return output_.Levels(from, from + frames, kWaveRate / 10);
  }

  void OpenSettings() {
    const int closed = BrightNow(window_, 740, 198, 860, 216, 190);
    ASSERT_GE(closed, 0);
    ASSERT_TRUE(Retried([&] {
      ClickInWindow(window_, 210, kSettingsButtonY);
      return Eventually([&] { return BrightNow(window_, 740, 198, 860, 216, 190) > closed + 25; }, 5s);
    })) << "the settings window";
  }

  // The sound switch's caption is light: the switch can be used.
  int SwitchCaptionLight() { return BrightNow(window_, 774, 487, 860, 508); }

  void Close() {
    ASSERT_TRUE(SendCloseRequest(std::stoul(window_)));
    EXPECT_EQ(program_->WaitForExit(), 0) << ReadFileBytes(errors_);
    EXPECT_EQ(SanitizerReport(errors_), "");
  }

  ProgramSurroundings surroundings_;
  // After the surroundings: the wave writer takes the place of their null sound driver.
  WaveOutput output_{surroundings_.folder.path()};
  const std::string errors_ = surroundings_.Errors();
  std::unique_ptr<ProgramProcess> program_;
  std::string window_;
};

// Silence is exactly zero from the writer; the music at its default volume (a quarter) lies far above.
constexpr double kAudible = 0.003;
constexpr double kSilent = 0.0002;

TEST_F(SoundProgram, TheMenuMusicPlaysAfterTheLogoAndFollowsTheMusicVolumeSlider) {
  Start("");
  // Every 100 ms over three seconds carries music (the lobby track loops without a pause).
  const std::vector<double> menu = Listen(3s);
  ASSERT_EQ(menu.size(), 30u);
  EXPECT_GT(Smallest(menu), kAudible) << "mean " << Mean(menu);

  OpenSettings();
  EXPECT_GT(SwitchCaptionLight(), 40) << "the sound switch is disabled";
  // The music slider from a quarter to nearly full: the music at once about four times as loud.
  ClickInWindow(window_, 965, kMusicSliderY);
  std::vector<double> louder;
  EXPECT_TRUE(Eventually([&] { return Mean(louder = Listen(1s)) > 2.0 * Mean(menu); }))
      << "before " << Mean(menu) << ", after " << Mean(louder);
  Close();
}

TEST_F(SoundProgram, SoundSwitchedOffStaysSilentUntilTheSettingsSwitchTurnsItOn) {
  Start("[Sound]\r\nEnabled = 0\r\n");
  // The device is open (the writer writes), but nothing plays.
  const std::vector<double> menu = Listen(3s);
  ASSERT_EQ(menu.size(), 30u);
  EXPECT_LT(Largest(menu), kSilent);

  OpenSettings();
  EXPECT_GT(SwitchCaptionLight(), 40) << "the sound switch is disabled";
  // Switched on, the music starts at once as a preview.
  ClickInWindow(window_, kSwitchX, kSwitchY);
  ASSERT_TRUE(Eventually([&] { return Mean(Listen(1s)) > kAudible; })) << "no music after the switch";
  Close();
}

TEST_F(SoundProgram, WithoutADeviceTheSwitchIsGreyedOutAndThePlayersSettingIsKept) {
  // A back end list naming nothing that exists: no device opens.
  ScopedEnvironment no_device("ALSOFT_DRIVERS", "no-such-driver");
  Start("[Sound]\r\nEnabled = 1\r\n");
  OpenSettings();
  EXPECT_EQ(SwitchCaptionLight(), 0) << "the sound switch can be used without a device";
  EXPECT_GT(BrightNow(window_, 774, 487, 860, 508, 120), 40) << "no grey caption";
  Close();
  EXPECT_EQ(output_.FramesNow(), 0u);
  const std::string saved = ReadFileBytes(surroundings_.Configuration());
  EXPECT_NE(saved.find("[Sound]\r\nEnabled = 1\r\n"), std::string::npos) << saved;
}

TEST_F(SoundProgram, EveryNormalEndClosesTheDeviceSoTheWrittenFileIsFinished) {
  constexpr int kQuitButtonY = 557;
  enum class End { kQuitButton, kWindowClose, kTerminateSignal };
  // The window system turns SIGTERM into a close of its own unless told not to; the program does not
  // count on it.
  const struct {
    const char* name;
    End end;
    const char* no_window_system_handler;
  } cases[] = {{"quit", End::kQuitButton, nullptr},
               {"close", End::kWindowClose, nullptr},
               {"SIGTERM", End::kTerminateSignal, nullptr},
               {"SIGTERM, the window system not listening", End::kTerminateSignal, "1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnvironment no_handler("SDL_NO_SIGNAL_HANDLERS", c.no_window_system_handler);
    std::remove(output_.path().c_str());
    Start("");
    ASSERT_GT(Listen(500ms).size(), 0u);
    switch (c.end) {
      case End::kQuitButton: ClickInWindow(window_, 210, kQuitButtonY); break;
      case End::kWindowClose: ASSERT_TRUE(SendCloseRequest(std::stoul(window_))); break;
      case End::kTerminateSignal: ASSERT_EQ(kill(program_->pid(), SIGTERM), 0); break;
    }
    EXPECT_EQ(program_->WaitForExit(), 0) << ReadFileBytes(errors_);
    EXPECT_EQ(output_.UnfinishedHeader(), "");
    EXPECT_NE(ReadFileBytes(surroundings_.Configuration()).find("[Sound]"), std::string::npos) << "saved on the way";
  }
  EXPECT_EQ(SanitizerReport(errors_), "");
}

}  // namespace
