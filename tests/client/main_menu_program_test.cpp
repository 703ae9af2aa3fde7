// The real program with the shipped data tree under a virtual display: the maker's logo first, the
// main menu after the logo's two seconds with its buttons where the design puts them, and a close
// request that saves and ends with 0. And in this process: setting up the display again at another
// size reopens the window at that size and builds the interface for it.
#include <gtest/gtest.h>
#include <libgen.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "client/client_session.h"
#include "client/client_steps.h"
#include "client/display.h"
#include "client/main_program.h"
#include "client/resources.h"
#include "gui/control.h"
#include "gui/control_drawing.h"
#include "gui/design_file.h"
#include "gui/input_pass.h"
#include "gui/graphic.h"
#include "gui/typeface.h"
#include "platform/core/paths.h"
#include "platform/core/utf.h"
#include "platform/picture_decode.h"
#include "platform/surface.h"
#include "platform/testing/private_display.h"
#include "platform/testing/recording_report.h"
#include "platform/window.h"
#include "script/function_registry.h"
#include "tests/client/client_test_support.h"
#include "tests/client/close_request.h"
#include "tests/client/program_support.h"
#include "tests/client/window_capture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Rgb {
  int r = 0, g = 0, b = 0;
};

struct Frame {
  std::vector<uint8_t> rgb;
  int width = 0, height = 0;
  Rgb At(int x, int y) const {
    size_t k = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return {rgb[k], rgb[k + 1], rgb[k + 2]};
  }
  // Pixels in the rectangle whose every channel is at least `level` (light text on the dark design).
  int Bright(int x0, int y0, int x1, int y1, int level = 200) const {
    int count = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        Rgb c = At(x, y);
        count += c.r >= level && c.g >= level && c.b >= level ? 1 : 0;
      }
    return count;
  }
  size_t Colours() const {
    std::set<int> seen;
    for (size_t k = 0; k + 2 < rgb.size(); k += 3 * 97) seen.insert(rgb[k] << 16 | rgb[k + 1] << 8 | rgb[k + 2]);
    return seen.size();
  }
};

bool IsGrey(Rgb c) { return c.r == 0xE0 && c.g == 0xE0 && c.b == 0xE0; }

bool NeedsDisplay() {
  const char* display = std::getenv("DISPLAY");
  return !display || !*display || std::system("command -v xdotool >/dev/null 2>&1") != 0;
}

TEST(MainMenuProgram, ShowsTheLogoThenTheMainMenuAndSavesOnClose) {
  if (NeedsDisplay()) GTEST_SKIP() << "needs a display (run under Xvfb) and xdotool";
  PrivateDisplay own_display;
  ScopedEnvironment display("DISPLAY", own_display.name().empty() ? std::getenv("DISPLAY") : own_display.name().c_str());
  TemporaryFolder folder;
  ScopedEnvironment appdata("APPDATA", folder.path().c_str());
  const std::string data_folder = folder.path() + "/Halvenmark/Quorvel/";
  ProgramProcess program(folder.path() + "/stderr.txt");
  ASSERT_GT(program.pid(), 0);
  std::string window = FindProgramWindow(program.pid(), 15s);
  ASSERT_FALSE(window.empty()) << ReadFileBytes(folder.path() + "/stderr.txt");

  // The loading screen: light grey with the logo in the middle; then, no sooner than the logo's two
  // seconds, the menu's frame.
  Clock::time_point logo_seen{}, menu_seen{};
  Frame frame;
  for (auto end = Clock::now() + 20s; Clock::now() < end;) {
    Frame now;
    if (CaptureWindow(std::stoul(window), now.rgb, now.width, now.height) && now.width == 1600) {
      if (IsGrey(now.At(5, 5)) && IsGrey(now.At(1594, 894))) {
        if (logo_seen == Clock::time_point{} && !IsGrey(now.At(800, 450))) logo_seen = Clock::now();
      } else if (logo_seen != Clock::time_point{}) {
        menu_seen = Clock::now();
        break;
      }
    }
    std::this_thread::sleep_for(40ms);
  }
  ASSERT_NE(logo_seen, Clock::time_point{}) << "no logo frame";
  ASSERT_NE(menu_seen, Clock::time_point{}) << "no frame after the logo";
  EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(menu_seen - logo_seen).count(), 1800);

  // The menu in an F12 screenshot (focused right before each try: another window may take the focus).
  DecodedPicture picture;
  bool decoded = false;
  for (int attempt = 0; attempt < 5 && !decoded; ++attempt) {
    std::this_thread::sleep_for(300ms);
    Shell("timeout 5 xdotool windowraise " + window + " windowfocus --sync " + window + " key F12");
    for (int i = 0; i < 40 && !decoded; ++i) {
      std::this_thread::sleep_for(50ms);
      for (const auto& entry : std::filesystem::directory_iterator(data_folder)) {
        if (entry.path().extension() != ".png") continue;
        std::string bytes = ReadFileBytes(entry.path().string());
        decoded = DecodePicture({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, picture);
      }
    }
  }
  ASSERT_TRUE(decoded);
  ASSERT_EQ(picture.width, 1600);
  ASSERT_EQ(picture.height, 900);
  Frame shot;
  shot.width = picture.width;
  shot.height = picture.height;
  for (size_t k = 0; k + 3 < picture.rgba.size(); k += 4)
    shot.rgb.insert(shot.rgb.end(), {picture.rgba[k], picture.rgba[k + 1], picture.rgba[k + 2]});
  EXPECT_GT(shot.Colours(), 20u);

  // The main menu is 260 x 300 around (210, 462); its buttons are 200 x 30 around x 210 and the y
  // 357, 407, 457, 507, 557. Captions are light, the disabled practice caption grey; nothing light lies
  // between the buttons, and the title is light in the band above the window.
  for (int k : {0, 2, 3, 4}) EXPECT_GT(shot.Bright(140, 349 + 50 * k, 280, 366 + 50 * k), 25) << "button " << k;
  EXPECT_EQ(shot.Bright(140, 399, 280, 416), 0) << "practice";
  EXPECT_GT(shot.Bright(140, 399, 280, 416, 120), 25) << "practice";
  for (int k = 0; k < 4; ++k) EXPECT_EQ(shot.Bright(100, 375 + 50 * k, 320, 389 + 50 * k), 0) << "gap " << k;
  EXPECT_GT(shot.Bright(150, 288, 270, 306, 190), 20) << "title";

  // A close request saves the configuration and ends with exit code 0.
  ASSERT_TRUE(SendCloseRequest(std::stoul(window)));
  EXPECT_EQ(program.WaitForExit(10s), 0) << ReadFileBytes(folder.path() + "/stderr.txt");
  EXPECT_NE(ReadFileBytes(data_folder + "Configuration.ini").find("Width = 1600\r\nHeight = 900\r\n"),
            std::string::npos);
}

