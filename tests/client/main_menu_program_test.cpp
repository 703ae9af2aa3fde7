// The real program with the shipped data tree under a virtual display: the maker's logo first, the
// main menu after the logo's two seconds with its buttons where the design puts them, and a close
// request that saves and ends with 0; the settings clicked through: German chosen in the language list
// changes the menu's texts at once, and another window size applied reopens the window at that size
// with the menu built for it; German chosen and left by the menu's online match button is undone. And
// in this process: setting up the display again at another size reopens the window at that size and
// builds the interface for it.
#include <gtest/gtest.h>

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
#include "gui/control_variables.h"
#include "gui/design_file.h"
#include "gui/input_pass.h"
#include "gui/graphic.h"
#include "gui/typeface.h"
#include "platform/core/paths.h"
#include "platform/core/utf.h"
#include "platform/picture_decode.h"
#include "platform/surface.h"
#include "platform/testing/recording_report.h"
#include "platform/window.h"
#include "script/function_registry.h"
#include "tests/client/client_in_process.h"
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

// What the window shows now; an empty frame when it cannot be read.
Frame Capture(const std::string& window) {
  Frame frame;
  if (window.empty() || !CaptureWindow(std::stoul(window), frame.rgb, frame.width, frame.height)) frame = Frame{};
  return frame;
}

// The window now, once it shows the interface: an empty frame while it cannot be read or still shows
// the light grey loading screen (all of it light: it would pass for any text).
Frame CaptureInterface(const std::string& window) {
  Frame frame = Capture(window);
  if (frame.width > 0 && frame.height > 0 && IsGrey(frame.At(5, 5))) frame = Frame{};
  return frame;
}

bool Within(int value, int low, int high) { return value >= low && value <= high; }

// How wide the light text in a band of the window is now: from its first light column to its last
// (0 when there is none, -1 when the window cannot be read). Telling two languages apart by the width
// of a caption does not depend on the typeface's exact shapes.
int CaptionWidthNow(const std::string& window, int x0, int y0, int x1, int y1) {
  const Frame frame = CaptureInterface(window);
  if (frame.width < x1 || frame.height < y1) return -1;
  int first = -1, last = -1;
  for (int x = x0; x < x1; ++x)
    if (frame.Bright(x, y0, x + 1, y1) > 0) {
      if (first < 0) first = x;
      last = x;
    }
  return first < 0 ? 0 : last - first + 1;
}

// The program's window once it has the given size (a new window after a size change); "" when none
// came in time.
std::string WindowOfSize(pid_t pid, long width, long height, std::chrono::milliseconds limit) {
  std::string found;
  Eventually(
      [&] {
        const std::string window = FindProgramWindow(pid, 1s);
        if (window.empty()) return false;
        const auto geometry = WindowGeometry(window);
        const auto w = geometry.find("WIDTH"), h = geometry.find("HEIGHT");
        if (w == geometry.end() || h == geometry.end() || w->second != width || h->second != height) return false;
        found = window;
        return true;
      },
      limit);
  return found;
}

TEST(MainMenuProgram, ShowsTheLogoThenTheMainMenuAndSavesOnClose) {
  if (DisplayOrXdotoolMissing()) GTEST_SKIP() << "needs a display (run under Xvfb) and xdotool";
  const ProgramSurroundings surroundings;
  const TemporaryFolder& folder = surroundings.folder;
  const std::string data_folder = folder.path() + "/Halvenmark/Quorvel/";
  ProgramProcess program(folder.path() + "/stderr.txt");
  ASSERT_GT(program.pid(), 0);
  std::string window = FindProgramWindow(program.pid());
  ASSERT_FALSE(window.empty()) << ReadFileBytes(folder.path() + "/stderr.txt");

  // The loading screen: light grey with the logo in the middle; then, no sooner than the logo's two
  // seconds, the menu's frame. A capture can take long on a busy machine, so the logo counts from the
  // start of the last capture that did not show it yet (it cannot have come earlier) and the menu from
  // the end of the capture that shows it: the measured time is never shorter than the real one.
  Clock::time_point logo_seen{}, menu_seen{};
  Clock::time_point before_logo = Clock::now();
  Frame frame;
  for (auto end = Clock::now() + kHangLimit; Clock::now() < end;) {
    Frame now;
    const Clock::time_point capture_start = Clock::now();
    if (CaptureWindow(std::stoul(window), now.rgb, now.width, now.height) && now.width == 1600) {
      if (IsGrey(now.At(5, 5)) && IsGrey(now.At(1594, 894))) {
        if (logo_seen == Clock::time_point{}) {
          if (!IsGrey(now.At(800, 450))) logo_seen = before_logo;
          else before_logo = capture_start;
        }
      } else if (logo_seen != Clock::time_point{}) {
        menu_seen = Clock::now();
        break;
      } else {
        before_logo = capture_start;
      }
    } else if (logo_seen == Clock::time_point{}) {
      before_logo = capture_start;
    }
    std::this_thread::sleep_for(40ms);
  }
  ASSERT_NE(logo_seen, Clock::time_point{}) << "no logo frame";
  ASSERT_NE(menu_seen, Clock::time_point{}) << "no frame after the logo";
  EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(menu_seen - logo_seen).count(), 1800);

  // The menu in an F12 screenshot (focused right before each try: another window may take the focus).
  DecodedPicture picture;
  const auto decoded = [&] {
    std::error_code absent;  // the folder comes with the first screenshot
    for (const auto& entry : std::filesystem::directory_iterator(data_folder, absent)) {
      if (entry.path().extension() != ".png") continue;
      std::string bytes = ReadFileBytes(entry.path().string());
      if (DecodePicture({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, picture)) return true;
    }
    return false;
  };
  ASSERT_TRUE(Retried([&] {
    std::this_thread::sleep_for(300ms);
    Shell("timeout 5 xdotool windowraise " + window + " windowfocus --sync " + window + " key F12");
    return Eventually(decoded, 2s);
  }));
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
  EXPECT_EQ(program.WaitForExit(), 0) << ReadFileBytes(folder.path() + "/stderr.txt");
  EXPECT_NE(ReadFileBytes(data_folder + "Configuration.ini").find("Width = 1600\r\nHeight = 900\r\n"),
            std::string::npos);
}