void NoWait(int64_t) {}

// What applying another window size does after the settings: the pictures and typefaces freed, the
// surface closed, then the display set up again without the logo's wait.
TEST(MainMenuProgram, SettingUpTheDisplayAgainReopensTheWindowAndRebuildsTheInterface) {
  if (NeedsDisplay()) GTEST_SKIP() << "needs a display (run under Xvfb)";
  PrivateDisplay own_display;
  ScopedEnvironment display("DISPLAY", own_display.name().empty() ? std::getenv("DISPLAY") : own_display.name().c_str());
  TemporaryFolder folder;
  ScopedEnvironment appdata("APPDATA", folder.path().c_str());
  std::string program_path = QV_PROGRAM_PATH;
  SetProgramFolder(dirname(program_path.data()));
  RecordingReportWindow report;
  ScopedReportWindow installed_report{report};
  ClientSteps() = DefaultClientSteps();
  ClientSteps().set_up_runtime = nullptr;
  LoadingTimer saved_timer = CurrentLoadingTimer();
  CurrentLoadingTimer().sleep = NoWait;
  ClearScriptFunctions();
  StartClient();
  ASSERT_TRUE(report.reports.empty()) << Utf16ToUtf8(report.reports.front().text);
  ASSERT_EQ(MainWindowWidth(), 1600);
  EXPECT_EQ(Utf16ToUtf8(GetControlVariable(86, u"Y")), "462");

  Session().Width = 1280;
  Session().Height = 720;
  FreeGraphic(-1);
  FreeTypeface(-1);
  CloseWindowSurface();
  ApplyDisplaySize(false);
  EXPECT_TRUE(report.reports.empty());
  EXPECT_EQ(MainWindowWidth(), 1280);
  EXPECT_EQ(MainWindowHeight(), 720);
  EXPECT_TRUE(DisplaySurfaceOpen());
  // Built for the new board: the menu at round(25 + 0.5 * 695) = 372, the quit icon at 1280 - 35.
  EXPECT_EQ(Utf16ToUtf8(GetControlVariable(86, u"Y")), "372");
  EXPECT_EQ(Utf16ToUtf8(GetControlVariable(95, u"X")), "1245");
  EXPECT_EQ(GetControl(46)->hidden, 1);
  EXPECT_EQ(GetControl(86)->hidden, 0);

  // A pass of the main loop after the windows' short entrance, then a frame.
  std::this_thread::sleep_for(250ms);
  ClientSteps().input_pass(WindowEvent{});
  DrawingSurface& surface = CurrentSurface();
  surface.Clear(0);
  DrawControls();
  surface.Present();
  Frame frame;
  ASSERT_TRUE(surface.ReadFrame(frame.rgb, frame.width, frame.height));
  EXPECT_EQ(frame.width, 1280);
  EXPECT_GT(frame.Colours(), 20u);
  // The menu's first button, around (210, 372 - 150 + 45) now, carries its caption.
  EXPECT_GT(frame.Bright(140, 259, 280, 276), 25);

  CurrentLoadingTimer() = saved_timer;
  FreeDesign();
  CloseWindowSurface();
  CloseMainWindow();
  ClearScriptFunctions();
  ClientSteps() = DefaultClientSteps();
  SetProgramFolder("");
}

}  // namespace