// The settings window through the real window and pointer, at 1600 x 900 (board 1600 x 875 from y
// 25): the main menu's buttons are 200 x 30 around x 210 and the y 357 + 50 k; the settings window
// is 500 x 480 around (800, 462), so its children start at (550, 222): the language list's box is 200
// x 30 from (720, 262) with its open rows 26 high from y 297 (English, then German), the window-size
// slider runs 150 wide from (720, 407) over the five sizes a 1920 x 1080 screen offers (1200 x 675 ..
// 1920 x 1080), and the apply button is 200 x 30 around (800, 667).
TEST(MainMenuProgram, SettingsChangeTheLanguageAndTheWindowSizeAndAreSavedOnClose) {
  if (DisplayOrXdotoolMissing()) GTEST_SKIP() << "needs a display (run under Xvfb) and xdotool";
  const ProgramSurroundings surroundings;
  const TemporaryFolder& folder = surroundings.folder;
  const std::string data_folder = folder.path() + "/Halvenmark/Quorvel/";
  WriteFileBytes(data_folder + "Configuration.ini",
                 "\xEF\xBB\xBF\r\n[General]\r\nLanguage = English\r\n[Sound]\r\nEnabled = 0\r\n"
                 "[Window]\r\nWidth = 1600\r\nHeight = 900\r\n");
  const std::string errors = folder.path() + "/stderr.txt";
  ProgramProcess program(errors);
  ASSERT_GT(program.pid(), 0);
  std::string window = FindProgramWindow(program.pid());
  ASSERT_FALSE(window.empty()) << ReadFileBytes(errors);

  // The menu after the logo: the grey loading screen has gone and the quit button has its caption.
  ASSERT_TRUE(Eventually(
      [&] {
        const Frame frame = CaptureInterface(window);
        return frame.width == 1600 && frame.Bright(110, 549, 310, 566) > 25;
      },
      kHangLimit))
      << ReadFileBytes(errors);
  const int quit_english = CaptionWidthNow(window, 110, 549, 310, 566);
  const int settings_english = CaptionWidthNow(window, 110, 499, 310, 516);
  ASSERT_GT(quit_english, 10);
  ASSERT_GT(settings_english, 10);
  // The settings window's title stands in the band above its top (y 222), where the menu shows only
  // the table's cloth: the card fan lies behind its lower half, so its buttons tell nothing.
  const auto title_now = [&] { return BrightNow(window, 740, 198, 860, 216, 190); };
  const int title_closed = title_now();
  ASSERT_GE(title_closed, 0);

  // The settings button opens the settings window: its title appears.
  const auto settings_open = [&] { return title_now() > title_closed + 25; };
  const auto open_settings = [&] {
    ClickInWindow(window, 210, 507);
    return Eventually(settings_open, 5s);
  };
  ASSERT_TRUE(Retried(open_settings)) << "the settings window";

  // German from the language list: the list opens under its box, then the German row is chosen. The
  // menu behind the settings speaks German at once: "Beenden" and "Einstellungen" are far wider than
  // "Quit" and "Settings".
  const int rows_closed = BrightNow(window, 724, 328, 916, 346);
  ASSERT_GE(rows_closed, 0);
  const auto rows_open = [&] { return BrightNow(window, 724, 328, 916, 346) > rows_closed + 20; };
  const auto rows_shut = [&] { return Within(BrightNow(window, 724, 328, 916, 346), 0, rows_closed + 5); };
  const auto menu_german = [&] { return CaptionWidthNow(window, 110, 549, 310, 566) > quit_english + 20; };
  ASSERT_TRUE(Retried([&] {
    if (!rows_open()) ClickInWindow(window, 820, 277);
    if (!Eventually(rows_open, 5s)) return false;
    ClickInWindow(window, 800, 336);
    return Eventually(menu_german, 5s);
  })) << "the menu's texts in German";
  EXPECT_GT(CaptionWidthNow(window, 110, 499, 310, 516), settings_english + 20);
  // The settings window is shown again over the rebuilt interface, its list closed.
  EXPECT_TRUE(Eventually(settings_open));
  EXPECT_TRUE(Eventually(rows_shut));

  // Applied: the language is configured and the window closes.
  ClickInWindow(window, 800, 667);
  ASSERT_TRUE(Eventually([&] { return Within(title_now(), 0, title_closed + 5); }))
      << "the settings window closed";

  // Opened again from the German menu, the window-size slider moved to its second size (1280 x 720,
  // the value nearest to x 720 + 150 / 4) and applied: a new window of that size.
  ASSERT_TRUE(Retried(open_settings)) << "the settings window again";
  ClickInWindow(window, 758, 407);
  ClickInWindow(window, 800, 667);
  window = WindowOfSize(program.pid(), 1280, 720, kHangLimit);
  ASSERT_FALSE(window.empty()) << "no 1280 x 720 window\n" << ReadFileBytes(errors);

  // Once the loading screen has gone, the menu built for the new board (1280 x 695 from y 25): around
  // (210, 372), its settings and quit buttons around y 417 and 467 with the German captions; nothing
  // of it where the 1600 x 900 menu had its quit button, and the settings window (500 x 480 around
  // (640, 372), its title in the band above y 132) closed.
  EXPECT_TRUE(Eventually([&] { return CaptionWidthNow(window, 110, 459, 310, 476) > quit_english + 20; }))
      << "the rebuilt menu's quit button";
  EXPECT_TRUE(Eventually([&] { return CaptionWidthNow(window, 110, 409, 310, 426) > settings_english + 20; }))
      << "the rebuilt menu's settings button";
  EXPECT_TRUE(Eventually([&] { return BrightNow(window, 100, 540, 320, 570) == 0; })) << "the old menu's place";
  EXPECT_TRUE(Eventually([&] { return Within(BrightNow(window, 580, 108, 700, 126, 190), 0, 5); }))
      << "the settings window closed";

  // The close request saves both settings and ends with 0.
  ASSERT_TRUE(SendCloseRequest(std::stoul(window)));
  EXPECT_EQ(program.WaitForExit(), 0) << ReadFileBytes(errors);
  const std::string saved = ReadFileBytes(data_folder + "Configuration.ini");
  EXPECT_NE(saved.find("Language = German\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Width = 1280\r\nHeight = 720\r\n"), std::string::npos) << saved;
  EXPECT_EQ(SanitizerReport(errors), "");
}

// The main menu stays clickable beside the settings window: leaving the window by the menu's online
// match button after German was chosen (not applied) puts the menu back into English, shows the online
// window and saves English on close. Places as above; the online window (560 x 280 around (880,
// 462)) lies clear of the menu.
TEST(MainMenuProgram, OnlineMatchUndoesALanguageChosenButNotApplied) {
  if (DisplayOrXdotoolMissing()) GTEST_SKIP() << "needs a display (run under Xvfb) and xdotool";
  const ProgramSurroundings surroundings;
  const TemporaryFolder& folder = surroundings.folder;
  const std::string data_folder = folder.path() + "/Halvenmark/Quorvel/";
  WriteFileBytes(data_folder + "Configuration.ini",
                 "\xEF\xBB\xBF\r\n[General]\r\nLanguage = English\r\n[Sound]\r\nEnabled = 0\r\n"
                 "[Window]\r\nWidth = 1600\r\nHeight = 900\r\n");
  const std::string errors = folder.path() + "/stderr.txt";
  ProgramProcess program(errors);
  ASSERT_GT(program.pid(), 0);
  const std::string window = FindProgramWindow(program.pid());
  ASSERT_FALSE(window.empty()) << ReadFileBytes(errors);

  ASSERT_TRUE(Eventually(
      [&] {
        const Frame frame = CaptureInterface(window);
        return frame.width == 1600 && frame.Bright(110, 549, 310, 566) > 25;
      },
      kHangLimit))
      << ReadFileBytes(errors);
  const auto quit_width = [&] { return CaptionWidthNow(window, 110, 549, 310, 566); };
  const int quit_english = quit_width();
  ASSERT_GT(quit_english, 10);
  const auto title_now = [&] { return BrightNow(window, 740, 198, 860, 216, 190); };
  const int title_closed = title_now();
  ASSERT_GE(title_closed, 0);
  const auto settings_open = [&] { return title_now() > title_closed + 25; };
  ASSERT_TRUE(Retried([&] {
    ClickInWindow(window, 210, 507);
    return Eventually(settings_open, 5s);
  })) << "the settings window";

  const int rows_closed = BrightNow(window, 724, 328, 916, 346);
  ASSERT_GE(rows_closed, 0);
  const auto rows_open = [&] { return BrightNow(window, 724, 328, 916, 346) > rows_closed + 20; };
  ASSERT_TRUE(Retried([&] {
    if (!rows_open()) ClickInWindow(window, 820, 277);
    if (!Eventually(rows_open, 5s)) return false;
    ClickInWindow(window, 800, 336);
    return Eventually([&] { return quit_width() > quit_english + 20; }, 5s);
  })) << "the menu's texts in German";

  // The online window's title, in the band above its top (y 322), appears with the English menu.
  const int online_title_closed = BrightNow(window, 820, 298, 940, 316, 190);
  ASSERT_GE(online_title_closed, 0);
  ASSERT_TRUE(Retried([&] {
    ClickInWindow(window, 210, 457);
    return Eventually([&] { return quit_width() == quit_english; }, 5s);
  })) << "the menu's texts in English again";
  EXPECT_TRUE(Eventually([&] { return BrightNow(window, 820, 298, 940, 316, 190) > online_title_closed + 25; }))
      << "the online window";
  EXPECT_TRUE(Eventually([&] { return Within(title_now(), 0, title_closed + 5); })) << "the settings window closed";

  ASSERT_TRUE(SendCloseRequest(std::stoul(window)));
  EXPECT_EQ(program.WaitForExit(), 0) << ReadFileBytes(errors);
  const std::string saved = ReadFileBytes(data_folder + "Configuration.ini");
  EXPECT_NE(saved.find("Language = English\r\n"), std::string::npos) << saved;
  EXPECT_EQ(SanitizerReport(errors), "");
}

// What applying another window size does after the settings: the pictures and typefaces freed, the
// surface closed, then the display set up again without the logo's wait.
TEST(MainMenuProgram, SettingUpTheDisplayAgainReopensTheWindowAndRebuildsTheInterface) {
  if (DisplayOrXdotoolMissing()) GTEST_SKIP() << "needs a display (run under Xvfb)";
  const ProgramSurroundings surroundings;
  RecordingReportWindow report;
  ScopedReportWindow installed_report{report};
  const ClientInThisProcess client;
  StartClient();
  ASSERT_TRUE(report.reports.empty()) << Utf16ToUtf8(report.reports.front().text);
  ASSERT_EQ(MainWindowWidth(), 1600);
  EXPECT_EQ(Utf16ToUtf8(GetControlVariable(86, u"Y")), "462");

  Session().Width = 1280;
  Session().Height = 720;
  FreeGraphic(-1);
  FreeTypeface(-1);
  CloseDisplaySurface();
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
}

}  // namespace
